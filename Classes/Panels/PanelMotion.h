#pragma once
// The motions the settings panel and the recordings list share, so both open and
// close alike.
#include <functional>

#include "stage/core/Node.h"

// The dim layer darkens to 150 while the card grows from nothing and fades in, 0.4 s.
// Actions made before the panel is on the stage start when it enters.
void runPanelOpening(stage::Node* dim, stage::Node* card);

// Stops what runs on the panel, then slides it up by the visible height with ease-out
// while it fades, and calls `removal` 0.4 s later; the dim layer clears at once. A
// second request restarts the slide from where the panel stands.
void runPanelClosing(stage::Node* panel, stage::Node* dim, std::function<void()> removal);
