#pragma once
#include <functional>
#include <string>

namespace tw::utils {

// Saves the screen as a PNG: right after the next frame has been drawn, so the picture
// shows whatever the caller changed before asking (hidden buttons stay hidden). The file
// goes into the writable directory unless `filename` is absolute, replacing an earlier
// one. The callback runs on the main thread with the full path; succeeded is false when
// nothing could be written (no renderer: a headless logic run).
void captureScreen(std::function<void(bool succeeded, const std::string& outputFile)> afterCaptured,
                   const std::string& filename);

} // namespace tw::utils
