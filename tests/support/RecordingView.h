#pragma once
// A view with no pixels: it records the quads of the last frame drawn, so tests read
// what was drawn, in which order, where and how opaque.
#include <vector>

#include "stage/core/Canvas.h"
#include "stage/core/View.h"

class RecordingView : public stage::View {
public:
    struct Quad {
        stage::Texture* texture;
        stage::Canvas::Vertex corners[4];
        stage::Rect bounds() const {
            stage::Rect r(corners[0].position, stage::Size());
            for (const auto& c : corners) r = r.unionWithRect(stage::Rect(c.position, stage::Size()));
            return r;
        }
    };

    explicit RecordingView(stage::Size spriteFrame = {1280, 720}) : frame(spriteFrame) {}
    stage::Size getFrameSize() const override { return frame; }
    stage::Canvas& beginFrame() override {
        canvas.quads.clear();
        return canvas;
    }
    void endFrame() override { ++framesShown; }

    const std::vector<Quad>& getQuads() const { return canvas.quads; }
    int getFramesShown() const { return framesShown; }

private:
    struct Recorder : stage::Canvas {
        std::vector<Quad> quads;
        void drawQuad(stage::Texture* texture, const Vertex (&corners)[4]) override {
            quads.push_back({texture, {corners[0], corners[1], corners[2], corners[3]}});
        }
    };
    stage::Size frame;
    Recorder canvas;
    int framesShown = 0;
};
