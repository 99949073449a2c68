#pragma once
// Ties a play screen's layout widgets to the screen's handlers. The three screens share
// the button bar and the arrow sets but no base class, so these take the screen's type.
#include "Classes/Play/GiftBadge.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Play/RecordControl.h"
#include "Classes/Play/ScrollArrows.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

// The four arrow buttons under `image` to the screen's arrow handlers; with `newNames`
// each button also takes the name for its step. False when a button is missing.
template <class Screen>
bool bindArrowButtons(Screen* screen, stage::Node* image, const ScrollArrows::Names* newNames) {
    struct Arrow {
        const char* widget;
        ArrowStep step;
        void (Screen::*handler)(stage::Ref*, int);
    };
    const Arrow arrows[] = {
        {"Button_left_speed", ArrowStep::SpeedLeft, &Screen::menuSpeedLCallBack},
        {"Button_left", ArrowStep::Left, &Screen::menuLCallBack},
        {"Button_right_speed", ArrowStep::SpeedRight, &Screen::menuSpeedRCallBack},
        {"Button_right", ArrowStep::Right, &Screen::menuRCallBack},
    };
    for (const Arrow& arrow : arrows) {
        auto* button = findWidget<stage::Button>(image, arrow.widget);
        if (!button) return false;
        auto handler = arrow.handler;
        button->addTouchEventListener(
            [screen, handler](stage::Ref* sender, int phase) { (screen->*handler)(sender, phase); });
        if (newNames) button->setName((*newNames)[static_cast<size_t>(arrow.step)]);
    }
    return true;
}

// The bar "Image_1": menu buttons, the sustain button, the record control's and the
// gift badge's widgets, the first gift count with the 1 s poll after it, and the bar's
// own arrows under their layout names. False when a widget is missing.
template <class Screen>
bool bindButtonBar(Screen* screen, stage::Node* bar, RecordControl& record, GiftBadge& gift) {
    auto* back = findWidget<stage::Button>(bar, "Button_back");
    auto* set = findWidget<stage::Button>(bar, "Button_set");
    auto* recordButton = findWidget<stage::Button>(bar, "Button_record");
    auto* timeText = findWidget<stage::Text>(bar, "Text_time");
    auto* main = findWidget<stage::Button>(bar, "Button_main");
    auto* list = findWidget<stage::Button>(bar, "Button_list");
    auto* giftButton = findWidget<stage::Button>(bar, "Button_gitf");
    auto* count = findWidget<stage::Text>(findWidget<stage::Node>(giftButton, "red_1"), "Text_2");
    if (!back || !set || !recordButton || !timeText || !main || !list || !giftButton || !count) return false;

    back->addClickEventListener([screen](stage::Ref* sender) { screen->menuBackCallback(sender); });
    set->addClickEventListener([screen](stage::Ref* sender) { screen->menuSetCallback(sender); });
    recordButton->addClickEventListener([screen](stage::Ref* sender) { screen->menuRecordCallback(sender); });
    main->addClickEventListener([screen](stage::Ref* sender) { screen->menuMainCallback(sender); });
    list->addClickEventListener([screen](stage::Ref* sender) { screen->menuListCallback(sender); });
    giftButton->addClickEventListener([screen](stage::Ref* sender) { screen->menuGitfCallback(sender); });
    record.setWidgets(recordButton, timeText);
    gift.setWidgets(recordButton, list, giftButton, count);
    bindSustainButton(bar->getChildByName("Button_sustain"));

    gift.queryFirst();
    screen->schedule("numUpdate", 1.0f, [screen](float elapsed) { screen->numUpdate(elapsed); });
    return bindArrowButtons(screen, bar, nullptr);
}
