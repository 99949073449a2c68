#pragma once
// The root of a running graph. Its content size is the visible size.
#include "stage/core/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace stage
