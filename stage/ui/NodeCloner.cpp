/*
 * Copies a node tree recursively, choosing the method by each node's class. Widgets are handed to
 * their own clone, which comes back here for its children, so mixed trees are copied at any depth.
 * Other nodes are made by cloneOwnNode, and their children are then added by clone. The shared
 * property copy serves both routes.
 */
#include "stage/ui/NodeCloner.h"

#include <typeinfo>

#include "stage/core/Node.h"
#include "stage/platform/Log.h"
#include "stage/ui/LayoutSprite.h"
#include "stage/ui/Widget.h"

namespace stage {
namespace {

Node* cloneSprite(const Sprite& model, Sprite* copy) {
    // The frame goes in before the properties, so the size copied from the model has the last
    // word.
    copy->setSpriteFrame(model.getSpriteFrame());
    NodeCloner::copyNodeProperties(model, *copy);
    return copy;
}

// Nodes other than widgets: the exact classes the layout loader makes.
Node* cloneOwnNode(const Node* node) {
    // typeid compares the exact class where dynamic_cast would also accept subclasses; a subclass
    // copied as its base would silently lose what it adds.
    const std::type_info& type = typeid(*node);
    if (type == typeid(Node)) {
        Node* copy = Node::create();
        NodeCloner::copyNodeProperties(*node, *copy);
        return copy;
    }
    if (type == typeid(LayoutSprite)) {
        LayoutSprite* copy = LayoutSprite::create();
        // The percent fractions belong to LayoutSprite alone, so they are copied here before the
        // common sprite path takes over.
        copy->copyPercentLayoutFrom(static_cast<const LayoutSprite&>(*node));
        return cloneSprite(static_cast<const Sprite&>(*node), copy);
    }
    if (type == typeid(Sprite)) return cloneSprite(static_cast<const Sprite&>(*node), Sprite::create());
    logWarning("NodeCloner: \"%s\" is of a class that cannot be copied, left out", node->getName().c_str());
    return nullptr;
}

}  // namespace

Node* NodeCloner::clone(const Node* node) {
    if (!node) return nullptr;
    // This must come first: Widget::clone already copies the children, so the loop below must not
    // run for widgets.
    if (auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    Node* copy = cloneOwnNode(node);
    if (!copy) return nullptr;
    // A child that cannot be copied is skipped with its whole subtree, while its siblings are
    // still copied. The z-order travels through addChild, not through copyNodeProperties.
    for (const RefPtr<Node>& child : node->getChildren())
        if (Node* childCopy = clone(child.get())) copy->addChild(childCopy, child->getLocalZOrder());
    return copy;
}

void NodeCloner::copyNodeProperties(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setAnchorHonoured(from.isAnchorHonoured());
    // On a widget this runs Widget's override, which marks the size as given;
    // Widget::copyPropertiesFrom then restores the model's own flag.
    to.setContentSize(from.getContentSize());
    to.setPosition(from.getPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setVisible(from.isVisible());
    to.setOpacity(from.getOpacity());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setColor(from.getColor());
}

}  // namespace stage
