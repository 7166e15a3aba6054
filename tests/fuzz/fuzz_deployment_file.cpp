// The deployment file: any content keeps the addresses well-formed strings.
#include <memory>

#include "engine/base/Context.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::setUp();
    // The game's services on the harness's engine, once.
    static const bool withServices = [] {
        auto& ctx = Context::getCurrent();
        ctx.setAppServices(std::make_unique<GameServices>(ctx));
        return true;
    }();
    (void)withServices;
    const std::string path = twfuzz::writeInput("deploy.json", data, size);
    auto& d = GameServices::getCurrent().getDeploymentSettings();
    d.reset();
    d.load(path);
    if (d.privacyPageUrl().find("/privacy-mobile.html") == std::string::npos) __builtin_trap();
    if (!d.promoBase().empty() && d.promoBase().back() == '/') __builtin_trap();
    return 0;
}
