#pragma once

namespace tw {

// The application object: the engine calls these when the app has launched and when
// it goes to and comes back from the background.
class Application {
public:
    virtual ~Application() = default;

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Ends the process now with `code`, after flushing the current context's settings
    // store, finishing its recording and writing its trace's exit event. The context's
    // terminator (Context::setTerminator) takes the last step when it has one.
    static void terminateProcess(int code);
};

} // namespace tw
