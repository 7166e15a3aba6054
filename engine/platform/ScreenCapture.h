#pragma once
#include <functional>
#include <string>

#include "engine/base/Worker.h"

namespace tw {

class Context;

// Saves the screen as a PNG: the next frame is read back right after it has been drawn, so
// the picture shows whatever the caller changed before asking (hidden buttons stay hidden);
// it is encoded and written on the capture's worker (engine/base/Worker.h), off the frame,
// whole or not at all (engine/storage/WholeFile.h), one picture after another, so a later
// one always lands last. The file goes into the writable directory unless `filename` is
// absolute, replacing an earlier one. The callback runs on the main thread with the full
// path, in a later frame (in a scripted session, the frame after the one drawn); succeeded
// is false when nothing could be written (no renderer: a headless logic run; a failed
// write, logged).
class ScreenCapture {
public:
    // Draws through the context's Director, writes below its writable directory.
    explicit ScreenCapture(Context& ctx);

    using Done = std::function<void(bool succeeded, const std::string& outputFile)>;
    void capture(Done afterCaptured, const std::string& filename);

private:
    Context& ctx_;
    Worker worker_;
};

namespace utils {
// The current context's capture of the screen (ScreenCapture::capture).
void captureScreen(std::function<void(bool succeeded, const std::string& outputFile)> afterCaptured,
                   const std::string& filename);
} // namespace utils

} // namespace tw
