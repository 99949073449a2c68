#include "stage/platform/jni/JniLocalFrame.h"

namespace stage {

JniLocalFrame::JniLocalFrame(JNIEnv* env, jint capacity)
    : env(env), pushed(env && env->PushLocalFrame(capacity) == JNI_OK) {
    if (env && !pushed) env->ExceptionClear();  // the OutOfMemoryError of a refused frame
}

JniLocalFrame::~JniLocalFrame() {
    if (pushed) env->PopLocalFrame(nullptr);
}

}  // namespace stage
