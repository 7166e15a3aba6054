#pragma once
#include <memory>

#include "engine/base/Context.h"

namespace tw {

// The engine: makes every service of the context, in the order they need each other, and
// hands each the context; while it lives it is the current context (Context::getCurrent).
//
// It wires the frame loop to the services it does not know: the music's duck steps at each
// frame's start, the settings store hands what changed to its writer at each frame's end
// (UserDefault::saveIfDue) and at once when the loop stops (saveNow, the background).
//
// Ending it ends the application's services first, then the scenes, the nodes and the
// textures, then the workers and the HTTP client (joined; answers still queued are dropped
// with the main queue), then the services in reverse. Settings not flushed stay unwritten:
// Application::terminateProcess flushes at the end of the game.
class Engine : public Context {
public:
    Engine();
    ~Engine() override;

    void setTextRasteriser(std::unique_ptr<TextRasteriser> rasteriser) override;

private:
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<MainQueue> mainQueue_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<ReleasePool> releasePool_;
    std::unique_ptr<assets::AssetChecks> assetChecks_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<network::NetworkSwitch> network_;
    std::unique_ptr<TextRasteriser> text_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<UserDefault> settings_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<HostBridge> host_;
    std::unique_ptr<network::HttpClient> http_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<ScreenCapture> capture_;
    std::unique_ptr<SessionRecorder> recorder_;
};

} // namespace tw
