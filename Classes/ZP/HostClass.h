#pragma once
// The JNI class path of the host activity every host call goes to; the build sets it
// (CMake cache variable GLISSANDO_HOST_CLASS) to match the host's Java package.
#ifndef GLISSANDO_HOST_CLASS
#error "GLISSANDO_HOST_CLASS must be defined by the build"
#endif

inline constexpr const char* kAppActivityClass = GLISSANDO_HOST_CLASS;
