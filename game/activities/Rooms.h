#pragma once
// The registry of rooms: one row per activity, from which the scene factory, the
// selection, the level-complete popup and the activity frame all read. A new room is one
// row here (ActivityTable.cpp), its step table and its art.
#include <vector>

#include "engine/base/Geometry.h"

namespace tw {
class Scene;
}
struct ActivityConfig;
namespace steps {
struct RoomTable;
}

namespace rooms {

// The room's button in the selection: a node of "selection.csb", or, for a room the
// selection's art does not draw yet, a picture the selection puts there itself.
struct SelectionButton {
    const char* node;                // the node's name in the selection
    const char* picture = nullptr;   // null: "selection.csb" draws it
    tw::Vec2 at{};                   // where the picture goes
};

struct Room {
    const char* name;                // "spa", also how scripts and the rows name it
    int sceneNumber;                 // 1 spa, 2 eating, 3 treatment, 4 dress-up
    tw::Scene* (*create)(const Room& row);   // a new scene of the room, made from this row
    const ActivityConfig* config;    // what the frame does differently in this room
    const steps::RoomTable* table;   // the room as data: set-up, steps, rounds
    const char* next;                // the room the next buttons lead to
    SelectionButton button;
    int levelComplete;               // the number the popup opens with; 0: the room has no end
};

// Every room, the built-in ones in their order, then those added.
const std::vector<const Room*>& all();
const Room* named(const char* name);
const Room* numbered(int sceneNumber);
// The room whose end opens the popup with `number`.
const Room* completing(int number);
// A new scene of the room, or null when there is no such room.
tw::Scene* scene(const char* name);
tw::Scene* scene(const Room* row);

// A room added while it lives (the row needs static storage).
class Registration {
public:
    explicit Registration(const Room& row);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    const Room& row_;
};

// The built-in rows (ActivityTable.cpp).
const std::vector<const Room*>& builtIn();

} // namespace rooms
