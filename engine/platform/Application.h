#pragma once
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
};

} // namespace tw
