#pragma once
#include <functional>
#include <string>

namespace tw {

// The application object: the engine calls these when the app has launched and when
// it goes to and comes back from the background.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Opens a web or store link through the platform (see OpenUrl.h for what is let
    // through). Returns false when the link was dropped.
    bool openURL(const std::string& url);

    // Ends the process now with `code`, after flushing the settings store and writing
    // the trace's exit event. Tests replace the final step so that they survive it.
    static void terminateProcess(int code);
    using Terminator = std::function<void(int code)>;
    static void setTerminator(Terminator t);
};

} // namespace tw
