#pragma once
// A short line of text over the play screen for what the app or the host has to tell
// the person: a take that could not be saved, where a shared copy went. It takes no
// touches, stands above every panel, and fades out by itself; a new text replaces the
// one still up.
//
//   PlayNotice::showOnRunningScreen(text)  from anywhere on the main thread: the running
//                                          scene's play screen gets its notice (made on
//                                          first use); false, logged, when none runs.
//   notice->show(text)                     on a notice at hand.
// The host reaches it through the native entries "showNotice" and "showNoticeFor"
// (Classes/Shell/HostEntries.h).
#include <string>

#include "stage/core/Node.h"

namespace stage {
class Label;
}

class PlayNotice : public stage::Node {
public:
    static constexpr const char* kName = "playNotice";
    // Above the panels (999) of the play screens.
    static constexpr int kZOrder = 1000;
    static constexpr float kShownSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static PlayNotice* create();
    bool init() override;

    // Shown for `seconds`, then it fades.
    void show(const std::string& text, float seconds = kShownSeconds);
    const std::string& getText() const;

    static bool showOnRunningScreen(const std::string& text, float seconds = kShownSeconds);

private:
    PlayNotice() = default;

    stage::Label* label = nullptr;    // not owned: our child
    stage::Node* backdrop = nullptr;  // not owned: our child
};
