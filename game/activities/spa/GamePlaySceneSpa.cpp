/*
 * Creates the spa scene and, during set-up, fills its public node pointers by asking the step
 * machine for each path. The pointers are only borrowed from the scene tree, and nothing here
 * moves or changes the nodes.
 */
#include "game/activities/spa/GamePlaySceneSpa.h"

#include "engine/particles/ParticleSystem.h"

using namespace tw;

Scene* GamePlaySceneSpa::createScene(const rooms::Room& row) { return makeScene<GamePlaySceneSpa>(row); }

GamePlaySceneSpa::GamePlaySceneSpa(const rooms::Room& entry) : ActivityScene(entry) {}

GamePlaySceneSpa::~GamePlaySceneSpa() = default;

// The nodes the spa's fields name, as the table found them.
void GamePlaySceneSpa::setUpActivity() {
    // The order is the index order of the array in the header, and the list needs at least as many
    // names as the array has places, since the loop runs to the array's size.
    const char* shelves[] = {"shampo", "shower", "towel", "brush", "brush1", "droper"};
    for (size_t i = 0; i < shelf.size(); ++i) shelf[i] = machine.node(shelves[i]);
    const char* copies[] = {"shampo1", "shower1", "towel1"};
    for (size_t i = 0; i < inHand.size(); ++i) inHand[i] = machine.node(copies[i]);
    bodyTarget = machine.node("dummy");
    teethTarget = machine.node("teethDummy");
    earTarget = machine.node("droper1");
    stepBar = machine.node("bar");
    progressInner = machine.node("bar/inner");
    faceSoap = machine.node("dog/centreBone2/faceBone2/faceSoap");
    faceDrop = machine.node("dog/centreBone2/faceBone2/faceDrop");
    // The cast gives null for a node that is not a ParticleSystemQuad.
    auto emitter = [this](const char* path) { return dynamic_cast<ParticleSystemQuad*>(machine.node(path)); };
    dropPart = emitter("shampo1/dropPart");
    showerParticles = emitter("shower1/showerParticles");
    bubble = emitter("bubble");
    toothPart = emitter("toothPart");
}
