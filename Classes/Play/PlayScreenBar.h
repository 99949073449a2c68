#pragma once
// What the three play screens share: the handlers of the button bar and of the arrow
// sets, the record control, gift badge and arrows behind them, and the binding of their
// widgets. A screen derives from it with its own type as `Screen`, so the handlers are
// the screen's own members, as its widgets expect, while no two screens share a base
// class: PlayScreenBar<SingleLayer> and PlayScreenBar<PkLayer> are unrelated. A screen
// that handles a button its own way declares that handler again; the binding finds it.
#include <cstddef>
#include <string>
#include <utility>

#include "Classes/Play/GiftBadge.h"
#include "Classes/Play/PlayMenu.h"
#include "Classes/Play/PlayScreenParts.h"
#include "Classes/Play/RecordControl.h"
#include "Classes/Play/ScrollArrows.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

template <class Screen>
class PlayScreenBar {
public:
    void menuBackCallback(stage::Ref* /*sender*/) { returnToStartMenu(); }
    void menuMainCallback(stage::Ref* /*sender*/) { returnToStartMenu(); }
    void menuSetCallback(stage::Ref* /*sender*/) { openSettingsPanel(screen()); }
    void menuListCallback(stage::Ref* /*sender*/) { openRecordList(screen()); }
    void menuGitfCallback(stage::Ref* /*sender*/) { showMakersApps(); }
    void menuRecordCallback(stage::Ref* /*sender*/) { record.menuRecordCallback(); }

    // Arrow handlers: `phase` is the widget touch phase.
    void menuLCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::Left); }
    void menuSpeedLCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::SpeedLeft); }
    void menuRCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::Right); }
    void menuSpeedRCallBack(stage::Ref* sender, int phase) { arrows.onTouch(sender, phase, ArrowStep::SpeedRight); }

    // The 1 s gift-count poll.
    void numUpdate(float /*elapsed*/) {
        if (!gift.poll()) screen()->unschedule("numUpdate");
    }
    void beginRecord() { record.beginRecord(); }
    void endRecord() { record.endRecord(); }

protected:
    // `node` is the screen itself, made as far as its engine base: what the record
    // control and the arrows act on. Arrow buttons named as in `names` drive the bar
    // `namedBar`, all others `otherBar`.
    PlayScreenBar(stage::Node* node, const ScrollArrows::Names& names, std::string namedBar, std::string otherBar)
        : record(node), arrows(node, names, std::move(namedBar), std::move(otherBar)) {}
    ~PlayScreenBar() = default;
    PlayScreenBar(const PlayScreenBar&) = delete;
    PlayScreenBar& operator=(const PlayScreenBar&) = delete;

    // The bar "Image_1": menu buttons, the sustain button, the record control's and the
    // gift badge's widgets, the first gift count with the 1 s poll after it, and the bar's
    // own arrows under their layout names. False when a widget is missing.
    bool bindButtonBar(stage::Node* bar);
    // The four arrow buttons under `image`; with `newNames` each button also takes the
    // name for its step. False when a button is missing.
    bool bindArrowButtons(stage::Node* image, const ScrollArrows::Names* newNames);

    RecordControl record;

private:
    Screen* screen() { return static_cast<Screen*>(this); }

    GiftBadge gift;
    ScrollArrows arrows;
};

template <class Screen>
bool PlayScreenBar<Screen>::bindButtonBar(stage::Node* bar) {
    auto* back = findWidget<stage::Button>(bar, "Button_back");
    auto* set = findWidget<stage::Button>(bar, "Button_set");
    auto* recordButton = findWidget<stage::Button>(bar, "Button_record");
    auto* timeText = findWidget<stage::Text>(bar, "Text_time");
    auto* main = findWidget<stage::Button>(bar, "Button_main");
    auto* list = findWidget<stage::Button>(bar, "Button_list");
    auto* giftButton = findWidget<stage::Button>(bar, "Button_gitf");
    auto* count = findWidget<stage::Text>(findWidget<stage::Node>(giftButton, "red_1"), "Text_2");
    if (!back || !set || !recordButton || !timeText || !main || !list || !giftButton || !count) return false;

    Screen* self = screen();
    back->addClickEventListener([self](stage::Ref* sender) { self->menuBackCallback(sender); });
    set->addClickEventListener([self](stage::Ref* sender) { self->menuSetCallback(sender); });
    recordButton->addClickEventListener([self](stage::Ref* sender) { self->menuRecordCallback(sender); });
    main->addClickEventListener([self](stage::Ref* sender) { self->menuMainCallback(sender); });
    list->addClickEventListener([self](stage::Ref* sender) { self->menuListCallback(sender); });
    giftButton->addClickEventListener([self](stage::Ref* sender) { self->menuGitfCallback(sender); });
    record.setWidgets(recordButton, timeText);
    gift.setWidgets(recordButton, list, giftButton, count);
    bindSustainButton(bar->getChildByName("Button_sustain"));

    gift.queryFirst();
    self->schedule("numUpdate", 1.0f, [self](float elapsed) { self->numUpdate(elapsed); });
    return bindArrowButtons(bar, nullptr);
}

template <class Screen>
bool PlayScreenBar<Screen>::bindArrowButtons(stage::Node* image, const ScrollArrows::Names* newNames) {
    struct Arrow {
        const char* widget;
        ArrowStep step;
        void (PlayScreenBar::*handler)(stage::Ref*, int);
    };
    const Arrow arrowButtons[] = {
        {"Button_left_speed", ArrowStep::SpeedLeft, &PlayScreenBar::menuSpeedLCallBack},
        {"Button_left", ArrowStep::Left, &PlayScreenBar::menuLCallBack},
        {"Button_right_speed", ArrowStep::SpeedRight, &PlayScreenBar::menuSpeedRCallBack},
        {"Button_right", ArrowStep::Right, &PlayScreenBar::menuRCallBack},
    };
    for (const Arrow& arrow : arrowButtons) {
        auto* button = findWidget<stage::Button>(image, arrow.widget);
        if (!button) return false;
        auto handler = arrow.handler;
        button->addTouchEventListener(
            [this, handler](stage::Ref* sender, int phase) { (this->*handler)(sender, phase); });
        if (newNames) button->setName((*newNames)[static_cast<size_t>(arrow.step)]);
    }
    return true;
}
