/*
 * Builds an item from one or two child pictures and switches between them by visibility alone.
 * Initialisation adopts the pictures and fixes the item's size, after which setSelected decides
 * which one shows. Hit testing uses that fixed size whatever is showing, and activate runs the
 * stored handler.
 */
#include "stage/ui/MenuItemSprite.h"

#include "stage/core/RefPtr.h"
#include "stage/platform/Log.h"

namespace stage {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Handler handler) {
    return created(new MenuItemSprite(), [&](MenuItemSprite* item) {
        return item->initWithImages(normalImage, selectedImage, std::move(handler));
    });
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selectedPicture, Handler onActivate) {
    if (!Node::init()) return false;
    // The normal picture is mandatory because the size comes from it and setSelected uses it
    // without a null check.
    if (!normal) {
        logWarning("MenuItemSprite: no normal picture");
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    handler = std::move(onActivate);
    normalImage = normal;
    selectedImage = selectedPicture;
    for (Node* image : {normalImage, selectedImage}) {
        if (!image) continue;
        // A bottom-left anchor at (0, 0) lines each picture up with the item's own box, though the
        // item itself is anchored at its centre.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    setContentSize(normal->getContentSize());
    setSelected(false);
    return true;
}

void MenuItemSprite::setSelected(bool value) {
    selected = value;
    // The normal picture hides only when there is another to replace it, so an item without a
    // selected picture never goes blank.
    normalImage->setVisible(!selected || !selectedImage);
    if (selectedImage) selectedImage->setVisible(selected);
}

void MenuItemSprite::activate() {
    // The handler may remove the item from its parent, so this reference keeps it alive until the
    // call returns. Calling a copy lets the handler object outlive the item's own one.
    RefPtr<MenuItemSprite> keep(this);
    if (Handler call = handler) call(this);
}

bool MenuItemSprite::containsWorldPoint(Vec2 point) const {
    return Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(point));
}

}  // namespace stage
