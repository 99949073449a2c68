#pragma once
// Frees every local reference made while it lives. A native thread that never returns
// to Java (the desktop main loop) would otherwise keep each one until the VM runs out.
#include <jni.h>

namespace stage {

class JniLocalFrame {
public:
    // A null env makes an inert frame, so callers need not test for a missing VM first.
    explicit JniLocalFrame(JNIEnv* env, jint capacity = 16);
    ~JniLocalFrame();
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

private:
    JNIEnv* env;
    bool pushed;
};

}  // namespace stage
