#include "engine/platform/ScreenCapture.h"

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
    Director::getInstance()->getRenderer()->keepNextFrame();
    // A renderer that fails logs why; one without pixels (headless) simply has no picture.
    Director::getInstance()->runAfterNextDraw([out, done = std::move(afterCaptured)] {
        bool ok = Director::getInstance()->getRenderer()->saveScreenshot(out);
        if (done) done(ok, out);
    });
}

} // namespace tw::utils
