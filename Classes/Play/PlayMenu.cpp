#include "Classes/Play/PlayMenu.h"

#include "Classes/Shell/GameManager.h"
#include "Classes/ZP/HostClass.h"
#include "Classes/ZP/ZP_JniManage.h"

void returnToStartMenu() {
    GameManager::getInstance()->playBtnEffect();
    GameManager::getInstance()->changeScene(SceneStyle::Start);
}

void showMakersApps() {
    GameManager::getInstance()->playBtnEffect();
    ZP_JniManage::sharedManage()->getStaticMethod(kAppActivityClass, "LinkVelmoraApps");
}

// The panels are not part of the app yet: the buttons click and open nothing.
stage::Node* openSettingsPanel(stage::Node* /*screen*/) {
    GameManager::getInstance()->playBtnEffect();
    return nullptr;
}

stage::Node* openRecordList(stage::Node* /*screen*/) {
    GameManager::getInstance()->playBtnEffect();
    return nullptr;
}

void placePanelCard(stage::Node* card, stage::Vec2 position) {
    if (!card) return;
    card->setPosition(position);
    if (stage::Node* mark = card->getChildByName("r_up2_2")) mark->setVisible(false);
}
