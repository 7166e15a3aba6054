#pragma once
#include <array>

#include "game/activities/ActivityScene.h"

// The spa: shampoo, shower, towel, tooth brush and ear drops for one puppy. The room is its
// table (SpaTable.cpp): four tools rubbed on the puppy until the bar is full, a tap that
// brings the brush out, and the ear drops, which need only reach the ear. Only the finger
// that picked a tool moves it; let go early, a tool glides home with the gate shut for the
// glide and keeps its progress.
class GamePlaySceneSpa : public ActivityScene {
public:
    static tw::Scene* createScene(const rooms::Room& row);

    explicit GamePlaySceneSpa(const rooms::Room& row);
    ~GamePlaySceneSpa() override;

    // Scene-file nodes (owned by the tree), as the table names them.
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

protected:
    void setUpActivity() override;
};
