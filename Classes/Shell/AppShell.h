#pragma once
// The one application object: fixes the design space, the frame rate and where bare
// resource names are looked for, then runs the loading scene. Created on the heap by
// the app-init entry and never deleted.
#include "stage/core/Application.h"

class AppShell : public stage::Application {
public:
    // Hooks in the order of the engine's slots.
    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop; scenes, timers and actions keep their state.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The same folder order on every screen size.
    void setResourceSearchResolution();
};
