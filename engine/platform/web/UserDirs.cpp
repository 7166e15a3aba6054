// A browser page has no home folder and runs no programs; its photos stay in the page's
// own storage (web/Page.cpp offers them to the parent).
#include "engine/platform/UserDirs.h"

namespace tw {

std::string firstLineOf(const char*, const char*, int) { return ""; }

std::string userPicturesFolder() { return ""; }

} // namespace tw
