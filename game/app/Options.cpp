/*
 * Turns the argument list into an Options and, in a separate later step, puts the deployment file,
 * the parents' files and the command line together. parseOptions only checks and records;
 * applySettings writes into the current context's services, so the engine, GameServices and the
 * asset root must be in place before it runs. One table, kParentOptions, ties the parents'
 * settings to their option words for parsing, for the help and for a recording's options line. A
 * data folder or asset root left empty by the arguments gets a default at the end of parsing.
 */
#include "game/app/Options.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Context.h"
#include "engine/storage/FileUtils.h"
#include "game/services/DeploymentSettings.h"
#include "game/parents/ParentSettings.h"
#include "game/services/GameServices.h"

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the
// result is /home/u/.local/share/tailwaggers; with neither, it is a folder under the working
// directory.
std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tailwaggers";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tailwaggers";
    return "./tailwaggers-data";
}

std::string defaultAssets() {
    // Next to an installed binary first, then the source tree it was built from.
    std::error_code ec;
    // The link gives the running binary's own path, whatever the working directory. Failure comes
    // back in ec instead of as an exception, so where the link cannot be read the source tree's
    // assets are used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /usr/bin/tailwaggers this tries /usr/bin/assets, then /usr/share/tailwaggers/assets;
        // the first that is a directory wins.
        for (auto p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share/tailwaggers/assets"})
            if (fs::is_directory(p, ec)) return p.string();
    }
    return TW_SOURCE_ASSETS;
}

// The parents' settings the command line takes: one option each, for this run only.
struct ParentOption {
    const char* option;
    tw::ParentKey key;
    // Text for the help only. ParentSettings::check decides what is accepted, so a change to the
    // accepted values has to be repeated here by hand.
    const char* value;
    const char* help;
};
// A row added here is parsed and listed by --help with no further code, in the order of the rows.
const ParentOption kParentOptions[] = {
    {"--music", tw::ParentKey::Music, "on|off", "background music may play"},
    {"--effects", tw::ParentKey::Effects, "on|off", "voices and sound effects"},
    {"--volume", tw::ParentKey::Volume, "0-100", "volume of music and effects"},
    {"--promotion", tw::ParentKey::Promotion, "on|off", "the maker's other games: banner, gift button, interstitials"},
    {"--network", tw::ParentKey::Network, "on|off", "off: nothing at all is fetched"},
    {"--parental-gate", tw::ParentKey::ParentalGate, "on|off", "links, quitting and the parents' corner ask a grown-up first"},
    {"--full-screen", tw::ParentKey::FullScreen, "on|off", "the window starts in full screen"},
    {"--keep-child-in", tw::ParentKey::KeepChildIn, "on|off", "quitting needs the parental gate"},
    {"--play-time-limit", tw::ParentKey::PlayTimeLimit, "0|10|20|30", "minutes of play before the puppies fall asleep"},
    {"--photo-copies", tw::ParentKey::PhotoCopies, "on|off", "each dress-up photo is also copied to the photo folder"},
    {"--pictures-dir", tw::ParentKey::PhotoFolder, "DIR", "the photo folder (copies go to DIR/Tail Waggers/)"},
};

} // namespace

// A relative XDG_CONFIG_HOME is passed over and HOME tried instead. With neither usable the result
// is empty: there is no default file.
std::string defaultUserParentsFile() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && x[0] == '/')
        return std::string(x) + "/tailwaggers/parents.json";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/tailwaggers/parents.json";
    return "";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value so that the loop does not read it as an option. The value's
        // content is not looked at: in "--script --verbose" the script path becomes "--verbose".
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            dst = argv[++i];
            return true;
        };
        // --render-every-frame sets render too, because without a window main asks for a drawing
        // backend only when render is set.
        if (a == "--headless") o.headless = true;
        else if (a == "--render") o.render = true;
        else if (a == "--render-every-frame") o.render = o.renderEveryFrame = true;
        else if (a == "--strict-assets") o.strictAssets = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--as-page") o.asPage = true;
        else if (a == "--script") { if (!value(o.scriptPath)) return false; }
        else if (a == "--trace") { if (!value(o.tracePath)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--drawing") {
            if (!value(o.drawing)) return false;
            // Without the option, drawing stays empty, which makeBackend treats like auto: it
            // leaves the backend's configured default alone.
            if (o.drawing != "auto" && o.drawing != "opengl" && o.drawing != "own") {
                error = "--drawing takes auto, opengl or own, not " + o.drawing;
                return false;
            }
        }
        else if (a == "--assets") { if (!value(o.assetsDir)) return false; }
        else if (a == "--promo-base") { if (!value(o.promoBase)) return false; }
        else if (a == "--privacy-host") { if (!value(o.privacyHost)) return false; }
        else if (a == "--record") { if (!value(o.recordPath)) return false; }
        else if (a == "--parents-file") { if (!value(o.parentsFile)) return false; }
        else if (a == "--system-parents-file") { if (!value(o.systemParentsFile)) return false; }
        else if (a == "--version") o.showVersion = true;
        else if (a == "--max-seconds") {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            o.maxSeconds = std::strtod(v.c_str(), &end);
            // strtod leaves end at the first character it could not use, so "12.5" ends on the
            // terminator and passes, while "12s" stops at the s and is refused.
            if (!end || *end || o.maxSeconds < 0) {
                error = "bad number for --max-seconds: " + v;
                return false;
            }
        } else if (auto* p = std::find_if(std::begin(kParentOptions), std::end(kParentOptions),
                                          [&a](const ParentOption& po) { return a == po.option; });
                   p != std::end(kParentOptions)) {
            std::string v;
            if (!value(v)) return false;
            // Checked here, so that a wrong value stops the game before anything starts.
            tw::ParentSettings::Value parsed;
            std::string why;
            if (!tw::ParentSettings::check(p->key, v, parsed, why)) {
                error = a + " " + why;
                return false;
            }
            if (p->key == tw::ParentKey::PhotoFolder) o.picturesDir = v;
            // The checked text is kept, not the parsed value, since both applySettings and a
            // recording's options line need the words. A repeated option is stored again, in the
            // order given.
            o.parents.emplace_back(p->key, v);
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so an unknown option later on the line is still an error
            // and the help is then not reached.
            o.showHelp = true;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Filled in after the loop, so the environment and the file system are consulted only for what
    // the command line left empty.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.assetsDir.empty()) o.assetsDir = defaultAssets();
    return true;
}

const char* usageText() {
    // Built on the first call and kept for the life of the process, which is what keeps the
    // returned pointer valid.
    static const std::string text = [] {
        std::string t =
            "usage: tailwaggers [OPTION]...\n"
            "  --headless                  no window: play --script without a display\n"
            "  --script FILE               play the session script FILE (see the README)\n"
            "  --trace FILE.jsonl          write what happens, one JSON object a line\n"
            "  --data-dir DIR              the game's own settings, downloads and photo\n"
            "  --assets DIR                the asset root\n"
            "  --render                    headless with pixels, for screenshots\n"
            "  --render-every-frame        headless, rasterise every frame (benchmarks)\n"
            "  --drawing auto|opengl|own   how frames are drawn (auto: the game's own renderer where OpenGL has no GPU)\n"
            "  --max-seconds N             end the session after N seconds of session time\n"
            "  --strict-assets             a missing asset is an error (status 3)\n"
            "  --promo-base URL            the promotion server (instead of deploy.json's)\n"
            "  --privacy-host HOST         the privacy page's host (instead of deploy.json's)\n"
            "  --record FILE               write every input of the session as a script\n"
            "  --parents-file FILE         the user's parents' settings (default $XDG_CONFIG_HOME/tailwaggers/parents.json)\n"
            "  --system-parents-file FILE  the machine's parents' settings (default /etc/tailwaggers/parents.json)\n";
        for (const ParentOption& p : kParentOptions) {
            std::string left = std::string(p.option) + " " + p.value;
            // Pads to the column of the fixed lines above: "--music on|off" is 14 characters and
            // gets 14 spaces. "--play-time-limit 0|10|20|30" is exactly 28 and gets the minimum of
            // one.
            t += "  " + left + std::string(left.size() < 28 ? 28 - left.size() : 1, ' ') + p.help + "\n";
        }
        t += "  --as-page                   play as the browser build does: no exit dialog, the photo offered to a grown-up\n"
             "  --verbose                   the game's diagnostic lines on the terminal too\n"
             "  --help                      this list\n"
             "  --version                   the version\n";
        return t;
    }();
    return text.c_str();
}

// Strict assets with music off gives "--strict-assets --music off". With nothing to report it
// gives "(none)", so the header line is not left blank.
std::string sessionShapingOptions(const Options& opt) {
    std::string out;
    auto add = [&out](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
    if (opt.strictAssets) add("--strict-assets");
    if (opt.asPage) add("--as-page");
    for (auto& [key, v] : opt.parents) {
        if (key == tw::ParentKey::PhotoFolder) continue;  // a path of this machine
        for (const ParentOption& p : kParentOptions)
            if (p.key == key) add(std::string(p.option) + " " + v);
    }
    if (!opt.promoBase.empty()) add("--promo-base " + opt.promoBase);
    if (!opt.privacyHost.empty()) add("--privacy-host " + opt.privacyHost);
    return out.empty() ? "(none)" : out;
}

bool applySettings(const Options& opt, std::string& error) {
    auto& d = GameServices::getCurrent().getDeploymentSettings();
    // The file is looked up through FileUtils, so Launch::openData sets the resource root first.
    // The overrides follow the load so that they have the last word.
    d.load(tw::Context::getCurrent().getFileUtils().fullPathForFilename("deploy.json"));
    if (!opt.promoBase.empty()) d.setPromoBase(opt.promoBase);
    if (!opt.privacyHost.empty()) d.setPrivacyHost(opt.privacyHost);
    auto& parents = GameServices::getCurrent().getParentSettings();
    parents.loadFile(tw::ParentSettings::Layer::System,
                     opt.systemParentsFile.empty() ? kSystemParentsFile : opt.systemParentsFile);
    const std::string user = opt.parentsFile.empty() ? defaultUserParentsFile() : opt.parentsFile;
    parents.loadFile(tw::ParentSettings::Layer::User, user);
    // The same path that was just loaded, whether it came from --parents-file or the default.
    parents.setUserFile(user);
    // Applied after both files. The first refused value ends the loop, with the files and any
    // earlier options already applied; main then exits with the usage text.
    for (auto& [key, v] : opt.parents)
        if (!parents.setFromCommandLine(key, v, error)) return false;
    return true;
}
