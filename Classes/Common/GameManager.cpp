#include "Classes/Common/GameManager.h"

#include "Classes/Sprite/KeyTables.h"
#include "Classes/ZP/ZP_Random.h"
#include "stage/core/SceneManager.h"
#include "stage/platform/SoundPlayer.h"

namespace {

constexpr float kStartFade = 0.5f;
constexpr float kGameFade = 0.3f;
// Indices into keySoundNames: the white keys G3 to F6.
constexpr int kLowestClickNote = 20;
// The file numbers run one ahead of these indices: index 20 is "w_21.mp3" and index 40 is
// "w_41.mp3".
constexpr int kHighestClickNote = 40;

// Neither click touches the effect volume: it stays where the last key press left it.
void playClick(const char* name) { stage::SoundPlayer::getInstance().playEffect(name, false, 1.0f, 0.0f, 1.0f); }

}  // namespace

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

void GameManager::changeScene(SceneStyle style) {
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    switch (style) {
        case SceneStyle::Start: manager.replaceSceneWithFade(createSceneOf(SceneStyle::Start), kStartFade); break;
        case SceneStyle::Game: manager.replaceSceneWithFade(createSceneOf(SceneStyle::Game), kGameFade); break;
    }
}

void GameManager::playBtnEffect() {
    ZP_Random* random = ZP_Random::getInstance();
    // Without a generator the click is left out; the caller's screen change does not depend on it.
    if (!random) return;
    playClick(keySoundNames[random->random(kLowestClickNote, kHighestClickNote)]);
}

void GameManager::playBtnEffect2() { playClick("buttonEff.mp3"); }
