/*
 * Builds the services, publishes a raw pointer to each in the context's parts_, and hooks audio
 * and settings into the director's frame callbacks. The unique_ptr members own the services, while
 * parts_ is what users of the context see, so the two must change together. Construction follows
 * dependencies, and destruction first empties the services of their content, then ends the
 * workers, then the rest.
 */
#include "engine/app/Engine.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetworkSwitch.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/TextRasteriser.h"
#include "engine/scene/Director.h"
#include "engine/session/SessionRecorder.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"

namespace tw {

namespace {
// Moves the new service into its owning member and returns the plain pointer for parts_, so both
// are set in one statement.
template <class T>
T* keep(std::unique_ptr<T>& owner, std::unique_ptr<T> made) {
    owner = std::move(made);
    return owner.get();
}
} // namespace

// A service given *this can reach just the parts assigned above it, so moving a line up may hand a
// constructor a context without something it uses.
Engine::Engine() {
    parts_.trace = keep(trace_, std::make_unique<Trace>());
    parts_.mainQueue = keep(mainQueue_, std::make_unique<MainQueue>());
    parts_.random = keep(random_, std::make_unique<Random>());
    parts_.releasePool = keep(releasePool_, std::make_unique<ReleasePool>());
    parts_.assetChecks = keep(assetChecks_, std::make_unique<assets::AssetChecks>());
    parts_.files = keep(files_, std::make_unique<FileUtils>());
    parts_.network = keep(network_, std::make_unique<network::NetworkSwitch>());
    parts_.text = keep(text_, TextRasteriser::estimating());
    parts_.textures = keep(textures_, std::make_unique<TextureCache>(*files_));
    parts_.settings = keep(settings_, std::make_unique<UserDefault>(*this));
    parts_.audio = keep(audio_, std::make_unique<AudioEngine>(*this));
    parts_.urls = keep(urls_, std::make_unique<UrlOpener>(*trace_));
    parts_.host = keep(host_, std::make_unique<HostBridge>(*trace_));
    parts_.http = keep(http_, std::make_unique<network::HttpClient>(*this));
    parts_.actions = keep(actions_, std::make_unique<ActionManager>());
    // The same manager is published twice, as its concrete type and through the NodeActions
    // interface.
    parts_.nodeActions = actions_.get();
    parts_.director = keep(director_, std::make_unique<Director>(*this));
    // The router belongs to the director and lives as long as it does.
    parts_.input = &director_->getInputRouter();
    parts_.capture = keep(capture_, std::make_unique<ScreenCapture>(*this));
    parts_.recorder = keep(recorder_, std::make_unique<SessionRecorder>(*this));

    // The hooks capture plain pointers to the services, not owners, so they are usable just while
    // those services live.
    director_->onFrameStart = [audio = audio_.get()](float dt) { audio->update(dt); };
    director_->onFrameEnd = [settings = settings_.get()] { settings->saveIfDue(); };
    director_->onStop = [settings = settings_.get()] { settings->saveNow(); };
}

Engine::~Engine() {
    // What the application kept may hold nodes, downloads and workers of its own.
    app_.reset();
    recorder_.reset();
    // The scenes let go of their content while the textures, actions and audio still exist; the
    // texture cache is emptied after that.
    director_->reset();
    textures_->removeAllTextures();
    releasePool_->drain();
    // The threads end before anything they answer to: their answers still queued go with
    // the queue, unrun.
    capture_.reset();
    http_.reset();
    settings_.reset();
    mainQueue_->clear();
    // Drained again because ending the workers and dropping queued answers may have released more
    // objects into the pool.
    releasePool_->drain();
    director_.reset();
    actions_.reset();
    host_.reset();
    urls_.reset();
    audio_.reset();
    textures_.reset();
    text_.reset();
    releasePool_->drain();
    // The services not reset above, from network_ back to trace_, are destroyed after this body in
    // reverse order of declaration, with no pointer to them left in parts_.
    parts_ = Parts{};
}

void Engine::setTextRasteriser(std::unique_ptr<TextRasteriser> rasteriser) {
    // Null brings back the estimating rasteriser, so text_ is not left empty. The assignment
    // destroys the old one, hence parts_.text is renewed right after.
    text_ = rasteriser ? std::move(rasteriser) : TextRasteriser::estimating();
    parts_.text = text_.get();
}

} // namespace tw
