#pragma once
// What the shell's tests share on top of the app fixture.
#include <string>
#include <vector>

#include "stage/core/Node.h"

// The first node below `root` (depth first, `root` included) of type T.
template <class T>
T* findDescendant(stage::Node* root) {
    if (!root) return nullptr;
    if (auto* match = dynamic_cast<T*>(root)) return match;
    for (const auto& child : root->getChildren()) {
        if (T* match = findDescendant<T>(child.get())) return match;
    }
    return nullptr;
}

// The names of w_21.mp3 … w_41.mp3, the notes the button click draws from.
inline std::vector<std::string> clickNoteNames() {
    std::vector<std::string> names;
    for (int n = 21; n <= 41; ++n) names.push_back("w_" + std::to_string(n) + ".mp3");
    return names;
}
