/*
 * Carries out the bar's menu actions: changing scene, calling the host, or laying a panel over the
 * screen. Each action plays the button sound first.
 */
#include "Classes/Play/PlayMenu.h"

#include "Classes/Common/GameManager.h"
#include "Classes/Panels/RecordLayer.h"
#include "Classes/Panels/SettingLayer.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/HostMethods.h"
#include "Classes/ZP/ZP_JniManage.h"

void returnToStartMenu() {
    GameManager::getInstance()->playBtnEffect();
    GameManager::getInstance()->changeScene(SceneStyle::Start);
}

void showMakersApps() {
    GameManager::getInstance()->playBtnEffect();
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, HostMethods::linkVelmoraApps.name);
}

namespace {

constexpr int kPanelZOrder = 999;

// The sound plays even when the panel cannot be made. The panel becomes a child of `screen`, just
// below the notice, whose z-order is 1000.
template <class Panel>
stage::Node* openPanel(stage::Node* screen) {
    GameManager::getInstance()->playBtnEffect();
    Panel* panel = Panel::create();
    if (!panel) return nullptr;
    screen->addChild(panel, kPanelZOrder);
    return panel->getPanelNode();
}

}  // namespace

stage::Node* openSettingsPanel(stage::Node* screen) { return openPanel<SettingLayer>(screen); }

stage::Node* openRecordList(stage::Node* screen) { return openPanel<RecordLayer>(screen); }

void placePanelCard(stage::Node* card, stage::Vec2 position) {
    // Lets a caller pass on the result of openSettingsPanel() or openRecordList() unchecked, as
    // both return null on failure.
    if (!card) return;
    card->setPosition(position);
    if (stage::Node* mark = card->getChildByName("r_up2_2")) mark->setVisible(false);
}
