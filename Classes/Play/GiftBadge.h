#pragma once
// The gift button of a play screen's bar with the count badge the host fills in. With no
// gifts the button goes and the list and record buttons close the gap it leaves.
#include "stage/core/Vec2.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

class GiftBadge {
public:
    // Widgets of the screen's own layout, so they live as long as the screen; their
    // positions now become their home points.
    void setWidgets(stage::Button* recordButton, stage::Button* listButton, stage::Button* giftButton,
                    stage::Text* countText);

    // The count when the screen is built: none hides the gift button at once.
    void queryFirst();
    // One tick of the 1 s poll, judged on the count the previous query showed. False once
    // that was "0": the button is then hidden and the poll is over for good.
    bool poll();

private:
    int showCount();
    void hideGift();

    stage::Button* recordButton = nullptr;  // none owned: all in the screen's layout
    stage::Button* listButton = nullptr;
    stage::Button* giftButton = nullptr;
    stage::Text* countText = nullptr;
    stage::Vec2 giftHome, listHome, recordHome;
};
