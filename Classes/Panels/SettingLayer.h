#pragma once
// The settings panel a play screen opens over itself at z-order 999, a card of three
// rows: the keyboard zoom as the number of white keys across the screen, the note
// labels on or off, and the rating page. It takes every touch while it is shown and
// closes on a tap outside its card or on the back key. It talks back to the screen it
// lies on, which it tells apart by the screen's node name ("SingleLayer", "DoubleLayer"
// or "PkLayer").
#include "stage/core/ColorLayer.h"
#include "stage/core/Layer.h"
#include "stage/ui/Button.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Text.h"

// The keyboard scale last chosen here; 1.0 at start and again whenever a play screen is
// made. Main thread only.
extern float curScaleX;

class SettingLayer : public stage::Layer {
public:
    static SettingLayer* create();
    bool init() override;
    // Shows the zoom of the screen it was added to.
    void onEnter() override;

    // "Button_d": one white key fewer across the screen (larger keys).
    void menuAddCallback(stage::Ref* sender);
    // "Button_a": one white key more (smaller keys).
    void menuDelCallback(stage::Ref* sender);
    // Touch handlers of the label row and the rating row: phase 0 began, 1 moved,
    // 2 ended inside, 3 cancelled.
    void menuTextCallback(stage::Ref* sender, int phase);
    void menuScoreCallback(stage::Ref* sender, int phase);

    void removeLayerAtion();
    void removeNode(stage::Node* node);

    // The card "Node_1", which the duel screen moves.
    stage::Node* getPanelNode() const { return panelNode; }
    stage::Text* getCountText() const { return countText; }
    stage::Button* getLabelTick() const { return labelTick; }

private:
    SettingLayer() = default;

    bool loadLayout();
    bool bindRows();
    // The screen's first keyboard width in design points; 0 on any other parent.
    float parentPianoSizeX() const;
    // Rescales the screen so that `keysMore` more (or, negative, fewer) white keys fit.
    void stepZoom(int keysMore);
    void showCount();
    static void showTick(stage::Button* tick, bool on);
    // A row image dims while pressed; the buttons on it do not.
    static void dimRowImage(stage::Ref* sender, int phase);

    stage::Node* panelNode = nullptr;  // all in our own subtree: owned by the graph
    stage::ListView* listView = nullptr;
    stage::ColorLayer* dim = nullptr;
    stage::Text* countText = nullptr;
    stage::Button* labelTick = nullptr;
};
