#pragma once
#include <functional>
#include <memory>

namespace tw {

class ActionManager;
class AudioEngine;
class Director;
class FileUtils;
class HostBridge;
class InputRouter;
class MainQueue;
class NodeActions;
class Random;
class ReleasePool;
class ScreenCapture;
class SessionRecorder;
class TextRasteriser;
class TextureCache;
class Trace;
class UrlOpener;
class UserDefault;
namespace assets {
struct AssetChecks;
}
namespace network {
class HttpClient;
class NetworkSwitch;
} // namespace network

// What an application keeps beside the engine's services (the game's own: its promotion
// client, its settings, its clocks), reached through the context as the engine's are. The
// context ends it before any service of its own.
class AppServices {
public:
    virtual ~AppServices() = default;
};

// The engine context: every service of one running engine, for the code that runs in it.
//
// An Engine (engine/app/Engine.h) makes the services, in order, hands each the context,
// and ends them in reverse; while it lives it is the current context. The application
// makes one at start and hands it down (its backend, its script session); a test makes a
// fresh one for each case, so nothing one case did is seen by the next.
//
// How code reaches it: a service is handed the context when it is made and keeps it; code
// that is handed a context uses that one. getCurrent() is for code that has no owner to
// ask: the release pool behind every factory, the nodes and actions that factories make,
// and the game's scenes. All of it runs on the main thread.
class Context {
public:
    // The context made last that still lives. Asking with none alive is a mistake
    // (reported, see engine/base/Misuse.h), which ends the process.
    static Context& getCurrent();

    ActionManager& getActionManager() const { return *parts_.actions; }
    AudioEngine& getAudioEngine() const { return *parts_.audio; }
    Director& getDirector() const { return *parts_.director; }
    FileUtils& getFileUtils() const { return *parts_.files; }
    HostBridge& getHostBridge() const { return *parts_.host; }
    network::HttpClient& getHttpClient() const { return *parts_.http; }
    InputRouter& getInputRouter() const { return *parts_.input; }
    MainQueue& getMainQueue() const { return *parts_.mainQueue; }
    network::NetworkSwitch& getNetworkSwitch() const { return *parts_.network; }
    // The action manager as the scene graph sees it (engine/scene/NodeActions.h).
    NodeActions& getNodeActions() const { return *parts_.nodeActions; }
    Random& getRandom() const { return *parts_.random; }
    ReleasePool& getReleasePool() const { return *parts_.releasePool; }
    ScreenCapture& getScreenCapture() const { return *parts_.capture; }
    SessionRecorder& getSessionRecorder() const { return *parts_.recorder; }
    TextureCache& getTextureCache() const { return *parts_.textures; }
    Trace& getTrace() const { return *parts_.trace; }
    UrlOpener& getUrlOpener() const { return *parts_.urls; }
    UserDefault& getUserDefault() const { return *parts_.settings; }
    assets::AssetChecks& getAssetChecks() const { return *parts_.assetChecks; }
    // Measures and draws text for the views. A drawing backend installs its own; null puts
    // back the estimating one the context starts with (engine/render/TextRasteriser.h).
    TextRasteriser& getTextRasteriser() const { return *parts_.text; }
    virtual void setTextRasteriser(std::unique_ptr<TextRasteriser> rasteriser) = 0;

    // The application's own services, owned by the context; null until it sets them.
    AppServices* getAppServices() const { return app_.get(); }
    void setAppServices(std::unique_ptr<AppServices> services) { app_ = std::move(services); }

    // The last step of Application::terminateProcess; empty: std::exit. Tests keep
    // themselves alive through it, a page stops its loop.
    using Terminator = std::function<void(int code)>;
    void setTerminator(Terminator t) { terminator_ = std::move(t); }
    const Terminator& getTerminator() const { return terminator_; }

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

protected:
    // Becomes the current context; the one current before comes back when this one ends.
    Context();
    virtual ~Context();

    struct Parts {
        ActionManager* actions = nullptr;
        AudioEngine* audio = nullptr;
        Director* director = nullptr;
        FileUtils* files = nullptr;
        HostBridge* host = nullptr;
        network::HttpClient* http = nullptr;
        InputRouter* input = nullptr;
        MainQueue* mainQueue = nullptr;
        network::NetworkSwitch* network = nullptr;
        NodeActions* nodeActions = nullptr;
        Random* random = nullptr;
        ReleasePool* releasePool = nullptr;
        ScreenCapture* capture = nullptr;
        SessionRecorder* recorder = nullptr;
        TextureCache* textures = nullptr;
        Trace* trace = nullptr;
        UrlOpener* urls = nullptr;
        UserDefault* settings = nullptr;
        assets::AssetChecks* assetChecks = nullptr;
        TextRasteriser* text = nullptr;
    };
    Parts parts_;
    std::unique_ptr<AppServices> app_;

private:
    Context* previous_ = nullptr;
    Terminator terminator_;
};

} // namespace tw
