#include "game/activities/spa/GamePlaySceneSpa.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/app/SceneFactory.h"
#include "game/services/NodeOps.h"

using namespace tw;
using namespace spa;

namespace {
constexpr int kDropperSlot = 5;

using nodeops::meets;

void stop(ParticleSystemQuad* emitter) {
    if (emitter) emitter->stopSystem();
}
} // namespace

tw::Scene* scenes::spa() { return GamePlaySceneSpa::createScene(); }

Scene* GamePlaySceneSpa::createScene() {
    Scene* scene = Scene::createWithPhysics();
    return wrap(create(scene->getPhysicsWorld()), scene);
}

GamePlaySceneSpa* GamePlaySceneSpa::create(PhysicsWorld* world) { return createAndInit<GamePlaySceneSpa>(world); }

GamePlaySceneSpa::GamePlaySceneSpa()
    : ActivityScene(activities::kSpa), machine_(*this, guidedSteps(), kExpressionFolder) {}

GamePlaySceneSpa::~GamePlaySceneSpa() = default;

bool GamePlaySceneSpa::init(PhysicsWorld* world) { return initWithWorld(world); }

// --- set-up ---

void GamePlaySceneSpa::setUpActivity() {
    // The counter's six tools, each by the step it belongs to.
    for (const RubTool& tool : rubTools()) {
        const auto slot = static_cast<size_t>(tool.slot);
        shelf[slot] = findChild(sceneNode, tool.shelf);
        if (!tool.inHand) continue;
        Node*& copy = inHand.at(slot);  // only the first three tools have a copy
        copy = findChild(sceneNode, tool.inHand);
        if (copy) copy->setVisible(false);
    }
    for (const steps::Step& step : guidedSteps()) shelf[static_cast<size_t>(step.slot)] = findChild(sceneNode, step.touched);
    bodyTarget = findChild(sceneNode, "dummy");
    teethTarget = findChild(sceneNode, "teethDummy");
    earTarget = findChild(sceneNode, "droper1");
    stepBar = findChild(sceneNode, "bar");
    if (stepBar) {
        progressInner = findChild(stepBar, "inner");
        stepBar->setVisible(false);
        stepBar->setLocalZOrder(1);
    }
    if (dog) {
        faceSoap = findPath(dog, "centreBone2/faceBone2/faceSoap");
        faceDrop = findPath(dog, "centreBone2/faceBone2/faceDrop");
    }
    for (Node* n : {faceSoap, faceDrop})
        if (n) n->setOpacity(0);
    dropPart = inHand[0] ? findChild<ParticleSystemQuad>(inHand[0], "dropPart") : nullptr;
    showerParticles = inHand[1] ? findChild<ParticleSystemQuad>(inHand[1], "showerParticles") : nullptr;
    bubble = findChild<ParticleSystemQuad>(sceneNode, "bubble");
    toothPart = findChild<ParticleSystemQuad>(sceneNode, "toothPart");
    for (ParticleSystemQuad* e : {dropPart, showerParticles, bubble, toothPart}) stop(e);

    auto emitterNamed = [this](const char* name) -> ParticleSystemQuad* {
        for (ParticleSystemQuad* e : {dropPart, showerParticles, bubble, toothPart})
            if (e && e->getName() == name) return e;
        return nullptr;
    };
    for (const RubTool& tool : rubTools()) {
        RubNodes nodes;
        nodes.target = findChild(sceneNode, tool.target);
        for (const char* name : tool.emitters) nodes.emitters.push_back(emitterNamed(name));
        rubNodes_.push_back(nodes);
    }

    machine_.addTimeline(kMain, sceneTimeline);
    machine_.setHook(kPopupHook, [this] { openPopup(); });
    machine_.bind(sceneNode, cfg.sceneFile);
}

Node* GamePlaySceneSpa::dragged(const RubTool& tool) const {
    return tool.inHand ? inHand[static_cast<size_t>(tool.slot)] : shelf[static_cast<size_t>(tool.slot)];
}

Node* GamePlaySceneSpa::face(Face f) const {
    switch (f) {
    case Face::Soap:
        return faceSoap;
    case Face::Drop:
        return faceDrop;
    case Face::Teeth:
        return teethTarget;
    }
    return nullptr;
}

// --- touches ---

bool GamePlaySceneSpa::activityTouchBegan(Vec2 p, Touch* touch) {
    // Every step is tested on its own; a tool that is not offered just lets the spark be.
    for (const RubTool& tool : rubTools())
        if (toolEnabled[tool.slot] && takesTouch(shelf[static_cast<size_t>(tool.slot)], p)) pickUp(tool, touch);
    machine_.touchBegan(p, touch);
    return true;
}

void GamePlaySceneSpa::activityTouchMoved(Vec2 p, Touch* touch) {
    if (!grip.heldBy(touch)) return;
    const auto& tools = rubTools();
    for (size_t i = 0; i < tools.size(); ++i)
        if (toolEnabled[tools[i].slot] && toolHeld[tools[i].slot]) rub(tools[i], i, p);
    machine_.touchMoved(p, touch);
}

void GamePlaySceneSpa::activityTouchEnded(Vec2, Touch* touch) {
    if (!grip.heldBy(touch)) return;
    const auto& tools = rubTools();
    for (size_t i = 0; i < tools.size(); ++i)
        if (toolHeld[tools[i].slot]) letGo(tools[i], i);
    // The ear drops let go early also stop the bubbles (the machine glides the bottle home).
    if (toolHeld[kDropperSlot]) stop(bubble);
    machine_.touchEnded(touch);
    grip.letGo();
}

// --- the rubbing tools ---

void GamePlaySceneSpa::pickUp(const RubTool& tool, const Touch* touch) {
    // A scene file without the tool's copy or the bar (outside strict mode) has no tool;
    // and while another finger holds a tool, this one takes none.
    if (!dragged(tool) || !progressInner || !grip.free()) return;
    grip.take(touch);
    stepBegun[tool.slot] = true;
    travel_ = 0;
    stopAllEffect();
    sceneTimeline->gotoFrameAndPause(tool.pickFrame);
    playEffect(MusicKeys::kSelectionSound, false);
    toolHeld[tool.slot] = true;
    if (tool.hintAtTarget && teethTarget) handHint->setPosition(teethTarget->getPosition());
    handHint->setVisible(true);
    if (tool.inHand) {
        shelf[static_cast<size_t>(tool.slot)]->setVisible(false);
        dragged(tool)->setVisible(true);
    }
}

void GamePlaySceneSpa::rub(const RubTool& tool, size_t index, Vec2 p) {
    Node* moving = dragged(tool);
    const RubNodes& nodes = rubNodes_[index];
    const Vec2 from = moving->getPosition();
    const bool wasOver = meets(moving, nodes.target);
    moving->setPosition(p);
    tinySpark->stopSystem();
    if (!meets(moving, nodes.target)) return;

    stepBar->setVisible(true);
    handHint->setVisible(false);
    // The tool's emitters start together, once: the first one tells whether they run.
    if (!nodes.emitters.empty() && nodes.emitters.front() && !nodes.emitters.front()->isActive())
        for (ParticleSystemQuad* e : nodes.emitters)
            if (e) e->resetSystem();
    if (!toolSoundOn) {
        toolSoundOn = true;
        playEffect(tool.sound, true);
    }
    // Only travel that stays over the target counts: arriving on it, or a still finger,
    // gives nothing.
    if (wasOver) travel_ += (p - from).length();
    while (travel_ >= kTravelPerStep) {
        travel_ -= kTravelPerStep;
        const float progress = progressInner->getScaleX();
        if (progress >= 1.0f) {
            finish(tool, index);
            return;
        }
        for (const FaceStep& change : tool.perMove)
            if (Node* n = face(change.face)) n->setOpacity(static_cast<uint8_t>(std::clamp(n->getOpacity() + change.delta, 0, 255)));
        // Added in double and kept as a float: 250 steps from 0 reach 1.0000013, so the
        // 251st step over the target is the one that finishes.
        progressInner->setScaleX(static_cast<float>(static_cast<double>(progress) + kProgressPerMove));
        stepBar->setVisible(true);
    }
}

void GamePlaySceneSpa::finish(const RubTool& tool, size_t index) {
    stopAllEffect();
    stopEmitters(index);
    progressInner->setScaleX(0);
    stepBar->setVisible(false);
    for (const FaceFinal& final : tool.finals)
        if (Node* n = face(final.face)) n->setOpacity(final.opacity);
    toolSoundOn = false;
    playEffect(kCompletion, false);
    bigBurst->resetSystem();
    toolEnabled[tool.slot] = false;
    toolHeld[tool.slot] = false;
    grip.letGo();
    travel_ = 0;
    Node* moving = dragged(tool);
    moving->runAction(Sequence::create({MoveTo::create(kGlideHome, tool.rest), CallFunc::create([this, &tool, moving] {
                                            backOnShelf(tool);
                                            machine_.run(tool.done, moving);
                                        })}));
}

void GamePlaySceneSpa::letGo(const RubTool& tool, size_t index) {
    toolHeld[tool.slot] = false;
    grip.letGo();
    stopEmitters(index);
    stopAllEffect();
    disableSceneTouch();
    handHint->setVisible(false);
    Node* moving = dragged(tool);
    moving->runAction(Sequence::create({MoveTo::create(kGlideHome, tool.rest), CallFunc::create([this, &tool] {
                                            backOnShelf(tool);
                                            sceneTimeline->play(tool.highlight, true);
                                            enableSceneTouch();
                                        })}));
}

// The copy in the hand goes, the tool is back on the counter.
void GamePlaySceneSpa::backOnShelf(const RubTool& tool) {
    if (!tool.inHand) return;
    dragged(tool)->setVisible(false);
    shelf[static_cast<size_t>(tool.slot)]->setVisible(true);
}

void GamePlaySceneSpa::stopEmitters(size_t index) {
    for (ParticleSystemQuad* e : rubNodes_[index].emitters) stop(e);
}

// --- the end ---

void GamePlaySceneSpa::openPopup() { levelUp = openLevelUp(); }
