/*
 * Records canvas calls as commands and plays them back in the same order, so clips enclose the
 * same quads as when recorded. Commands carry plain texture pointers, kept valid by the references
 * in the held list until clear().
 */
#include "stage/render/DrawList.h"

namespace stage {

void DrawList::drawQuad(Texture* texture, const Vertex (&corners)[4]) {
    // Only the latest reference is compared: quads with textures A, A, B, A add three references,
    // the last one redundant but harmless.
    if (texture && (held.empty() || held.back().get() != texture)) held.emplace_back(texture);
    Command& command = commands.emplace_back(Command{Kind::Quad, texture, {}, {}});
    for (int i = 0; i < 4; ++i) command.corners[i] = corners[i];
}

void DrawList::pushClip(const Rect& designRect) { commands.push_back({Kind::PushClip, nullptr, {}, designRect}); }

void DrawList::popClip() { commands.push_back({Kind::PopClip, nullptr, {}, {}}); }

void DrawList::prepare(Texture* texture) {
    if (!texture) return;
    held.emplace_back(texture);
    commands.push_back({Kind::Prepare, texture, {}, {}});
}

void DrawList::replay(Canvas& target) const {
    for (const Command& command : commands) {
        switch (command.kind) {
            case Kind::Quad: target.drawQuad(command.texture, command.corners); break;
            case Kind::PushClip: target.pushClip(command.clip); break;
            case Kind::PopClip: target.popClip(); break;
            case Kind::Prepare: target.prepare(command.texture); break;
        }
    }
}

void DrawList::clear() {
    commands.clear();
    held.clear();
}

}  // namespace stage
