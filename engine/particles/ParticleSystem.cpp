/*
 * Reads particle files into shared, read-only configs and runs emitters from them, drawing each
 * particle as a textured quad. initWithFile() gets its config from loadConfig(), which caches by
 * resolved path. Once the node has entered, a never-ending action calls update(), which emits
 * first, then ages and moves the particles and packs the survivors; draw() only reads the list.
 * emissionPoint() and draw() must agree on the coordinate space of each position type, and all
 * chance comes from one seeded sequence per emitter.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <numbers>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/actions/Action.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/storage/BoundedRead.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextureCache.h"

namespace tw {

// What a particle file says, parsed once per resolved path.
struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;
    int emitterType = 0;  // 0 gravity, 1 radial
    int positionType = 1; // ParticleSystemQuad::PositionType
    // Each Var field is a spread to either side of its base value, drawn per particle: angle 90
    // with angleVar 10 gives 80 to 100 degrees.
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    // Positive radial acceleration pushes away from the point of birth, negative pulls back. Like
    // speed and gravity, it matters only for emitterType 0.
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float life = 0, lifeVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    Vec2 posVar;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    // For emitterType 1 only: a particle starts at maxRadius and reaches minRadius as its life
    // ends, turning by rotatePerSecond degrees each second.
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    int blendDst = 771;
    std::string texture;  // name or path to hand to the texture cache
};

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The end size a particle editor writes for "same as the start".
constexpr float kSizeSameAsStart = -1;

// Our emitters use at most 300 particles and their files are a few kilobytes.
constexpr int kMaxParticlesPerEmitter = 10000;
constexpr size_t kMaxParticleFileBytes = 1024 * 1024;
// Speeds, sizes, radii and the like beyond this are not a particle effect, and would
// overflow the simulation's floats within a few frames.
constexpr double kMaxMagnitude = 1e7;

std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>>& configCache() {
    static std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>> c;
    return c;
}

// A property list's top dictionary as key -> text of the value (true/false as 1/0).
bool readPlist(const std::string& path, std::map<std::string, std::string>& out, std::string& error) {
    BoundedRead file = readBoundedFile(path, kMaxParticleFileBytes);
    if (!file.ok()) {
        error = file.why;
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(file.data.data(), file.data.size());
    if (!res) {
        error = res.description();
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return false;
    }
    std::string key;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        std::string tag = n.name();
        if (tag == "key") {
            key = n.text().get();
            continue;
        }
        // A value without a key before it is skipped. A repeated key keeps its last value.
        if (key.empty()) continue;
        if (tag == "true") out[key] = "1";
        else if (tag == "false") out[key] = "0";
        else out[key] = n.text().get();
        key.clear();
    }
    return true;
}

// Returns null when the file is missing or cannot be parsed. Failures are not cached, so the next
// emitter asking for that file tries and reports again.
std::shared_ptr<const ParticleConfig> loadConfig(const std::string& file, std::string& resolved) {
    resolved = Context::getCurrent().getFileUtils().fullPathForFilename(file);
    if (resolved.empty()) {
        assets::problem("missing particle file \"" + file + "\"");
        return nullptr;
    }
    auto& cache = configCache();
    if (auto it = cache.find(resolved); it != cache.end()) return it->second;

    std::map<std::string, std::string> kv;
    std::string error;
    if (!readPlist(resolved, kv, error)) {
        assets::problem("particle file \"" + file + "\" is not a property list: " + error);
        return nullptr;
    }
    // Every value is range-checked before it becomes a float or an integer: a value out of
    // range is a format error like any other, and the default stands.
    auto outOfRange = [&](const char* name, const std::string& text, const char* range) {
        assets::problem("particle file \"" + file + "\": " + name + " \"" + text + "\" is not " + range);
    };
    // The first name present in the file wins and is handed back, so that a message quotes the key
    // actually used.
    auto value = [&](std::initializer_list<const char*> names, double& out, const char*& name) {
        for (const char* n : names)
            if (auto it = kv.find(n); it != kv.end()) {
                out = std::strtod(it->second.c_str(), nullptr);
                name = n;
                return true;
            }
        return false;
    };
    auto num = [&](std::initializer_list<const char*> names, float def) {
        double v = 0;
        const char* name = nullptr;
        if (!value(names, v, name)) return def;
        if (!std::isfinite(v) || std::abs(v) > kMaxMagnitude) {
            outOfRange(name, kv[name], "a number within +-1e7");
            return def;
        }
        return static_cast<float>(v);
    };
    auto whole = [&](const char* name, int def, int lo, int hi) {
        double v = 0;
        const char* n = nullptr;
        if (!value({name}, v, n)) return def;
        // The range is tested on the double, because casting one that does not fit an int is
        // undefined. "12.0" can pass, "12.5" cannot.
        if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) {
            outOfRange(name, kv[name], ("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)).c_str());
            return def;
        }
        return static_cast<int>(v);
    };
    // Loading goes on without them: either one left at 0 gives an emission rate of 0, so nothing
    // is emitted.
    for (const char* required : {"maxParticles", "particleLifespan"})
        if (!kv.count(required)) assets::problem("particle file \"" + file + "\" has no \"" + required + "\"");

    auto c = std::make_shared<ParticleConfig>();
    // Takes the full int range so that a large count is capped below instead of rejected: 20000
    // becomes 10000, while 3000000000 falls back to 0.
    c->maxParticles = whole("maxParticles", 0, 0, std::numeric_limits<int>::max());
    if (c->maxParticles > kMaxParticlesPerEmitter) {
        tw::log("warning: particle file \"%s\": maxParticles %d capped at %d", file.c_str(), c->maxParticles,
                kMaxParticlesPerEmitter);
        c->maxParticles = kMaxParticlesPerEmitter;
    }
    c->duration = num({"duration"}, -1);
    c->emitterType = whole("emitterType", 0, 0, 1);
    // 0 free (the parent's space), 1 relative, 2 grouped (the emitter's own space).
    c->positionType = whole("positionType", 1, 0, 2);
    c->angle = num({"angle"}, 0);
    c->angleVar = num({"angleVariance"}, 0);
    c->speed = num({"speed"}, 0);
    c->speedVar = num({"speedVariance"}, 0);
    c->gravity = Vec2(num({"gravityx"}, 0), num({"gravityy"}, 0));
    c->radialAccel = num({"radialAcceleration"}, 0);
    c->radialAccelVar = num({"radialAccelVariance", "radialAccelerationVariance"}, 0);
    c->tangentialAccel = num({"tangentialAcceleration"}, 0);
    c->tangentialAccelVar = num({"tangentialAccelVariance", "tangentialAccelerationVariance"}, 0);
    c->life = num({"particleLifespan"}, 0);
    c->lifeVar = num({"particleLifespanVariance"}, 0);
    c->startSize = num({"startParticleSize"}, 0);
    c->startSizeVar = num({"startParticleSizeVariance"}, 0);
    c->endSize = num({"finishParticleSize"}, kSizeSameAsStart);
    c->endSizeVar = num({"finishParticleSizeVariance"}, 0);
    c->posVar = Vec2(num({"sourcePositionVariancex"}, 0), num({"sourcePositionVariancey"}, 0));
    c->startColor = {num({"startColorRed"}, 1), num({"startColorGreen"}, 1), num({"startColorBlue"}, 1),
                     num({"startColorAlpha"}, 1)};
    c->startColorVar = {num({"startColorVarianceRed"}, 0), num({"startColorVarianceGreen"}, 0),
                        num({"startColorVarianceBlue"}, 0), num({"startColorVarianceAlpha"}, 0)};
    c->endColor = {num({"finishColorRed"}, 1), num({"finishColorGreen"}, 1), num({"finishColorBlue"}, 1),
                   num({"finishColorAlpha"}, 1)};
    c->endColorVar = {num({"finishColorVarianceRed"}, 0), num({"finishColorVarianceGreen"}, 0),
                      num({"finishColorVarianceBlue"}, 0), num({"finishColorVarianceAlpha"}, 0)};
    c->rotStart = num({"rotationStart"}, 0);
    c->rotStartVar = num({"rotationStartVariance"}, 0);
    c->rotEnd = num({"rotationEnd"}, 0);
    c->rotEndVar = num({"rotationEndVariance"}, 0);
    c->maxRadius = num({"maxRadius"}, 0);
    c->maxRadiusVar = num({"maxRadiusVariance"}, 0);
    c->minRadius = num({"minRadius"}, 0);
    c->minRadiusVar = num({"minRadiusVariance"}, 0);
    c->rotatePerSecond = num({"rotatePerSecond"}, 0);
    c->rotatePerSecondVar = num({"rotatePerSecondVariance"}, 0);
    c->blendDst = whole("blendFuncDestination", 771, 0, 0xFFFF);

    // The image sits next to the file as a rule; otherwise it is found like any other.
    std::string tex = kv.count("textureFileName") ? kv["textureFileName"] : "";
    if (tex.empty()) {
        assets::problem("particle file \"" + file + "\" names no textureFileName" +
                        (kv.count("textureImageData") ? " (embedded image data is not supported)" : ""));
    } else {
        namespace fs = std::filesystem;
        std::error_code ec;
        // An absolute texture path replaces the folder in this join. With the error code, a
        // failure falls back to the bare name instead of throwing.
        fs::path beside = fs::absolute(fs::path(resolved).parent_path() / tex, ec);
        c->texture = !ec && Context::getCurrent().getFileUtils().isFileExist(beside.string()) ? beside.string() : tex;
    }
    cache[resolved] = c;
    return c;
}

// Unsigned arithmetic wraps by definition and the steps are fixed here, whereas std::hash may
// differ between standard libraries and would change the seeds.
uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
    return h;
}

// Variances and per-second steps can carry a channel outside 0 to 1; draw() relies on that range
// when it converts to bytes.
Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// Steps the emitter with its node's actions: frame time, paused with the game.
class ParticleStepper : public Action {
public:
    static ParticleStepper* create() {
        auto* a = new ParticleStepper();
        a->autorelease();
        return a;
    }
    // Stepping has to outlast stopSystem(), so that the particles already out can live to their
    // end.
    bool isDone() const override { return false; }
    void step(float dt) override {
        if (auto* ps = static_cast<ParticleSystemQuad*>(target_)) ps->update(dt);
    }
};

unsigned g_emitters = 0;

} // namespace

ParticleSystemQuad::ParticleSystemQuad() = default;

ParticleSystemQuad::~ParticleSystemQuad() {
    if (texture_) texture_->release();
    if (stepper_) stepper_->release();
}

// Emitters already created hold their own share of the config and go on unchanged; the next
// create() reads the file again.
void ParticleSystemQuad::purgeCache() { configCache().clear(); }

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* ps = new ParticleSystemQuad();
    ps->initWithFile("");
    ps->autorelease();
    return ps;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* ps = new ParticleSystemQuad();
    ps->autorelease();  // first, so that a strict-mode throw below frees it
    ps->initWithFile(plistFile);
    return ps;
}

// Returns true even when the file could not be loaded: a default config with no particles stands
// in, so other methods use cfg_ without a null test.
bool ParticleSystemQuad::initWithFile(const std::string& file) {
    setAnchorPoint({0.5f, 0.5f});
    file_ = file;
    // Seeded by the file and the order of creation: the same session emits the same sparks.
    rng_ = hashName(file) ^ (0x9E3779B97F4A7C15ull * ++g_emitters);
    std::string resolved;
    if (!file.empty()) cfg_ = loadConfig(file, resolved);
    if (!cfg_) cfg_ = std::make_shared<ParticleConfig>();
    duration_ = cfg_->duration;
    positionType_ = static_cast<PositionType>(cfg_->positionType);
    // Fills the emitter over one base lifetime: 300 particles living 2 s give 150 a second. A life
    // of 0 means no emission and avoids dividing by zero.
    emissionRate_ = cfg_->life > 0 ? static_cast<float>(cfg_->maxParticles) / cfg_->life : 0;
    if (!cfg_->texture.empty()) {
        texture_ = Context::getCurrent().getTextureCache().addImage(cfg_->texture);
        texture_->retain();
    }
    // update() stops emitting at maxParticles, so emitOne() appends without reallocating.
    particles_.reserve(static_cast<size_t>(cfg_->maxParticles));
    return true;
}

int ParticleSystemQuad::getTotalParticles() const { return cfg_->maxParticles; }
bool ParticleSystemQuad::isAdditive() const { return cfg_->blendDst == 1; }

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    ensureStepping();
}

void ParticleSystemQuad::ensureStepping() {
    // Removal with cleanup, or stopAllActions() on the emitter, detaches the stepper;
    // entering again or a restart brings it back.
    if (stepper_ && stepper_->attached) return;
    if (stepper_) stepper_->release();
    stepper_ = ParticleStepper::create();
    // The emitter's own reference keeps the stepper readable after its action was removed, which
    // the test of attached above depends on.
    stepper_->retain();
    runAction(stepper_);
}

// Ends emission only; particles already out keep moving until their time is up. With autoRemove_
// set, update() then removes the node.
void ParticleSystemQuad::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Drops the particles still alive and starts over. If the node is not running, starting the
// stepper is left to onEnter().
void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    if (isRunning()) ensureStepping();
}

float ParticleSystemQuad::random11() {
    // splitmix64: small, fast, and the same on every platform.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Maps the top 53 bits to the range -1 to 1: a value of 2^52 gives 0. Rounding to float can
    // yield exactly 1.
    return static_cast<float>(static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

// Gives the birth point in the space draw() uses. Free is world space, so particles stay behind
// when emitter or parent moves; Relative is the parent's space, so they follow the parent only;
// Grouped is the emitter's own, so they follow both.
Vec2 ParticleSystemQuad::emissionPoint() const {
    switch (positionType_) {
    case PositionType::Free:
        return getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    case PositionType::Grouped:
        return Vec2();
    case PositionType::Relative:
        break;
    }
    return getPosition();
}

// Changes over a particle's life are stored as per-second rates. Adding, dropping or reordering
// random11() calls alters what later particles look like for the same seed.
void ParticleSystemQuad::emitOne() {
    const ParticleConfig& c = *cfg_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    // Life 1 with variance 2 and a draw of -0.8 gives -0.6, clamped to 0. Such a particle is not
    // added, and the division below never sees 0.
    if (p.timeToLive <= 0) return;
    const float inv = 1.0f / p.timeToLive;
    p.origin = emissionPoint() + Vec2(c.posVar.x * random11(), c.posVar.y * random11());

    Color4F s{c.startColor.r + c.startColorVar.r * random11(), c.startColor.g + c.startColorVar.g * random11(),
              c.startColor.b + c.startColorVar.b * random11(), c.startColor.a + c.startColorVar.a * random11()};
    Color4F e{c.endColor.r + c.endColorVar.r * random11(), c.endColor.g + c.endColorVar.g * random11(),
              c.endColor.b + c.endColorVar.b * random11(), c.endColor.a + c.endColorVar.a * random11()};
    // Clamped before the rate is taken, so that it runs between reachable ends: alpha 1 to 0 over
    // 2 s gives -0.5 a second.
    s = clampColor(s);
    e = clampColor(e);
    p.color = s;
    p.deltaColor = {(e.r - s.r) * inv, (e.g - s.g) * inv, (e.b - s.b) * inv, (e.a - s.a) * inv};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    // The start size is taken after its variance, so such a particle keeps one size all its life.
    float endSize = c.endSize == kSizeSameAsStart ? startSize : std::max(0.0f, c.endSize + c.endSizeVar * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inv;

    float rs = c.rotStart + c.rotStartVar * random11();
    float re = c.rotEnd + c.rotEndVar * random11();
    p.rotation = rs;
    p.deltaRotation = (re - rs) * inv;

    float a = (c.angle + c.angleVar * random11()) * kDegToRad;
    if (c.emitterType == 1) {
        float startRadius = c.maxRadius + c.maxRadiusVar * random11();
        float endRadius = c.minRadius + c.minRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = a;
        // Holds radians per second in spite of its name, since update() adds it to an angle in
        // radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
        p.offset = Vec2(std::cos(a) * startRadius, std::sin(a) * startRadius);
    } else {
        float speed = c.speed + c.speedVar * random11();
        p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    }
    particles_.push_back(p);
}

// Emission comes first, so a particle born in this call is also aged and moved by the whole dt
// below.
void ParticleSystemQuad::update(float dt) {
    const ParticleConfig& c = *cfg_;
    const size_t max = static_cast<size_t>(c.maxParticles);
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        // No time is saved up while the emitter is full, or freed places would fill in a burst. At
        // 150 a second and 60 frames a second, 0.0167 s covers two intervals of 0.0067 s and
        // carries 0.0033 s over, so the next frame emits three.
        if (particles_.size() < max) emitCounter_ += dt;
        // A hair of slack so that a rate that divides the frame emits on every frame.
        // At most one emitter's worth a frame: with a tiny interval the counter may not
        // go down at all when the interval is below its float resolution.
        for (size_t tries = 0; tries < max && particles_.size() < max && emitCounter_ >= interval * 0.9999f; ++tries) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (duration_ >= 0 && elapsed_ > duration_) stopSystem();
    }

    // Survivors are packed to the front in place and keep their order; out never passes i, so no
    // unread particle is overwritten.
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (c.emitterType == 1) {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.offset = Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
        } else {
            Vec2 radial;
            float len = p.offset.length();
            // At the birth point there is no direction, so radial and tangential acceleration stay
            // zero until speed or gravity has moved the particle.
            if (len > 0) radial = p.offset * (1.0f / len);
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            p.velocity += acc * dt;
            p.offset += p.velocity * dt;
        }
        p.color = clampColor({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                              p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    // Has to stay last: removal may free this emitter, so no member may be used afterwards.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

void ParticleSystemQuad::draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) {
    if (particles_.empty() || opacity == 0) return;
    // Particles draw through the transform of the space they are kept in.
    Affine space;
    // Must pair with emissionPoint(): Free positions are already in world space, so they need no
    // further transform.
    switch (positionType_) {
    case PositionType::Free:
        break;
    case PositionType::Relative:
        if (getParent()) space = getParent()->getNodeToWorldTransform();
        break;
    case PositionType::Grouped:
        space = world;
        break;
    }
    const Rect uv(0, 0, 1, 1);
    const bool additive = isAdditive();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        float rad = -p.rotation * kDegToRad;  // clockwise, as node rotations
        float cs = std::cos(rad), sn = std::sin(rad);
        Vec2 at = p.position();
        Affine local{cs, sn, -sn, cs, at.x, at.y};
        // Channels stay within 0 to 1, so alpha cannot exceed the opacity: 0.5 at opacity 200
        // gives 100.
        Color4B col{static_cast<uint8_t>(std::lround(p.color.r * color_.r)),
                    static_cast<uint8_t>(std::lround(p.color.g * color_.g)),
                    static_cast<uint8_t>(std::lround(p.color.b * color_.b)),
                    static_cast<uint8_t>(std::lround(p.color.a * opacity))};
        if (col.a == 0) continue;
        // Centres the quad on the particle, so that it turns about its middle: size 8 spans -4 to
        // 4.
        float h = p.size / 2;
        list.addQuad(texture_, space * local, Rect(-h, -h, p.size, p.size), uv, col, globalZ, additive);
    }
}

} // namespace tw
