#pragma once
// Builds node trees from baked layout files (docs/layout-format.md): CBOR of
// {"format": "glissando-layout", "version": 1, "root": NODE}. A file that is missing,
// malformed, or of another format or version gives null and a log line naming it; a
// picture that cannot be found is logged and its node is shown without it.
//
// Kinds and the classes they become: node → Widget, sprite → LayoutSprite,
// button → Button, text → Text, image → ImageView, panel → Panel, listview → ListView
// (whose children are its items).
#include <string>
#include <string_view>

namespace stage {

class Node;

class LayoutLoader {
public:
    static constexpr const char* kFormat = "glissando-layout";
    static constexpr int kVersion = 1;

    // `name` is found through the file locator. The root comes autoreleased.
    static Node* loadLayout(const std::string& name);
    // The same from the file's bytes; `nameForLog` names the file in log lines.
    static Node* loadLayoutFromBytes(std::string_view bytes, const std::string& nameForLog);

    // The layout pass: sizes and positions given in fractions of the parent are
    // resolved against each parent's content size, parents before their children,
    // through `root`'s whole subtree. A root without a parent keeps its own size.
    static void doLayout(Node* root);
};

}  // namespace stage
