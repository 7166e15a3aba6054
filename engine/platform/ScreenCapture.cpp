#include "engine/platform/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace tw::utils {

void captureScreen(std::function<void(bool succeeded, const std::string& outputFile)> afterCaptured,
                   const std::string& filename) {
    Trace::instance().emit("capture", {{"file", filename}});
    std::string out = !filename.empty() && filename.front() == '/'
                          ? filename
                          : FileUtils::getInstance()->getWritablePath() + filename;
    if (Renderer* r = Director::getInstance()->getRenderer()) r->keepNextFrame();
    Director::getInstance()->runAfterNextDraw([out, done = std::move(afterCaptured)] {
        Renderer* r = Director::getInstance()->getRenderer();
        bool ok = r && r->saveScreenshot(out);
        if (r && !ok) tw::log("capture: cannot write %s", out.c_str());
        if (done) done(ok, out);
    });
}

} // namespace tw::utils
