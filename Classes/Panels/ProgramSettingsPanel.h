#pragma once
// The program's own settings, beyond the app's preferences: a card over the play screen
// like the app's panels (dimmed screen, pop-in, slide-up close, every touch taken, the
// back key or a tap outside the card closes it), opened from the desktop's keyboard and
// never from the app's own cards. One row a setting: each on/off setting is one entry
// of the table in the .cpp; below them the computer keyboard's level, and, while MIDI
// is on, the MIDI ports the program is connected to. What it changes is kept in
// ProgramSettings at once.
#include <string>

#include "stage/core/ColorLayer.h"
#include "stage/core/Layer.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

class ProgramSettingsPanel : public stage::Layer {
public:
    // One on/off row (see the table in the .cpp).
    struct Switch;

    static ProgramSettingsPanel* create();
    bool init() override;

    // Opens a panel over the running play screen, or closes the one open there; nothing
    // over another panel or on a scene without a play screen. The panel opened, or null.
    static ProgramSettingsPanel* toggleOnRunningScreen();

    // What the MIDI row shows, e.g. "in: Keystation, out: —"; empty (no MIDI): no row.
    static void setMidiPorts(std::string text);

    void removeLayerAtion();

    // The card, the row titled `title` (its picture widget) and its controls, for looking at.
    stage::Node* getPanelNode() const { return panelNode; }
    stage::Widget* getRow(const std::string& title) const;
    stage::Button* getTick(const std::string& title) const;
    stage::Text* getLevelText() const { return levelText; }

private:
    ProgramSettingsPanel() = default;

    // Each row goes below the last; returns its picture, on which its controls lie.
    stage::Widget* addRow(const std::string& title, const char* picture);
    void addSwitch(const Switch& row);
    void addLevelRow();
    void addMidiRow();
    void stepLevel(int steps);
    void showLevel();

    stage::ColorLayer* dim = nullptr;  // children: owned by the graph
    stage::Node* panelNode = nullptr;
    stage::Text* levelText = nullptr;
    int rowCount = 0;
};
