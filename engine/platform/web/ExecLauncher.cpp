// A browser page starts no programs: its links open in a new tab (web/Page.cpp).
#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"

namespace tw {

bool UrlOpener::execLauncher(const std::string& program, const std::string&) {
    tw::log("open-url: a page cannot start %s", program.c_str());
    return false;
}

} // namespace tw
