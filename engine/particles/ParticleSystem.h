#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace tw {

class Texture;
struct ParticleConfig;

// An emitter read from a particle file (the XML property list that particle editors
// write). Where emitted particles live is the file's "positionType" (see PositionType):
// by default in the parent's coordinates, so that they stay where they are when the
// emitter moves, which is what a finger trail needs.
//
// The simulation steps with the node's actions (an internal action started on entering),
// so it runs on the game clock and stops with it in the background. Random numbers come
// from a generator seeded per emitter, so that runs repeat exactly.
class ParticleSystemQuad : public Node {
public:
    // The values of "positionType" in particle files.
    enum class PositionType {
        Free = 0,      // in world space: left behind when the emitter or any of its parents moves
        Relative = 1,  // in the parent's space: left behind when the emitter moves, carried with its parent
        Grouped = 2,   // in the emitter's own space: carried along with it
    };

    // Emits as soon as it runs. A missing or unreadable file is an asset problem and gives
    // an emitter that never emits.
    static ParticleSystemQuad* create(const std::string& plistFile);
    // An emitter without a file: emits nothing.
    static ParticleSystemQuad* create();
    // Forgets every parsed particle file (for files rewritten while running).
    static void purgeCache();
    ~ParticleSystemQuad() override;

    // No more particles; those alive fade out as their lives end.
    void stopSystem();
    // Starts over: every particle gone, active again, emitting from now.
    void resetSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const;
    // Seconds of emission after a reset; -1 emits until stopped.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    float getEmissionRate() const { return emissionRate_; }
    // Removes the emitter from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    bool isAdditive() const;
    Texture* getTexture() const { return texture_; }
    const std::string& getFile() const { return file_; }
    void setRandomSeed(uint64_t seed) { rng_ = seed; }
    // As the file says (Relative when it says nothing). Changing it keeps the particles
    // alive, in the space they were born in; restart for a clean change.
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    struct Particle {
        Vec2 origin;   // emission point, in the space of the position type
        Vec2 offset;   // position relative to origin
        Vec2 velocity; // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radial mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 position() const { return origin + offset; }
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by dt seconds (the internal action calls it every frame).
    void update(float dt);

    void onEnter() override;
    void draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) override;

    ParticleSystemQuad();

private:
    bool initWithFile(const std::string& file);
    void ensureStepping();
    void emitOne();
    Vec2 emissionPoint() const;  // where a particle is born, in the space of the position type
    float random11();  // uniform in [-1, 1]

    std::shared_ptr<const ParticleConfig> cfg_;
    std::string file_;
    Texture* texture_ = nullptr;
    std::vector<Particle> particles_;
    Action* stepper_ = nullptr;
    bool active_ = true;
    bool autoRemove_ = false;
    float duration_ = -1;
    PositionType positionType_ = PositionType::Relative;
    float elapsed_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    uint64_t rng_ = 0;
};

} // namespace tw
