#include "engine/platform/ScreenCapture.h"

#include <memory>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/FramePixels.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/WholeFile.h"

namespace tw {

ScreenCapture::ScreenCapture(Context& ctx) : ctx_(ctx), worker_(ctx.getMainQueue()) {}

void ScreenCapture::capture(Done afterCaptured, const std::string& filename) {
    ctx_.getTrace().emit("capture", {{"file", filename}});
    std::string out = !filename.empty() && filename.front() == '/'
                          ? filename
                          : ctx_.getFileUtils().getWritablePath() + filename;
    Director& director = ctx_.getDirector();
    director.getRenderer()->keepNextFrame();
    director.runAfterNextDraw([this, out, done = std::move(afterCaptured)]() mutable {
        // The pixels are read in the frame that drew them; encoding and writing them take
        // far longer and go to the worker. A renderer without pixels (headless) has no
        // picture, and says so through the worker too, so that the answer comes at the same
        // frame with pixels or without.
        auto frame = std::make_shared<FramePixels>();
        const bool have = ctx_.getDirector().getRenderer()->readLastFrame(*frame);
        worker_.post([frame, have, out, done = std::move(done)]() mutable -> Worker::Answer {
            bool ok = false;
            std::string why;
            if (have) {
                std::string png;
                if (!encodePng(*frame, png)) {
                    why = "cannot encode a picture for " + out;
                } else {
                    const WholeFileResult w = writeWholeFile(out, png);
                    ok = w.ok;
                    why = w.why;
                }
            }
            frame.reset();
            // The game's callback is called, and let go, on the main thread only.
            return [ok, have, why, out, done = std::move(done)] {
                if (have && !ok) tw::log("renderer: %s", why.c_str());
                if (done) done(ok, out);
            };
        });
    });
}

void utils::captureScreen(std::function<void(bool succeeded, const std::string& outputFile)> afterCaptured,
                          const std::string& filename) {
    Context::getCurrent().getScreenCapture().capture(std::move(afterCaptured), filename);
}

} // namespace tw
