// The engine's folders include each other without a cycle: each folder builds on the ones
// below it (base at the bottom, app at the top), and the same holds for its headers one by
// one. A cycle is named with one include of each of its steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// An include of one file of `root`'s tree by another, both as paths from the tree's parent.
struct Include {
    std::string from, to;
};

std::vector<Include> includesBelow(const fs::path& root) {
    const std::string name = root.filename().string();
    const std::regex line("^\\s*#\\s*include\\s*\"(" + name + "/[^\"]+)\"");
    std::vector<Include> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string from = fs::relative(e.path(), root.parent_path()).generic_string();
        std::ifstream in(e.path());
        std::smatch m;
        for (std::string text; std::getline(in, text);)
            if (std::regex_search(text, m, line)) out.push_back({from, m[1]});
    }
    return out;
}

// "engine/scene/Node.h" -> "engine/scene": a folder with its sub-folders (platform/sdl/
// is platform's).
std::string folderOf(const std::string& path) {
    const size_t first = path.find('/');
    return path.substr(0, path.find('/', first + 1));
}

// The first cycle of the graph whose edges `key` makes of the includes, as "a -> b -> a"
// with the include behind each step; empty without one.
std::string firstCycle(const std::vector<Include>& includes, const std::function<std::string(const std::string&)>& key) {
    std::map<std::string, std::map<std::string, Include>> edges;  // the first include of each edge
    for (const Include& i : includes) {
        const std::string a = key(i.from), b = key(i.to);
        if (a != b) edges[a].emplace(b, i);
    }
    std::map<std::string, int> state;  // 1: on the path, 2: done
    std::vector<std::string> path;
    std::string found;
    std::function<bool(const std::string&)> visit = [&](const std::string& n) {
        state[n] = 1;
        path.push_back(n);
        for (const auto& [next, why] : edges[n]) {
            if (state[next] == 1) {
                auto at = std::find(path.begin(), path.end(), next);
                std::vector<std::string> cycle(at, path.end());
                cycle.push_back(next);
                for (size_t k = 0; k < cycle.size(); ++k) found += (k ? " -> " : "") + cycle[k];
                for (size_t k = 0; k + 1 < cycle.size(); ++k) {
                    const Include& i = edges[cycle[k]].at(cycle[k + 1]);
                    found += "\n  " + i.from + " includes " + i.to;
                }
                return true;
            }
            if (state[next] == 0 && visit(next)) return true;
        }
        path.pop_back();
        state[n] = 2;
        return false;
    };
    for (const auto& [n, _] : edges)
        if (state[n] == 0 && visit(n)) break;
    return found;
}

std::string folderCycle(const fs::path& root) { return firstCycle(includesBelow(root), folderOf); }
// Only headers are ever included, so a cycle of files runs through headers alone.
std::string headerCycle(const fs::path& root) {
    return firstCycle(includesBelow(root), [](const std::string& p) { return p; });
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(IncludeCycles, NoneInsideTheEngine) {
    const fs::path engine = fs::path(TW_TEST_DIR).parent_path() / "engine";
    ASSERT_FALSE(includesBelow(engine).empty()) << "no includes read below " << engine;
    EXPECT_EQ(folderCycle(engine), "");
    EXPECT_EQ(headerCycle(engine), "");
}

// The check itself, on a small tree of its own: a cycle is found and named, through .cpp
// files and sub-folders too, and a tree that only builds upwards passes.
TEST(IncludeCycles, ACycleIsFoundAndNamedStepByStep) {
    twtest::TempDir dir;
    const fs::path root = fs::path(dir.path()) / "engine";
    write(root / "base/Log.h", "#pragma once\n");
    write(root / "scene/Node.h", "#pragma once\n#include \"engine/base/Log.h\"\n");
    write(root / "input/Touch.h", "#pragma once\n#include <vector>\n#include \"engine/base/Log.h\"\n");
    EXPECT_EQ(folderCycle(root), "");
    EXPECT_EQ(headerCycle(root), "");

    write(root / "input/sdl/Pump.cpp", "#include \"engine/scene/Node.h\"\n");
    write(root / "scene/Node.cpp", "#include \"engine/scene/Node.h\"\n  #  include \"engine/input/Touch.h\"\n");
    EXPECT_EQ(folderCycle(root),
              "engine/input -> engine/scene -> engine/input\n"
              "  engine/input/sdl/Pump.cpp includes engine/scene/Node.h\n"
              "  engine/scene/Node.cpp includes engine/input/Touch.h");
    EXPECT_EQ(headerCycle(root), "") << "no header includes another that includes it";

    write(root / "base/Log.h", "#pragma once\n#include \"engine/base/Format.h\"\n");
    write(root / "base/Format.h", "#pragma once\n#include \"engine/base/Log.h\"\n");
    EXPECT_EQ(headerCycle(root),
              "engine/base/Format.h -> engine/base/Log.h -> engine/base/Format.h\n"
              "  engine/base/Format.h includes engine/base/Log.h\n"
              "  engine/base/Log.h includes engine/base/Format.h");
}

} // namespace
