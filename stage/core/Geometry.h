#pragma once
// The value types of the 2D design space, together.
#include "stage/core/AffineTransform.h"
#include "stage/core/Color3B.h"
#include "stage/core/Color4B.h"
#include "stage/core/Rect.h"
#include "stage/core/Size.h"
#include "stage/core/Vec2.h"
