/*
 * Keeps one list of room rows, looked up by linear search where the first match wins, so an added
 * room that repeats a built-in name or number is not found by it.
 */
#include "game/activities/Rooms.h"

#include <algorithm>
#include <cstring>

#include "game/app/SceneFactory.h"

namespace rooms {

namespace {
std::vector<const Room*>& registry() {
    // A copy of the built-in list, made on first use, so a `Registration` constructed during
    // static initialisation still finds the built-in rows ahead of its own.
    static std::vector<const Room*> rows = builtIn();
    return rows;
}
} // namespace

const std::vector<const Room*>& all() { return registry(); }

const Room* named(const char* name) {
    if (!name) return nullptr;
    for (const Room* row : registry())
        if (std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

const Room* numbered(int sceneNumber) {
    for (const Room* row : registry())
        if (row->sceneNumber == sceneNumber) return row;
    return nullptr;
}

const Room* completing(int number) {
    // 0 marks a room without an end, so it must not match such a row.
    if (number <= 0) return nullptr;
    for (const Room* row : registry())
        if (row->levelComplete == number) return row;
    return nullptr;
}

tw::Scene* scene(const Room* row) { return row ? row->create(*row) : nullptr; }

tw::Scene* scene(const char* name) { return scene(named(name)); }

Registration::Registration(const Room& row) : row_(row) { registry().push_back(&row_); }

Registration::~Registration() {
    auto& rows = registry();
    // Compares addresses, not names: only this very row goes.
    rows.erase(std::remove(rows.begin(), rows.end(), &row_), rows.end());
}

} // namespace rooms

// The rooms by name, for the screens and tools that name one.
tw::Scene* scenes::spa() { return rooms::scene("spa"); }
tw::Scene* scenes::eating() { return rooms::scene("eating"); }
tw::Scene* scenes::treatment() { return rooms::scene("treatment"); }
tw::Scene* scenes::dressUp() { return rooms::scene("dressUp"); }
