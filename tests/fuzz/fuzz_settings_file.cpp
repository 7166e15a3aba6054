// The settings file: whatever is on disk, the launch reads it without a crash, and what
// the store writes back reads in again to the same bytes. Any string the game stores
// (here: the input itself) comes back byte for byte.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Context.h"
#include "engine/storage/UserDefault.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace tw;

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::setUp();
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(twfuzz::dir())) fs::remove_all(e.path());
    const std::string path = twfuzz::writeInput("settings.json", data, size);
    auto* s = &Context::getCurrent().getUserDefault();
    s->open(path);
    if (!s->flush()) __builtin_trap();
    const std::string first = slurp(path);
    s->open(path);
    if (!s->setAsidePath().empty()) __builtin_trap();  // what we wrote must read back
    if (!s->flush()) __builtin_trap();
    if (slurp(path) != first) __builtin_trap();

    const std::string value(reinterpret_cast<const char*>(data), size);
    s->setStringForKey("fuzz", value);
    if (!s->flush()) __builtin_trap();
    s->open(path);
    if (s->getStringForKey("fuzz", "absent") != value) __builtin_trap();
    s->clearInMemory();
    twfuzz::tidy();
    return 0;
}
