/*
 * Shows a modal card with a text box and reports the text through a stored callback. The dialog is
 * made in two steps: init lays the dimming and the touch barrier, then initContentWithEditBox
 * builds the card from title and type, so both must be set first. While the user types,
 * onTextChanged keeps editText equal to the box, and confirm hands out that copy, not the box's
 * own. The buttons and the keyboard's Enter and Escape meet in the same two endings: confirm, or
 * plain removal.
 */
#include "Classes/Panels/MsgBoxManager.h"

#include "stage/core/RefPtr.h"
#include "stage/core/SceneManager.h"
#include "stage/input/EventDispatcher.h"
#include "stage/platform/Log.h"
#include "stage/render/Label.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Menu.h"
#include "stage/ui/MenuItemSprite.h"

namespace {

// Both buttons share one handler, and menuSureAndCancel tells them apart by these tags alone.
constexpr int kSureTag = 0;
constexpr int kCancelTag = 1;
constexpr stage::Color4B kWhite{255, 255, 255, 255};

// The item can be null, so the tag is set only on a real one and the caller tests the result again
// before placing it.
stage::MenuItemSprite* pictureItem(const char* normal, const char* pressed, stage::MenuItemSprite::Handler handler,
                                   int tag) {
    stage::MenuItemSprite* item = stage::MenuItemSprite::create(stage::Sprite::create(normal),
                                                                stage::Sprite::create(pressed), std::move(handler));
    if (item) item->setTag(tag);
    return item;
}

}  // namespace

MsgBoxManager* MsgBoxManager::create() { return initialised(new MsgBoxManager()); }

bool MsgBoxManager::init() {
    // The dialog's own fill stays fully transparent; the child layer added below does the dimming,
    // at 120 of 255 or about 47 %.
    if (!initWithColor(stage::Color3B::black, 0)) return false;
    stage::SceneManager& manager = stage::SceneManager::getInstance();
    visibleSize = manager.getVisibleSize();
    addChild(stage::ColorLayer::create(stage::Color3B::black, 120));

    // The card's menu and text box lie above the box and hear their touches first.
    stage::TouchOneByOneListener* listener = stage::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    // Returning true without looking at the position claims touches anywhere on the screen, and
    // swallowing then keeps them from whatever lies beneath.
    listener->onTouchBegan = [](stage::Touch*) { return true; };
    manager.getEventDispatcher().addListener(listener, this);
    return true;
}

void MsgBoxManager::initContentWithEditBox() {
    contentLayer = stage::Layer::create();
    addChild(contentLayer);
    stage::Sprite* background = stage::Sprite::create("dialog_bg.png");
    if (!background) {
        stage::logWarning("MsgBoxManager: no dialog picture, the dialog shows no card");
        return;
    }
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    contentLayer->addChild(background);
    const stage::Size card = background->getContentSize();

    stage::Label* caption = stage::Label::createWithSystemFont(title, "Arial", 60);
    caption->setTextColor(kWhite);
    caption->setPosition(card.width / 2, card.height * 0.85f);
    background->addChild(caption);

    auto handler = [this](stage::Ref* sender) { menuSureAndCancel(sender); };
    stage::MenuItemSprite* sure = pictureItem("dialog_button01.png", "dialog_button01_on.png", handler, kSureTag);
    stage::MenuItemSprite* cancel = pictureItem("dialog_button02.png", "dialog_button02_on.png", handler, kCancelTag);
    stage::Menu* menu = stage::Menu::create();
    for (stage::MenuItemSprite* item : {sure, cancel})
        if (item) menu->addChild(item);
    // 1/3.5 and 1/1.4 are about 0.286 and 0.714 of the card's width, so the two buttons lie the
    // same distance from its middle.
    if (sure) sure->setPosition(card.width / 3.5f, 45);
    if (cancel) cancel->setPosition(card.width / 1.4f, 45);
    // With the menu at the card's origin, the item positions above count as card coordinates.
    menu->setPosition(0, 0);
    background->addChild(menu, 1);

    editBox = stage::EditBox::create(stage::Size(500, 60));
    editBox->setPosition(card.width / 2, card.height / 1.8f);
    editBox->setFontSize(18);
    editBox->setFontColor(kWhite);
    // Seeded here so that OK without any typing hands over the starting text, with no change event
    // needed.
    editText = type;
    editBox->setText(editText);
    editBox->setPlaceholderFontColor(kWhite);
    editBox->setMaxLength(20);
    editBox->setReturnType(stage::EditBox::ReturnType::Done);
    editBox->setDelegate(this);
    background->addChild(editBox);
    editBox->openKeyboard();
}

void MsgBoxManager::menuSureAndCancel(stage::Ref* sender) {
    auto* item = dynamic_cast<stage::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kSureTag) confirm();
    if (item->getTag() == kCancelTag) removeFromParent();
}

void MsgBoxManager::confirm() {
    // A non-null editBox also means that OK is still unanswered. It is cleared after the callback,
    // so a later call only removes the dialog and the target does not hear the text twice.
    if (target && editBox) {
        stage::log("changeName = %s", editText.c_str());
        // The pointer leads into editText itself, so the receiver has to copy the text if it wants
        // to keep it.
        if (buyFunND) buyFunND(target, this, editText.data());
        editBox = nullptr;
    }
    removeFromParent();
}

void MsgBoxManager::onEditingBegan(stage::EditBox* box) {
    stage::log("editBox %p DidBegin !", static_cast<void*>(box));
}

void MsgBoxManager::onEditingEnded(stage::EditBox* box) { stage::log("editBox %p DidEnd !", static_cast<void*>(box)); }

void MsgBoxManager::onTextChanged(stage::EditBox* box, const std::string& text) {
    stage::log("editBox %p TextChanged, text: %s ", static_cast<void*>(box), text.c_str());
    editText = text;
}

// Enter is the keyboard's "done" key, and Escape gives the rename up, as OK and Cancel
// do. The dialog may be the last holder of itself once it leaves its parent.
void MsgBoxManager::onReturn(stage::EditBox* box) {
    stage::log("editBox %p was returned !", static_cast<void*>(box));
    stage::RefPtr<MsgBoxManager> keep(this);
    confirm();
}

void MsgBoxManager::onCancel(stage::EditBox*) {
    stage::RefPtr<MsgBoxManager> keep(this);
    removeFromParent();
}
