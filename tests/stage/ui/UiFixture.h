#pragma once
// A running scene for widget tests, with pictures made on the spot, touches put in
// through the event dispatcher, and journals of what handlers heard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/core/Scene.h"
#include "stage/input/EventDispatcher.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/Texture.h"
#include "stage/ui/Widget.h"
#include "tests/support/StageFixture.h"

// What handlers heard, in order: phases as digits, clicks as "click".
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
    std::string text() const {
        std::string all;
        for (const std::string& entry : entries) all += (all.empty() ? "" : " ") + entry;
        return all;
    }
};

class UiFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene();
    }
    static stage::EventDispatcher& input() { return manager().getEventDispatcher(); }

    // A plain picture of `width` × `height` pixels in the sprite-frame cache under `name`.
    static stage::SpriteFrame* addFrame(const std::string& name, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, 0xffffffff);
        stage::SpriteFrame* frame =
            stage::SpriteFrame::createWithTexture(stage::Texture::createWithSurface(surface, name));
        stage::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
        return frame;
    }

    // Writes the widget's phases and clicks into `journal`.
    static void watch(stage::Widget* widget, Journal& journal) {
        widget->addTouchEventListener([&journal](stage::Ref*, int phase) { journal.add(std::to_string(phase)); });
        widget->addClickEventListener([&journal](stage::Ref*) { journal.add("click"); });
    }

    // A full-screen node under everything whose all-at-once listener writes
    // "began", "moved", "ended", "cancelled" for every touch it hears.
    stage::Node* addGround(Journal& journal) {
        stage::Node* ground = stage::Node::create();
        ground->setContentSize(stage::Size(1280, 720));
        scene->addChild(ground, -1);
        auto* listener = stage::TouchAllAtOnceListener::create();
        auto write = [&journal](const char* phase) {
            return [&journal, phase](const std::vector<stage::Touch*>& touches) {
                for (size_t i = 0; i < touches.size(); ++i) journal.add(phase);
            };
        };
        listener->onTouchesBegan = write("began");
        listener->onTouchesMoved = write("moved");
        listener->onTouchesEnded = write("ended");
        listener->onTouchesCancelled = write("cancelled");
        input().addListener(listener, ground);
        return ground;
    }

    stage::Scene* scene = nullptr;
};
