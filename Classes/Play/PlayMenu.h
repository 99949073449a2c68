#pragma once
// What the menu buttons of the bar do, alike on the three play screens.
#include "stage/core/Node.h"

// Back and main menu: to the start menu.
void returnToStartMenu();
// Gift: the host shows the maker's other apps.
void showMakersApps();
// Settings and list: the panel goes on `screen` above everything. Each returns the
// panel's card, for a screen that places it itself; null when the panel cannot be made.
stage::Node* openSettingsPanel(stage::Node* screen);
stage::Node* openRecordList(stage::Node* screen);
// For the duel screen's own card positions, where the card's "r_up2_2" does not show.
void placePanelCard(stage::Node* card, stage::Vec2 position);
