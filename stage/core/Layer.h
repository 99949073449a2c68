#pragma once
// A full-screen node that groups a screen's content; its anchor is not honoured,
// so a layer at (0, 0) covers the visible area.
#include "stage/core/Node.h"

namespace stage {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace stage
