#pragma once
// The app the engine drives. Constructing one registers it as the running application;
// the platform layer calls the hooks.
namespace stage {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Before the drawing surface is made.
    virtual void initSurfaceAttributes() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace stage
