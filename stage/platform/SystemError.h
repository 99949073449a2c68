#pragma once

#include <string>

namespace stage {

// The C library's text for an errno value. Safe on any thread, unlike strerror, whose
// buffer the recorder's and the preference writer's threads would share.
std::string describeSystemError(int errorNumber);

}  // namespace stage
