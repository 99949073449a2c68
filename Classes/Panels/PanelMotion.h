#pragma once
// What the settings panel and the recordings list share, so both open, close and
// answer touches and the back key alike.
#include <functional>

#include "stage/core/Node.h"
#include "stage/core/Rect.h"

// The dim layer darkens to 150 while the card grows from nothing and fades in, 0.4 s.
// Actions made before the panel is on the stage start when it enters.
void runPanelOpening(stage::Node* dim, stage::Node* card);

// Stops what runs on the panel, then slides it up by the visible height with ease-out
// while it fades, and calls `removal` 0.4 s later; the dim layer clears at once. A
// second request restarts the slide from where the panel stands.
void runPanelClosing(stage::Node* panel, stage::Node* dim, std::function<void()> removal);

// The panel claims and swallows every touch while it exists; one that begins outside
// `cardArea` (design coordinates, borders inside) asks it to close.
void listenForClosing(stage::Node* panel, const stage::Rect& cardArea, std::function<void()> close);

// The back key (codes 6, 7, 10) asks the panel to close; other listeners hear it too.
void listenForBackKey(stage::Node* panel, std::function<void()> close);
