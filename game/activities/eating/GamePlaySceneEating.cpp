/*
 * Creates the kitchen scene from its room row, adding no behaviour of its own to ActivityScene.
 */
#include "game/activities/eating/GamePlaySceneEating.h"

using namespace tw;

Scene* GamePlaySceneEating::createScene(const rooms::Room& row) { return makeScene<GamePlaySceneEating>(row); }

GamePlaySceneEating::GamePlaySceneEating(const rooms::Room& entry) : ActivityScene(entry) {}

GamePlaySceneEating::~GamePlaySceneEating() = default;
