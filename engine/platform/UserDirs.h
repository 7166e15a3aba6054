#pragma once
#include <string>

namespace tw {

// The user's pictures folder: what `xdg-user-dir PICTURES` answers (the program is run
// directly, never through a shell, and given two seconds), else $HOME/Pictures. An answer
// that is just the home folder means the user has none set, so ~/Pictures it is too.
// Empty when there is no home folder at all.
std::string userPicturesFolder();

// Runs {program, arg} directly and returns what it printed (its first line), or nothing
// when it could not be run, failed, or took longer than `timeoutMs`.
std::string firstLineOf(const char* program, const char* arg, int timeoutMs);

} // namespace tw
