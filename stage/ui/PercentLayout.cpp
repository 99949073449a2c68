/*
 * Turns the stored fractions into points: under a 200 by 100 parent, (0.5, 0.25) gives 100 by 25,
 * and an unset value changes nothing.
 */
#include "stage/ui/PercentLayout.h"

#include "stage/core/Node.h"

namespace stage {

void PercentLayout::applyPercentLayout(Node& self, const Size& parentSize) const {
    if (percentSize) self.setContentSize(Size(percentSize->x * parentSize.width, percentSize->y * parentSize.height));
    if (percentPosition)
        self.setPosition(percentPosition->x * parentSize.width, percentPosition->y * parentSize.height);
}

}  // namespace stage
