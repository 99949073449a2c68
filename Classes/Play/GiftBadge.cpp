/*
 * Shows the host's gift count on the badge and rearranges three buttons when it is zero.
 * setWidgets() must come first, since the other calls use its widgets and home points.
 */
#include "Classes/Play/GiftBadge.h"

#include <string>

#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"

void GiftBadge::setWidgets(stage::Button* record, stage::Button* list, stage::Button* gift, stage::Text* count) {
    recordButton = record;
    listButton = list;
    giftButton = gift;
    countText = count;
    recordHome = record->getPosition();
    listHome = list->getPosition();
    giftHome = gift->getPosition();
}

void GiftBadge::queryFirst() {
    if (showCount() == 0) hideGift();
}

bool GiftBadge::poll() {
    // The badge's text is the only record of the last count. A count falling to 0 is therefore
    // shown for one tick and acted on at the next, without another query.
    if (countText->getString() == "0") {
        hideGift();
        return false;
    }
    recordButton->setPosition(recordHome);
    listButton->setPosition(listHome);
    giftButton->setPosition(giftHome);
    giftButton->setVisible(true);
    showCount();
    return true;
}

int GiftBadge::showCount() {
    const int count =
        ZP_JniManage::sharedManage()->getStaticMethodWithInt_R(kAppActivityClass, HostMethods::getGiftNum.name);
    countText->setString(std::to_string(count));
    return count;
}

// Works from the home points, not the present positions, so a second call moves nothing further.
void GiftBadge::hideGift() {
    listButton->setPosition(giftHome);
    recordButton->setPosition(listHome);
    giftButton->setVisible(false);
}
