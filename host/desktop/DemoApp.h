#pragma once
// What the desktop program shows until the app itself is linked in: a coloured layer,
// a row of keys from the key sheet with note labels, the same row mirrored for a
// second player, and a title in two scripts. A touched key lights up and sounds its note,
// so a script or a mouse can be seen and heard at work. Keys are named "key0", "key1", ... for `tap`.
#include "stage/core/Application.h"

class DemoApp : public stage::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
