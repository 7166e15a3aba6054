#pragma once
// What every fuzz harness shares: a quiet engine outside strict mode (faults are logged
// and the loaders carry on, the paths where a crash would hide), and a private folder
// for the files a loader must read from disk.
#include <cstddef>
#include <cstdint>
#include <string>

namespace twfuzz {

// Once per process: makes the engine, silences the log, turns strict mode off, makes the
// folder.
void setUp();
// The folder, ending with '/'.
const std::string& dir();
// Writes the input to dir() + name and returns the full path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);
// After each input: forgets reported problems and frees what the input made.
void tidy();

} // namespace twfuzz
