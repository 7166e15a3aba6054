#include "tests/fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/app/Engine.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/storage/FileUtils.h"

namespace twfuzz {

namespace {
std::string g_dir;
}

void setUp() {
    if (!g_dir.empty()) return;
    // One engine for the whole run, current while the harness lives; it stays to the end
    // of the process, as the game's does.
    static tw::Engine engine;
    std::string tmpl = (std::filesystem::temp_directory_path() / "tw-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    g_dir = tmpl + "/";
    tw::setLogToStderr(false);
    tw::setLogSink([](const std::string&) {});
    tw::assets::setStrict(false);
    // Millions of inputs: no trace kept in memory.
    tw::Context::getCurrent().getTrace().setKeepInMemory(false);
    auto* files = &tw::Context::getCurrent().getFileUtils();
    files->setDefaultResourceRootPath(g_dir);
    files->setSearchPaths({});
    files->setWritablePath(g_dir);
    // The folder goes when the run ends, however many inputs it saw.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
}

const std::string& dir() { return g_dir; }

std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = g_dir + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void tidy() {
    // Each input is a new problem to report, not one logged already.
    tw::Context::getCurrent().getAssetChecks().reported.clear();
    tw::Context::getCurrent().getReleasePool().drain();
}

} // namespace twfuzz
