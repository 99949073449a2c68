#include "stage/platform/SystemError.h"

#include <cstring>

namespace stage {

std::string describeSystemError(int errorNumber) {
    char buffer[256];
    // GNU strerror_r: the answer may be a static text rather than the buffer.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace stage
