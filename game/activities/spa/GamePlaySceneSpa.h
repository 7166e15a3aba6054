#pragma once
#include <array>
#include <vector>

#include "game/activities/ActivityScene.h"
#include "game/activities/steps/StepMachine.h"
#include "game/activities/spa/SpaTable.h"

// The spa: shampoo, shower, towel, tooth brush and ear drops for one puppy.
//
// Each bath tool is picked from the counter, dragged onto the puppy and rubbed there: every
// 3.6 points of finger travel over the target fill the bar by 0.004 and change the puppy a
// little (foam, drops, dirt on the teeth); the next 3.6 points after the bar is full finish
// the step, the tool glides home and the next one is offered. Only the finger that picked
// the tool moves it. Lifting the finger early glides the tool home
// with the gate shut for the glide and keeps the progress. The brush comes in by a tap on
// its cup; the ear drops need only reach the ear, and 7.9 s later the popup opens. Those
// two are rows of the guided-step machine, which also runs the tools' scripts.
class GamePlaySceneSpa : public ActivityScene {
public:
    static tw::Scene* createScene();
    static GamePlaySceneSpa* create(tw::PhysicsWorld* world);

    GamePlaySceneSpa();
    ~GamePlaySceneSpa() override;
    using ActivityScene::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::PhysicsWorld* world);

    // Scene-file nodes (owned by the tree).
    std::array<tw::Node*, 6> shelf{};      // "shampo", "shower", "towel", "brush", "brush1", "droper"
    std::array<tw::Node*, 3> inHand{};     // "shampo1", "shower1", "towel1"
    tw::Node* bodyTarget = nullptr;        // "dummy"
    tw::Node* teethTarget = nullptr;       // "teethDummy"
    tw::Node* earTarget = nullptr;         // "droper1"
    tw::Node* stepBar = nullptr;           // "bar"
    tw::Node* progressInner = nullptr;     // "bar" / "inner"
    tw::Node* faceSoap = nullptr;          // under "dog": "centreBone2" / "faceBone2"
    tw::Node* faceDrop = nullptr;
    tw::ParticleSystemQuad* dropPart = nullptr;         // in "shampo1"
    tw::ParticleSystemQuad* showerParticles = nullptr;  // in "shower1"
    tw::ParticleSystemQuad* bubble = nullptr;
    tw::ParticleSystemQuad* toothPart = nullptr;
    tw::Layer* levelUp = nullptr;          // the popup, once the last step is done

    // The node that follows the finger for a rubbing tool.
    tw::Node* dragged(const spa::RubTool& tool) const;

protected:
    void setUpActivity() override;
    bool activityTouchBegan(tw::Vec2 p, tw::Touch* touch) override;
    void activityTouchMoved(tw::Vec2 p, tw::Touch* touch) override;
    void activityTouchEnded(tw::Vec2 p, tw::Touch* touch) override;

private:
    // Per rubbing tool, its nodes as found in the scene file.
    struct RubNodes {
        tw::Node* target = nullptr;
        std::vector<tw::ParticleSystemQuad*> emitters;
    };

    void pickUp(const spa::RubTool& tool, const tw::Touch* touch);
    void rub(const spa::RubTool& tool, size_t index, tw::Vec2 p);
    void finish(const spa::RubTool& tool, size_t index);
    void letGo(const spa::RubTool& tool, size_t index);
    void backOnShelf(const spa::RubTool& tool);
    void stopEmitters(size_t index);
    tw::Node* face(spa::Face f) const;

    void openPopup();

    std::vector<RubNodes> rubNodes_;
    float travel_ = 0;   // finger travel over the target not yet turned into a step
    // The brush cup and the ear drops; also runs the rubbing tools' scripts.
    steps::StepMachine machine_;
};
