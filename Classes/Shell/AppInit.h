#pragma once
// The app-init entry: what the platform's load hook calls once, with the JNI
// environment, before it drives the application's hooks. A host that starts its Java
// side only once the app's first frame shows passes null here and hands the environment
// to glissandoHostReady before the next frame: the app calls the host no sooner than at
// the end of its loading scene, but the host may call into the app from then on.
#include "stage/platform/jni/JniHelper.h"

void glissandoAppInit(JNIEnv* env);
// Binds what the host may call into the app (HostEntries).
void glissandoHostReady(JNIEnv* env);
