#pragma once
// The first scene: the loading picture stays up while the three sprite sheets decode
// in the background; two seconds after the last one has arrived the host may show its
// start-up advertisement and the game scene takes over.
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"

namespace stage {
class Texture;
}

class LoadScene : public stage::Layer {
public:
    // A new scene holding one LoadScene; null only when the scene cannot be made.
    static stage::Scene* createScene();
    static LoadScene* create();

    // Overrides in the order of the engine's slots.
    // Waits for the third sheet, then starts the pause once.
    void update(float dt) override;
    bool init() override;

    // Asks the texture cache for the three sheet pictures.
    void preloadResource();
    // One sheet's picture has arrived (null when it could not be loaded): its frames
    // are added with that picture, and it counts as loaded either way.
    void preloadPlistCallBack(stage::Texture* texture, int index);
    void loadingFinished();

private:
    LoadScene() = default;

    int loadedCount = 0;  // sheets whose completion has arrived
};
