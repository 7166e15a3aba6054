// A browser page has no home folder and runs no programs; its photos stay in the page's
// own storage (web/Page.cpp offers them to the parent).
#include "engine/platform/UserDirs.h"

namespace tw {

std::string firstLineOf(const char*, const char*, int) { return ""; }

// The page's IndexedDB-backed data folder (mounted at /data by web/main.cpp), so the album
// outlives the visit.
std::string userPicturesFolder() { return "/data/Pictures"; }

} // namespace tw
