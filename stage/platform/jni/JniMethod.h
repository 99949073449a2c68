#pragma once
// A Java method found by JniHelper, ready to call: the environment of the thread that
// looked it up, its class and its id. Empty when the lookup found nothing.
#include <jni.h>

namespace stage {

class JniMethod {
public:
    JniMethod() = default;
    // Takes over the local reference `cls`, deleted when this object goes.
    JniMethod(JNIEnv* env, jclass cls, jmethodID id);
    ~JniMethod();
    JniMethod(JniMethod&& other) noexcept;
    JniMethod& operator=(JniMethod&& other) noexcept;
    JniMethod(const JniMethod&) = delete;
    JniMethod& operator=(const JniMethod&) = delete;

    explicit operator bool() const { return id != nullptr; }
    JNIEnv* getEnv() const { return env; }
    jclass getClass() const { return cls; }
    jmethodID getId() const { return id; }

private:
    void reset();

    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;
};

}  // namespace stage
