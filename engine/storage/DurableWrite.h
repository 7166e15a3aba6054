#pragma once
#include <string>

namespace tw {

// Replaces the file at `path` with `data` so that a crash or a power cut leaves either
// the old file or the new one, never a broken or empty one: the data goes to a temporary
// file beside it, is synced, the file being replaced becomes `backupPath` (a hard link,
// when a backup is wanted and there is a regular file to keep), the temporary file is
// renamed over `path` and the folder is synced so that the renames reach the disk too.
// On failure `error` says what went wrong and the old file is left as it was.
bool writeFileDurably(const std::string& path, const std::string& data, const std::string& backupPath,
                      std::string& error);

} // namespace tw
