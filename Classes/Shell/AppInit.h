#pragma once
// The app-init entry: what the platform's load hook calls once, with the JNI
// environment, before it drives the application's hooks.
#include "stage/platform/jni/JniHelper.h"

void glissandoAppInit(JNIEnv* env);
