// The main queue: work runs in the order posted, except that answers numbered by what they
// answer run by that number among the places they hold, so the order in which worker
// threads happened to finish never shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/MainQueue.h"

using tw::MainQueue;

namespace {

TEST(MainQueue, NumberedWorkRunsByNumberInThePlacesItHeld) {
    MainQueue q;
    std::string ran;
    auto note = [&ran](char c) { return [&ran, c] { ran += c; }; };
    q.post(note('a'));
    q.post(note('3'), 3);
    q.post(note('b'));
    q.post(note('1'), 1);
    q.post(note('2'), 2);
    q.post(note('c'));
    q.drain();
    EXPECT_EQ(ran, "a1b23c");

    // Each drain orders only its own batch.
    ran.clear();
    q.post(note('9'), 9);
    q.drain();
    q.post(note('4'), 4);
    q.drain();
    EXPECT_EQ(ran, "94");
}

} // namespace
