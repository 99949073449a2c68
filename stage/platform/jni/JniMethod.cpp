/*
 * Passes one local class reference from owner to owner so that it is deleted once: a move leaves
 * its source null, and reset() then finds nothing to delete there.
 */
#include "stage/platform/jni/JniMethod.h"

#include <utility>

namespace stage {

JniMethod::JniMethod(JNIEnv* jniEnv, jclass givenCls, jmethodID touchId) : env(jniEnv), cls(givenCls), id(touchId) {}

JniMethod::~JniMethod() { reset(); }

JniMethod::JniMethod(JniMethod&& other) noexcept
    : env(std::exchange(other.env, nullptr)),
      cls(std::exchange(other.cls, nullptr)),
      id(std::exchange(other.id, nullptr)) {}

JniMethod& JniMethod::operator=(JniMethod&& other) noexcept {
    // Without this test, moving an object onto itself would delete its reference and leave it
    // empty.
    if (this != &other) {
        reset();
        env = std::exchange(other.env, nullptr);
        cls = std::exchange(other.cls, nullptr);
        id = std::exchange(other.id, nullptr);
    }
    return *this;
}

void JniMethod::reset() {
    if (env && cls) env->DeleteLocalRef(cls);
    env = nullptr;
    cls = nullptr;
    id = nullptr;
}

}  // namespace stage
