#include "engine/platform/Application.h"

#include "engine/platform/OpenUrl.h"

namespace tw {

namespace {
Application* g_app = nullptr;
}

Application::Application() { g_app = this; }
Application::~Application() {
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }

bool Application::openURL(const std::string& url) { return UrlOpener::instance().open(url); }

} // namespace tw
