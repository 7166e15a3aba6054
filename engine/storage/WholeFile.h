#pragma once
#include <string>

namespace tw {

// Writes a file the way the settings are written, so that nobody ever finds half of it: the
// bytes go to a new file of a unique name in the same folder (created exclusively, so a
// link, a FIFO or another program's file at any name is never opened, and nothing blocks),
// are synced, and the file is renamed into place and the folder synced. A short write (a
// full disk, the file-size limit) is a failure: logged by the caller from `why`, the
// temporary file removed, whatever was at `path` kept.
//
// With `replace` false an existing file at `path` is never replaced: the call fails with
// `exists` set, and the caller may pick another name.
struct WholeFileResult {
    bool ok = false;
    bool exists = false;  // replace was false and `path` was taken
    std::string why;
};
WholeFileResult writeWholeFile(const std::string& path, const std::string& bytes, bool replace = true);

} // namespace tw
