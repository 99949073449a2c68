#pragma once
// Small helpers the panel tests share.
#include "stage/core/Node.h"

// The first node below `root` (depth first, `root` included) of type T.
template <class T>
T* findDescendant(stage::Node* root) {
    if (!root) return nullptr;
    if (auto* match = dynamic_cast<T*>(root)) return match;
    for (const auto& child : root->getChildren())
        if (T* match = findDescendant<T>(child.get())) return match;
    return nullptr;
}
