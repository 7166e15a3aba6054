#pragma once
// A whole file as bytes, for tests that compare what the game wrote. Empty when it cannot be read.
#include <fstream>
#include <iterator>
#include <string>

namespace twtest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace twtest
