#include "stage/platform/jni/JniLocalFrame.h"

namespace stage {

JniLocalFrame::JniLocalFrame(JNIEnv* jniEnv, jint capacity)
    : env(jniEnv), pushed(jniEnv && jniEnv->PushLocalFrame(capacity) == JNI_OK) {
    if (jniEnv && !pushed) jniEnv->ExceptionClear();  // the OutOfMemoryError of a refused frame
}

JniLocalFrame::~JniLocalFrame() {
    if (pushed) env->PopLocalFrame(nullptr);
}

}  // namespace stage
