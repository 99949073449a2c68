#pragma once
// A menu entry drawn by two pictures: the normal one, and the selected one while a
// touch is held on it. Its size is the normal picture's; both pictures are its
// children, at its origin. A Menu above it turns touches into activation.
#include <functional>

#include "stage/core/Node.h"

namespace stage {

class MenuItemSprite : public Node {
public:
    using Handler = std::function<void(Ref* sender)>;

    // A null selected picture keeps the normal one showing while held. Null without
    // a normal picture (logged).
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Handler handler);

    void setSelected(bool value);
    bool isSelected() const { return selected; }
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    // Calls the handler with the item as sender.
    void activate();
    // The design-space point lies on the item.
    bool containsWorldPoint(Vec2 point) const;

    Node* getNormalImage() const { return normalImage; }
    Node* getSelectedImage() const { return selectedImage; }

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Handler handler);

private:
    Node* normalImage = nullptr;    // a child: owned by the graph
    Node* selectedImage = nullptr;  // a child, or null
    Handler handler;
    bool selected = false;
    bool enabled = true;
};

}  // namespace stage
