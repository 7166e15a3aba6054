#include "engine/platform/Application.h"

#include "engine/platform/OpenUrl.h"
#include "engine/platform/SessionRecorder.h"

#include <cstdlib>

#include "engine/base/Trace.h"
#include "engine/storage/UserDefault.h"

namespace tw {

namespace {
Application* g_app = nullptr;
Application::Terminator g_terminator;
} // namespace

Application::Application() { g_app = this; }
Application::~Application() {
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }

bool Application::openURL(const std::string& url) { return UrlOpener::instance().open(url); }

void Application::setTerminator(Terminator t) { g_terminator = std::move(t); }

void Application::terminateProcess(int code) {
    UserDefault::getInstance()->flush();
    SessionRecorder::instance().finish();
    Trace::instance().emit("exit", {{"code", code}});
    Trace::instance().close();
    if (g_terminator) {
        g_terminator(code);
        return;
    }
    std::exit(code);
}

} // namespace tw
