/*
 * Loads a layout tree and attaches it, giving the root its size before doLayout so the children
 * are arranged for the visible area.
 */
#include "Classes/Common/LayoutRoot.h"

#include "stage/core/SceneManager.h"
#include "stage/ui/LayoutLoader.h"

stage::Node* addLayoutRoot(stage::Node* parent, const std::string& file, int tag) {
    stage::Node* root = stage::LayoutLoader::loadLayout(file);
    if (!root) return nullptr;
    root->setContentSize(stage::SceneManager::getInstance().getVisibleSize());
    root->setTag(tag);
    stage::LayoutLoader::doLayout(root);
    parent->addChild(root);
    return root;
}
