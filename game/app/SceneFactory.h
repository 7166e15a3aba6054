#pragma once

namespace tw {
class Scene;
}

// Every screen's scene factory in one place, so screens can lead to each other without
// knowing each other's headers. The rooms are made from their rows in the registry
// (game/activities/Rooms.h); the four named here are shorthands for rooms::scene(name).
namespace scenes {
tw::Scene* mainMenu();
tw::Scene* selection();
tw::Scene* spa();
tw::Scene* eating();
tw::Scene* treatment();
tw::Scene* dressUp();
tw::Scene* parentsCorner();
tw::Scene* sleep();
} // namespace scenes
