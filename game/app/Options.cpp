#include "game/app/Options.h"

#include <cstdlib>
#include <filesystem>

#include "engine/storage/FileUtils.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/ParentalGate.h"

namespace fs = std::filesystem;

namespace {

std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tailwaggers";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tailwaggers";
    return "./tailwaggers-data";
}

std::string defaultAssets() {
    // Next to an installed binary first, then the source tree it was built from.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share/tailwaggers/assets"})
            if (fs::is_directory(p, ec)) return p.string();
    }
    return TW_SOURCE_ASSETS;
}

} // namespace

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            dst = argv[++i];
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--render") o.render = true;
        else if (a == "--render-every-frame") o.render = o.renderEveryFrame = true;
        else if (a == "--strict-assets") o.strictAssets = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--as-page") o.asPage = true;
        else if (a == "--script") { if (!value(o.scriptPath)) return false; }
        else if (a == "--trace") { if (!value(o.tracePath)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--assets") { if (!value(o.assetsDir)) return false; }
        else if (a == "--promo-base") { if (!value(o.promoBase)) return false; }
        else if (a == "--privacy-host") { if (!value(o.privacyHost)) return false; }
        else if (a == "--pictures-dir") { if (!value(o.picturesDir)) return false; }
        else if (a == "--record") { if (!value(o.recordPath)) return false; }
        else if (a == "--parental-gate") {
            if (!value(o.parentalGate)) return false;
            if (o.parentalGate != "on" && o.parentalGate != "off") {
                error = "--parental-gate takes on or off, not " + o.parentalGate;
                return false;
            }
        }
        else if (a == "--version") o.showVersion = true;
        else if (a == "--max-seconds") {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            o.maxSeconds = std::strtod(v.c_str(), &end);
            if (!end || *end || o.maxSeconds < 0) {
                error = "bad number for --max-seconds: " + v;
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.assetsDir.empty()) o.assetsDir = defaultAssets();
    return true;
}

const char* usageText() {
    return "usage: tailwaggers [--headless] [--script FILE] [--trace FILE.jsonl] [--data-dir DIR]\n"
           "                   [--assets DIR] [--render] [--render-every-frame] [--max-seconds N]\n"
           "                   [--strict-assets]\n"
           "                   [--promo-base URL] [--privacy-host HOST] [--parental-gate on|off]\n"
           "                   [--record FILE] [--pictures-dir DIR] [--as-page]\n"
           "                   [--verbose] [--help] [--version]\n"
           "  --verbose  the game's diagnostic lines on the terminal too (they always go to the trace)\n"
           "  --as-page  play as the browser build does: no exit dialog, the photo offered to a grown-up\n";
}

std::string sessionShapingOptions(const Options& opt) {
    std::string out;
    auto add = [&out](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
    if (opt.strictAssets) add("--strict-assets");
    if (opt.asPage) add("--as-page");
    if (!opt.parentalGate.empty()) add("--parental-gate " + opt.parentalGate);
    if (!opt.promoBase.empty()) add("--promo-base " + opt.promoBase);
    if (!opt.privacyHost.empty()) add("--privacy-host " + opt.privacyHost);
    return out.empty() ? "(none)" : out;
}

void applyDeployment(const Options& opt) {
    auto& d = tw::DeploymentSettings::instance();
    d.load(tw::FileUtils::getInstance()->fullPathForFilename("deploy.json"));
    if (!opt.promoBase.empty()) d.setPromoBase(opt.promoBase);
    if (!opt.privacyHost.empty()) d.setPrivacyHost(opt.privacyHost);
    if (!opt.parentalGate.empty()) d.setParentalGate(opt.parentalGate == "on");
    ParentalGate::install(d.parentalGate());
}
