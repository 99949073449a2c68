/*
 * Tests a menu of two sprite items by touching on, beside and between them. The fixture builds the
 * items with a shared handler that journals the sender's tag, while a ground node beneath records
 * the touches the menu lets through. An item's state is read from which of its two pictures is
 * visible.
 */
#include <gtest/gtest.h>

#include "stage/render/Sprite.h"
#include "stage/ui/Menu.h"
#include "tests/stage/ui/UiFixture.h"

using namespace stage;

namespace {

class MenuTest : public UiFixture {
protected:
    // Two 80 × 40 items, "ok" centred on (300, 100) and "cancel" on (500, 100).
    void SetUp() override {
        UiFixture::SetUp();
        // The frames must be in the cache before makeItem looks them up by name.
        addFrame("button.png", 80, 40);
        addFrame("button_on.png", 80, 40);
        ok = makeItem(0, {300, 100});
        cancel = makeItem(1, {500, 100});
        Menu* menu = Menu::createWithItems({ok, cancel});
        scene->addChild(menu);
    }
    MenuItemSprite* makeItem(int tag, Vec2 at) {
        MenuItemSprite* item = MenuItemSprite::create(
            Sprite::createWithSpriteFrameName("button.png"), Sprite::createWithSpriteFrameName("button_on.png"),
            [this](Ref* sender) { activated.add(std::to_string(static_cast<Node*>(sender)->getTag())); });
        item->setTag(tag);
        item->setPosition(at);
        return item;
    }
    // Both pictures are checked, so an item showing the two at once does not count as selected.
    bool showsSelected(MenuItemSprite* item) const {
        return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible();
    }
    MenuItemSprite* ok = nullptr;
    MenuItemSprite* cancel = nullptr;
    Journal activated;
};

TEST_F(MenuTest, ReleaseOnAnItemCallsItsHandlerWithTheItem) {
    Journal below;
    addGround(below);
    EXPECT_EQ(ok->getContentSize(), Size(80, 40));
    EXPECT_FALSE(showsSelected(ok));

    input().touchDown(0, {310, 110});
    EXPECT_TRUE(showsSelected(ok)) << "while held";
    input().touchUp(0, {310, 110});
    EXPECT_FALSE(showsSelected(ok));
    input().touchDown(0, {500, 100});
    input().touchUp(0, {500, 100});
    EXPECT_EQ(activated.text(), "0 1");
    EXPECT_EQ(below.text(), "") << "the menu swallows touches on its items";

    // The items span x 260..340 and 460..540, so 400 lies on neither.
    input().touchDown(0, {400, 100});
    input().touchUp(0, {400, 100});
    EXPECT_EQ(below.text(), "began ended") << "touches between items pass";
}

TEST_F(MenuTest, SlidingOffAnItemDeselectsItAndNothingIsCalled) {
    input().touchDown(0, {300, 100});
    input().touchMove(0, {300, 200});
    EXPECT_FALSE(showsSelected(ok));
    input().touchMove(0, {300, 100});
    EXPECT_TRUE(showsSelected(ok)) << "back on it";
    // The finger goes straight onto "cancel", which must neither light up nor fire.
    input().touchMove(0, {500, 100});
    input().touchUp(0, {500, 100});
    EXPECT_EQ(activated.text(), "") << "released on another item than it began on";
    EXPECT_FALSE(showsSelected(cancel));
}

}  // namespace
