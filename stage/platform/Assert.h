#pragma once
// A failed assertion logs and lets the caller carry on with its own failure path:
// a debug line "Assert failed: <message>" and an error line naming where it happened.
#include "stage/platform/Log.h"

namespace stage {
void reportAssert(const char* file, const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
}

#define STAGE_ASSERT(condition, ...)                                                      \
    do {                                                                                  \
        if (!(condition)) stage::reportAssert(__FILE__, __func__, __LINE__, __VA_ARGS__); \
    } while (0)
