#pragma once
// The app started as the launcher starts it, on the scene manager the caller has set
// up (view, design size), with the file locator rooted at `resources`: the caller
// leaves the locator as a new stage has it.
#include <string>

#include "stage/platform/jni/JniHelper.h"

// `env` is null where no JVM runs.
void launchApp(JNIEnv* env, const std::string& resources);
// Runs frames until a scene after the loading scene runs and its fade has ended, at
// most `seconds` of app time; false if it never comes.
bool runUntilLoaded(float seconds = 5.0f);
