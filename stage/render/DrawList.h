#pragma once
// A frame recorded on the main thread and replayed later into a real canvas on the
// thread that owns the renderer. Recording is a copy of each quad; the textures a
// frame draws are retained until the list is cleared, which must happen on the main
// thread (reference counts are not shared across threads). Replaying touches no
// reference count.
#include <vector>

#include "stage/core/Canvas.h"
#include "stage/core/RefPtr.h"
#include "stage/render/Texture.h"

namespace stage {

class DrawList : public Canvas {
public:
    void drawQuad(Texture* texture, const Vertex (&corners)[4]) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void prepare(Texture* texture) override;

    void replay(Canvas& target) const;
    // Main thread only: releases the textures.
    void clear();

private:
    enum class Kind { Quad, PushClip, PopClip, Prepare };
    struct Command {
        Kind kind;
        Texture* texture;  // kept alive by `held`
        Vertex corners[4];
        Rect clip;
    };
    std::vector<Command> commands;
    // One reference per run of quads sharing a texture: the same texture drawn again
    // right after costs nothing more.
    std::vector<RefPtr<Texture>> held;
};

}  // namespace stage
