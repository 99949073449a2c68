#pragma once
// The desktop's keys, listed over whatever the screen shows: one line a key, the key on
// the left and what it does on the right. Shown above everything, it takes every touch
// while it is up; a tap anywhere, or its own key again, takes it away.
#include <string>
#include <utility>
#include <vector>

#include "stage/core/Layer.h"

namespace desktop {

class KeyHelpOverlay : public stage::Layer {
public:
    using Lines = std::vector<std::pair<std::string, std::string>>;

    // Shows `lines` over the running scene, or takes the overlay there away; the overlay
    // shown, or null.
    static KeyHelpOverlay* toggleOnRunningScene(const Lines& lines);

private:
    explicit KeyHelpOverlay(Lines shown) : lines(std::move(shown)) {}
    bool init() override;

    Lines lines;
};

}  // namespace desktop
