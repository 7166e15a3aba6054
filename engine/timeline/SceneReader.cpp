#include "engine/timeline/SceneReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ColorRect.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/BoundedRead.h"
#include "engine/storage/FileUtils.h"
#include "engine/timeline/Timeline.h"

namespace tw {

namespace {

using json = nlohmann::json;

// The document stays in memory because each createNode() call builds a new tree from it. The
// timeline is held as shared const data, so timelines made from it can outlive the cache entry.
struct ParsedFile {
    json doc;
    std::shared_ptr<const TimelineData> timeline;  // parsed on first use
};

// Resolved path -> parsed file. Screens load the same small files many times.
std::unordered_map<std::string, std::shared_ptr<ParsedFile>>& cache() {
    // A plain static map without a lock, so loading and purging must stay on one thread. Entries
    // are shared pointers: a build in progress keeps its document even when a nested load rehashes
    // the map or the cache is cleared.
    static std::unordered_map<std::string, std::shared_ptr<ParsedFile>> c;
    return c;
}

std::string q(const std::string& s) { return "\"" + s + "\""; }

// Our biggest scene file is under 20 KB; anything near this is not a scene file.
constexpr size_t kMaxSceneFileBytes = 4 * 1024 * 1024;
// Bounds on numbers in a scene file: far beyond any coordinate, scale, angle or frame a
// screen uses, small enough that arithmetic on them stays finite and exact enough.
constexpr double kMaxMagnitude = 1e9;
constexpr double kMaxFrame = 1e6;  // over four hours at 60 frames a second
// The message in TimelineParser::parse() spells this limit out by hand, so change the two
// together.
constexpr double kMaxFps = 1000;
// TreeBuilder::build() calls itself once per level, so this bounds the stack one file can use. A
// root is at depth 0 and nodes down to depth 64 are built; a "children" array on a node at depth
// 64 is reported and skipped.
constexpr int kMaxDepth = 64;

// `text` is written only on success. The read is capped, so an oversized file is reported through
// r.why instead of being parsed.
bool readSceneText(const std::string& context, const std::string& file, const std::string& path, std::string& text) {
    BoundedRead r = readBoundedFile(path, kMaxSceneFileBytes);
    if (!r.ok()) {
        assets::problem(context + "scene file " + q(file) + " cannot be read (" + path + "): " + r.why);
        return false;
    }
    text = std::move(r.data);
    return true;
}

// A number that converts to float without overflow and stays within the bounds above.
bool isBoundedNumber(const json& v) {
    // The type test comes first because get<double>() throws on a string, array or object.
    return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= kMaxMagnitude;
}

// Accepts a whole number however it is written: 12 and 12.0 both pass, 12.5 does not. Both ends of
// the range are included.
bool isWhole(const json& v, double lo, double hi) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi;
}

// Loads and parses `file`; null (after reporting) when it is missing or broken.
// `context` says who asked, for nested files.
std::shared_ptr<ParsedFile> load(const std::string& file, const std::string& context, std::string* resolved) {
    std::string path = Context::getCurrent().getFileUtils().fullPathForFilename(file);
    if (path.empty()) {
        assets::problem(context + "missing scene file " + q(file));
        return nullptr;
    }
    // Set before the cache is consulted, so loadTree() gets the path for its self-inclusion check
    // on a cache hit as well.
    if (resolved) *resolved = path;
    auto& c = cache();
    // A hit skips the reading and the checks below, so a changed file is not seen until
    // purgeCache(), and unknown top-level fields are reported only when the file is parsed.
    if (auto it = c.find(path); it != c.end()) return it->second;
    // Read from the path just resolved: resolving it a second time would look for it below
    // the asset root again.
    std::string text;
    if (!readSceneText(context, file, path, text)) return nullptr;
    // An empty file would fail to parse too; testing for it here gives a plainer message.
    if (text.empty()) {
        assets::problem(context + "scene file " + q(file) + " is empty (" + path + ")");
        return nullptr;
    }
    auto pf = std::make_shared<ParsedFile>();
    try {
        pf->doc = json::parse(text);
    } catch (const json::exception& e) {
        assets::problem("scene file " + q(file) + " is not valid JSON: " + e.what());
        return nullptr;
    }
    if (!pf->doc.is_object()) {
        assets::problem("scene file " + q(file) + ": the top level must be an object");
        return nullptr;
    }
    // An unknown field is reported but does not reject the file, so a misspelt "timeline" still
    // leaves a usable tree.
    for (auto& [k, v] : pf->doc.items())
        if (k != "fps" && k != "root" && k != "timeline")
            assets::problem("scene file " + q(file) + ": unknown field " + q(k));
    // Only a document that parsed to an object is kept. A file that failed is read again at the
    // next request, so it can be corrected while the program runs.
    c[path] = pf;
    return pf;
}

// What a file that could not be read gives: an empty node whose missing children are not
// reported one by one, since the file already was.
Node* emptyTree() {
    Node* n = Node::create();
    n->setStandIn(true);
    return n;
}

// Builds node trees from one file, reporting faults with the file and node path.
class TreeBuilder {
public:
    // `loading` is the chain of files being built right now. It belongs to the outermost caller
    // and is shared by reference with each nested builder, so it must outlive them all.
    TreeBuilder(std::string file, std::vector<std::string>& loading) : file_(std::move(file)), loading_(loading) {}

    // `where` is the path of the parent node, empty for the root of a file, and serves only the
    // reports. Anything but an object gives a plain node; otherwise a faulty field is reported and
    // the others are still applied.
    Node* build(const json& j, const std::string& where) {
        if (!j.is_object()) {
            bad(where, "a node must be an object");
            return Node::create();
        }
        std::string type = "node";
        // The node's own name is not known yet, so a fault in "type" or "name" is reported under
        // the parent's path.
        if (j.contains("type") && !readString(j, "type", where, type)) type = "node";
        std::string name;
        if (j.contains("name")) readString(j, "name", where, name);
        // For a node "ok" below "panel" this gives "panel/ok". An unnamed root becomes "(root)",
        // so its child "title" is reported as "(root)/title".
        const std::string path = where.empty() ? (name.empty() ? "(root)" : name)
                                               : where + "/" + (name.empty() ? "(unnamed)" : name);

        // Fields any type may have; `own` adds those of the chosen type. A field newly read below
        // must be added to one of the two, or it is applied and still reported as unknown.
        static const std::set<std::string> common = {"type", "name",    "tag", "position", "anchor",
                                                     "size", "scale",   "rotation", "opacity", "color",
                                                     "visible", "z", "globalZ", "children"};
        std::set<std::string> own;
        Node* n = nullptr;
        if (type == "node") {
            n = Node::create();
        } else if (type == "sprite") {
            own = {"image", "flipX", "flipY"};
            std::string image;
            if (j.contains("image") && readString(j, "image", path, image)) n = Sprite::create(image);
            else n = Sprite::create();
            // One variable serves both flips: it is used only after a read that succeeded, so
            // "flipX" cannot leak into "flipY".
            bool flip = false;
            if (readBool(j, "flipX", path, flip)) static_cast<Sprite*>(n)->setFlippedX(flip);
            if (readBool(j, "flipY", path, flip)) static_cast<Sprite*>(n)->setFlippedY(flip);
        } else if (type == "color") {
            n = ColorRect::create();
        } else if (type == "particle") {
            own = {"particle", "autoStart"};
            std::string particle;
            ParticleSystemQuad* ps = nullptr;
            if (j.contains("particle") && readString(j, "particle", path, particle)) {
                ps = ParticleSystemQuad::create(particle);
            } else {
                // A "particle" of the wrong type was already reported by readString(), so only its
                // absence is reported here. The "file" branch below does the same.
                if (!j.contains("particle")) bad(path, "a particle node needs a \"particle\" file");
                ps = ParticleSystemQuad::create();
            }
            bool autoStart = true;
            readBool(j, "autoStart", path, autoStart);
            if (!autoStart) ps->stopSystem();
            n = ps;
        } else if (type == "file") {
            own = {"file"};
            std::string nested;
            if (j.contains("file") && readString(j, "file", path, nested)) {
                // The nested tree's root takes the place of this node: the fields below are set on
                // that root, and children listed here are added to those its own file gave it. The
                // context string tells whoever reads the report which node asked for the file.
                n = loadTree(nested, "scene file " + q(file_) + ", node " + q(path) + ": ");
            } else {
                if (!j.contains("file")) bad(path, "a file node needs a \"file\"");
                n = Node::create();
            }
        } else {
            bad(path, "unknown node type " + q(type));
            n = Node::create();
        }
        for (auto& [k, v] : j.items())
            if (!common.count(k) && !own.count(k)) bad(path, "unknown field " + q(k) + " for type " + q(type));

        // Only the fields given are set: a nested file's root keeps what its own file says.
        if (j.contains("name")) n->setName(name);
        // The readers write their output only when the field is present and valid, so from here on
        // a missing or bad field leaves the node's current value alone.
        int tag = 0;
        if (readInt(j, "tag", path, tag)) n->setTag(tag);
        Vec2 v;
        if (readVec2(j, "position", path, v)) n->setPosition(v);
        if (readVec2(j, "anchor", path, v)) n->setAnchorPoint(v);
        if (readVec2(j, "size", path, v)) n->setContentSize(Size(v.x, v.y));
        if (j.contains("scale")) {
            const json& s = j["scale"];
            // A single number scales both axes. A number beyond the bounds gets its own message,
            // because readVec2() would complain about a missing [x, y] pair instead.
            if (isBoundedNumber(s)) n->setScale(s.get<float>());
            else if (s.is_number()) bad(path, "\"scale\" is out of range");
            else if (readVec2(j, "scale", path, v)) n->setScale(v.x, v.y);
        }
        float f = 0;
        if (readNumber(j, "rotation", path, f)) n->setRotation(f);
        if (readNumber(j, "opacity", path, f)) {
            // Out of range is reported but still applied after clamping: 300 becomes 255 and -5
            // becomes 0. Clamping before the cast matters, since 300 would otherwise wrap to 44 in
            // eight bits.
            if (f < 0 || f > 255) bad(path, "opacity must be 0-255");
            n->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 255.0f))));
        }
        if (j.contains("color")) {
            const json& c = j["color"];
            // All or nothing: unlike opacity, a color with one component out of range is not
            // clamped, and the node keeps the color it had. Fractions are rounded, so 127.5 gives
            // 128.
            if (c.is_array() && c.size() == 3 && std::all_of(c.begin(), c.end(), [](const json& x) {
                    return x.is_number() && x.get<double>() >= 0 && x.get<double>() <= 255;
                })) {
                n->setColor(Color3B{static_cast<uint8_t>(std::lround(c[0].get<double>())),
                                    static_cast<uint8_t>(std::lround(c[1].get<double>())),
                                    static_cast<uint8_t>(std::lround(c[2].get<double>()))});
            } else {
                bad(path, "\"color\" must be [r, g, b] with values 0-255");
            }
        }
        bool vis = true;
        if (readBool(j, "visible", path, vis)) n->setVisible(vis);
        int z = 0;
        if (readInt(j, "z", path, z)) n->setLocalZOrder(z);
        if (readNumber(j, "globalZ", path, f)) n->setGlobalZOrder(f);

        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array()) {
                bad(path, "\"children\" must be an array");
            } else if (depth_ >= kMaxDepth) {
                // Our screens nest a few levels; a deeper file would only run the stack out.
                bad(path, "nodes nested more than " + std::to_string(kMaxDepth) + " deep");
            } else {
                // Raised only around the recursion, so siblings share a depth. The count is per
                // file: a nested file gets a builder of its own that starts at 0.
                ++depth_;
                for (const json& k : kids) {
                    Node* child = build(k, path);
                    // build() has already set the child's z order from its "z" field; it is passed
                    // on so that adding the child keeps it.
                    n->addChild(child, child->getLocalZOrder());
                }
                --depth_;
            }
        }
        return n;
    }

    // The tree of another file, guarded against files that include themselves.
    Node* loadTree(const std::string& file, const std::string& context) {
        std::string resolved;
        auto pf = load(file, context, &resolved);
        if (!pf) return emptyTree();
        // Resolved paths are compared, so two spellings that lead to one file count as the same.
        // If A includes B and B includes A, the chain reads "A -> B -> A". Only files still being
        // built are in the list, so using one file twice side by side is allowed.
        if (std::find(loading_.begin(), loading_.end(), resolved) != loading_.end()) {
            std::string chain;
            for (auto& p : loading_) chain += p + " -> ";
            assets::problem(context + "scene file " + q(file) + " includes itself (" + chain + resolved + ")");
            return emptyTree();
        }
        // Tested before the access below because operator[] on a non-const document would insert a
        // null "root" into the cached copy.
        if (!pf->doc.contains("root")) {
            assets::problem("scene file " + q(file) + " has no \"root\"");
            return emptyTree();
        }
        loading_.push_back(resolved);
        // Takes the path off the chain on every way out, an exception included. Left behind, it
        // would make a later sibling that uses the same file look like a cycle.
        struct Pop {
            std::vector<std::string>& v;
            ~Pop() { v.pop_back(); }
        } pop{loading_};
        TreeBuilder inner(file, loading_);
        return inner.build(pf->doc["root"], "");
    }

private:
    void bad(const std::string& where, const std::string& what) const {
        assets::problem("scene file " + q(file_) + ", node " + q(where.empty() ? "(root)" : where) +
                        ": " + what);
    }
    // Shared contract of the readers: false with no report when the field is absent, false with a
    // report when it is unusable, and `out` untouched in both cases, so callers can preset a
    // default. contains() must come first, since operator[] on a const object requires the key to
    // exist.
    bool readString(const json& j, const char* key, const std::string& where, std::string& out) const {
        if (!j.contains(key)) return false;
        if (!j[key].is_string()) {
            bad(where, q(key) + " must be a string");
            return false;
        }
        out = j[key].get<std::string>();
        return true;
    }
    bool readBool(const json& j, const char* key, const std::string& where, bool& out) const {
        if (!j.contains(key)) return false;
        if (!j[key].is_boolean()) {
            bad(where, q(key) + " must be true or false");
            return false;
        }
        out = j[key].get<bool>();
        return true;
    }
    bool readNumber(const json& j, const char* key, const std::string& where, float& out) const {
        if (!j.contains(key)) return false;
        if (!isBoundedNumber(j[key])) {
            // The bound is written out by hand here and in readVec2(); keep both in step with
            // kMaxMagnitude.
            bad(where, q(key) + " must be a number within +-1e9");
            return false;
        }
        out = j[key].get<float>();
        return true;
    }
    bool readInt(const json& j, const char* key, const std::string& where, int& out) const {
        if (!j.contains(key)) return false;
        const json& v = j[key];
        // A double holds every 32-bit integer exactly, so the comparison is exact and the cast
        // below cannot overflow: 2147483647 passes and 2147483648 is reported.
        if (!isWhole(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
            bad(where, q(key) + " must be an integer that fits in 32 bits");
            return false;
        }
        out = static_cast<int>(v.get<double>());
        return true;
    }
    bool readVec2(const json& j, const char* key, const std::string& where, Vec2& out) const {
        if (!j.contains(key)) return false;
        const json& v = j[key];
        if (!v.is_array() || v.size() != 2 || !isBoundedNumber(v[0]) || !isBoundedNumber(v[1])) {
            bad(where, q(key) + " must be [x, y], each within +-1e9");
            return false;
        }
        out = Vec2(v[0].get<float>(), v[1].get<float>());
        return true;
    }

    std::string file_;
    std::vector<std::string>& loading_;
    int depth_ = 0;
};

// --- timeline ---

class TimelineParser {
public:
    explicit TimelineParser(std::string file) : file_(std::move(file)) {}

    // Returns data whatever the faults: without a usable "timeline" object it holds just the frame
    // rate. An "fps" outside 1 to 1000 is reported and the default of TimelineData stays.
    std::shared_ptr<const TimelineData> parse(const json& doc) {
        auto data = std::make_shared<TimelineData>();
        if (doc.contains("fps")) {
            const json& fps = doc["fps"];
            if (fps.is_number() && fps.get<double>() >= 1 && fps.get<double>() <= kMaxFps) data->fps = fps.get<float>();
            else bad("", "\"fps\" must be a number from 1 to 1000");
        }
        if (!doc.contains("timeline")) return data;
        const json& tl = doc["timeline"];
        if (!tl.is_object()) {
            bad("", "\"timeline\" must be an object");
            return data;
        }
        for (auto& [k, v] : tl.items())
            if (k != "duration" && k != "animations" && k != "tracks") bad("", "unknown field " + q(k));

        int last = 0;  // highest frame mentioned, the duration when none is given
        if (tl.contains("animations")) {
            const json& anims = tl["animations"];
            if (!anims.is_object()) bad("", "\"animations\" must be an object of name: [start, end]");
            else
                for (auto& [name, range] : anims.items()) {
                    int s = 0, e = 0;
                    if (!range.is_array() || range.size() != 2 || !isFrame(range[0]) || !isFrame(range[1])) {
                        bad("animation " + q(name), "must be [startFrame, endFrame]");
                        continue;
                    }
                    s = range[0].get<int>();
                    e = range[1].get<int>();
                    // A range of one frame, such as [12, 12], is allowed. A rejected range does
                    // not count towards `last`.
                    if (s > e) {
                        bad("animation " + q(name), "starts after it ends");
                        continue;
                    }
                    data->animations[name] = {s, e};
                    last = std::max(last, e);
                }
        }
        if (tl.contains("tracks")) {
            const json& tracks = tl["tracks"];
            if (!tracks.is_array()) bad("", "\"tracks\" must be an array");
            else
                for (size_t i = 0; i < tracks.size(); ++i) {
                    TimelineTrack tr;
                    if (parseTrack(tracks[i], i, tr)) {
                        // Relies on parseTrack(): it returns true only with at least one key and
                        // keeps the keys in frame order, so the last key has the highest frame.
                        last = std::max(last, tr.keys.back().frame);
                        data->tracks.push_back(std::move(tr));
                    }
                }
        }
        // With an animation [0, 40] and a last key at 55, the duration is 55 when the file gives
        // none. A given duration of 50 is kept as written: frame 55 is reported, but its key stays
        // in the track.
        data->duration = last;
        if (tl.contains("duration")) {
            if (!isFrame(tl["duration"])) {
                bad("", "\"duration\" must be a frame number");
            } else {
                data->duration = tl["duration"].get<int>();
                if (last > data->duration)
                    bad("", "frame " + std::to_string(last) + " is after the last frame (duration " +
                                std::to_string(data->duration) + ")");
            }
        }
        return data;
    }

private:
    // The upper bound is far within int's range, so a value that passes can be read with
    // get<int>().
    static bool isFrame(const json& v) { return isWhole(v, 0, kMaxFrame); }

    // `index` counts from 0 and names the track in reports until its node path is known. False
    // means the whole track is dropped; a bad key costs only that key, unless no key is left.
    bool parseTrack(const json& t, size_t index, TimelineTrack& tr) {
        std::string where = "track " + std::to_string(index);
        if (!t.is_object()) {
            bad(where, "a track must be an object");
            return false;
        }
        for (auto& [k, v] : t.items())
            if (k != "node" && k != "property" && k != "keys") bad(where, "unknown field " + q(k));
        if (!t.contains("node") || !t["node"].is_string()) {
            bad(where, "\"node\" must be a path string");
            return false;
        }
        tr.node = t["node"].get<std::string>();
        where += " (" + q(tr.node) + ")";
        static const std::pair<const char*, TrackProperty> props[] = {
            {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
            {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
            {"visible", TrackProperty::Visible},   {"image", TrackProperty::Image}};
        // A missing or non-string property becomes the empty string, which matches no entry of the
        // table and is reported as unknown.
        std::string prop = t.contains("property") && t["property"].is_string() ? t["property"].get<std::string>() : "";
        bool known = false;
        for (auto& [name, p] : props)
            if (prop == name) {
                tr.property = p;
                known = true;
            }
        if (!known) {
            bad(where, "unknown property " + q(prop));
            return false;
        }
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
            bad(where, "\"keys\" must be a non-empty array");
            return false;
        }
        for (const json& kj : t["keys"]) {
            TimelineKey key;
            if (parseKey(kj, tr.property, where, key)) {
                // Keeps the frames in ascending order by dropping a key that goes back, not by
                // sorting. Equal frames are allowed: of keys at 0, 10, 10 and 5, only the last is
                // dropped.
                if (!tr.keys.empty() && key.frame < tr.keys.back().frame) {
                    bad(where, "key at frame " + std::to_string(key.frame) + " comes after frame " +
                                   std::to_string(tr.keys.back().frame));
                    continue;
                }
                tr.keys.push_back(std::move(key));
            }
        }
        return !tr.keys.empty();
    }

    // The frame is checked first because every later message names it. Which member of `key` is
    // filled depends on the property: v for numbers, flag for visibility, image for a path.
    bool parseKey(const json& k, TrackProperty prop, const std::string& where, TimelineKey& key) {
        if (!k.is_object() || !k.contains("frame") || !isFrame(k["frame"])) {
            bad(where, "a key needs a \"frame\" number");
            return false;
        }
        key.frame = k["frame"].get<int>();
        std::string at = where + ", frame " + std::to_string(key.frame);
        for (auto& [f, v] : k.items())
            if (f != "frame" && f != "value" && f != "ease") bad(at, "unknown field " + q(f));
        if (k.contains("ease")) {
            const json& e = k["ease"];
            std::string name = e.is_string() ? e.get<std::string>() : "";
            // "step" is not a curve, so it is caught before the lookup by name and sets the hold
            // flag instead. An unknown ease is reported, but the key is kept with its default
            // ease.
            if (name == "step") {
                key.hold = true;
            } else if (auto fn = easing::byName(name)) {
                key.ease = fn;
            } else {
                bad(at, "unknown ease " + q(name));
            }
        }
        if (!k.contains("value")) {
            bad(at, "a key needs a \"value\"");
            return false;
        }
        const json& v = k["value"];
        // Both helpers report for themselves, so the cases below can return their result directly.
        // `shape` is the text shown for the expected form.
        auto pair = [&](const char* shape) {
            if (v.is_array() && v.size() == 2 && isBoundedNumber(v[0]) && isBoundedNumber(v[1])) {
                key.v[0] = v[0].get<float>();
                key.v[1] = v[1].get<float>();
                return true;
            }
            bad(at, std::string("value must be ") + shape);
            return false;
        };
        auto number = [&](float lo, float hi, const char* shape) {
            if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi) {
                key.v[0] = v.get<float>();
                return true;
            }
            bad(at, std::string("value must be ") + shape);
            return false;
        };
        switch (prop) {
        case TrackProperty::Position: return pair("[x, y]");
        case TrackProperty::Scale:
            // One number fills both axes. A number beyond the bounds falls through to pair(),
            // which fails and reports it.
            if (isBoundedNumber(v)) {
                key.v[0] = key.v[1] = v.get<float>();
                return true;
            }
            return pair("a number or [sx, sy]");
        case TrackProperty::Rotation: return number(-1e9f, 1e9f, "degrees");
        case TrackProperty::Opacity: return number(0, 255, "0-255");
        case TrackProperty::Visible:
            if (v.is_boolean()) {
                key.flag = v.get<bool>();
                return true;
            }
            bad(at, "value must be true or false");
            return false;
        case TrackProperty::Image:
            if (v.is_string()) {
                key.image = v.get<std::string>();
                return true;
            }
            bad(at, "value must be an image path");
            return false;
        }
        // Reached only by a property without a case above; its key is dropped without a report, so
        // a new TrackProperty needs a case here as well as an entry in the table of parseTrack().
        return false;
    }

    void bad(const std::string& where, const std::string& what) const {
        assets::problem("scene file " + q(file_) + ", timeline" + (where.empty() ? "" : " " + where) + ": " +
                        what);
    }

    std::string file_;
};

} // namespace

// Each call builds a separate tree. The builder made here only starts the walk; loadTree() gives
// the file its own builder and puts its path first on the chain.
Node* SceneReader::createNode(const std::string& file) {
    std::vector<std::string> loading;
    TreeBuilder builder(file, loading);
    return builder.loadTree(file, "");
}

Timeline* SceneReader::runTimelinePaused(Node* node, const std::string& file) {
    Timeline* t = createTimeline(file);
    // Without a node the timeline is still returned, but it runs on nothing and is not moved to
    // frame 0.
    if (!node) {
        assets::problem("no node to run the timeline of " + q(file) + " on");
        return t;
    }
    node->runAction(t);
    t->gotoFrameAndPause(0);
    return t;
}

Timeline* SceneReader::createTimeline(const std::string& file) {
    auto pf = load(file, "", nullptr);
    if (!pf) return Timeline::create(nullptr, file);
    // Parsed at the first request, so files used only for their tree do not pay for it. Later
    // timelines share the same data, and the faults in it are reported by this first parse alone.
    if (!pf->timeline) pf->timeline = TimelineParser(file).parse(pf->doc);
    return Timeline::create(pf->timeline, file);
}

void SceneReader::purgeCache() { cache().clear(); }

// --- lookups ---

std::string nodePathOf(const Node* node) {
    // Up to the first unnamed ancestor (a screen's layer): the names a script or a scene
    // file would use.
    std::vector<std::string> names;
    // The loop below stops at once on an unnamed node, so without this its path would be empty. A
    // null node does give an empty path.
    if (node && node->getName().empty()) names.push_back("(unnamed)");
    for (const Node* n = node; n && !n->getName().empty(); n = n->getParent()) names.push_back(n->getName());
    std::string out;
    // The names were collected from the node upwards, hence the reverse walk: "button" in "panel"
    // below an unnamed layer gives "panel/button".
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
    return out;
}

Node* lookupChild(Node* parent, const std::string& name) {
    if (!parent) {
        assets::problem("no node to look up child " + q(name) + " in");
        return nullptr;
    }
    Node* n = parent->getChildByName(name);
    if (!n && !parent->isStandIn()) assets::problem("node " + q(nodePathOf(parent)) + " has no child " + q(name));
    return n;
}

Node* findChild(Node* parent, const std::string& name) {
    // A missing child is replaced rather than returned as null, so callers can go on using the
    // result; lookupChild() has reported it by then.
    if (Node* n = lookupChild(parent, name)) return n;
    return adoptStandIn(parent, name, Node::create());
}

Node* adoptStandIn(Node* parent, const std::string& name, Node* standIn) {
    // Far enough off the 960 x 640 canvas that no touch or bounding-box test reaches it,
    // near enough that float arithmetic on its position stays exact.
    constexpr float kOffCanvas = -100000;
    // The name must be set before the node is stored: it is what a later search goes by, both
    // among the parent's children and in the kept nodes below.
    standIn->setName(name);
    standIn->setStandIn(true);
    standIn->setVisible(false);
    standIn->setContentSize(Size(0, 0));
    standIn->setPosition(kOffCanvas, kOffCanvas);
    if (parent) {
        parent->addChild(standIn);
    } else {
        // One per name and type, so that a lookup made every frame does not pile them up;
        // kept with the context's Director, and ended with it.
        std::vector<RefPtr<Node>>& orphans = Context::getCurrent().getDirector().getKeptNodes();
        for (auto& o : orphans) {
            const Node& held = *o.get();
            if (held.getName() == name && typeid(held) == typeid(*standIn)) return o.get();
        }
        orphans.emplace_back(standIn);
    }
    return standIn;
}

void reportWrongChildType(Node* parent, const std::string& name) {
    assets::problem("child " + q(name) + " of node " + q(nodePathOf(parent)) + " is not of the expected type");
}

namespace {
// Follows a path one name at a time and calls `missing` with the last node reached and the name it
// lacks. An empty path gives the root itself, a null root gives null without a call, and a
// trailing slash is ignored: "a/" finds "a". A leading or doubled slash looks for a child with an
// empty name.
template <class Missing>
Node* walk(Node* root, const std::string& path, Missing missing) {
    Node* n = root;
    size_t at = 0;
    while (n && at < path.size()) {
        size_t slash = path.find('/', at);
        std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        Node* next = n->getChildByName(name);
        if (!next) {
            missing(n, name);
            return nullptr;
        }
        n = next;
        // For "a/bc" the first step takes "a" and moves on to index 2, just past the slash; the
        // second finds no slash and goes to the end, which stops the loop.
        at = slash == std::string::npos ? path.size() : slash + 1;
    }
    return n;
}
} // namespace

// Unlike findChild(), this gives null for a missing step, so the caller must check the result. The
// report names both the step that failed and the full path.
Node* findPath(Node* root, const std::string& path) {
    if (!root) {
        assets::problem("no node to look up " + q(path) + " in");
        return nullptr;
    }
    return walk(root, path, [&](Node* parent, const std::string& name) {
        assets::problem("node " + q(nodePathOf(parent)) + " has no child " + q(name) + " (looking for " +
                        q(path) + ")");
    });
}

// The silent form, for nodes that may rightly be absent: a null root or a missing step gives null
// and no report.
Node* descendantByPath(Node* root, const std::string& path) {
    return walk(root, path, [](Node*, const std::string&) {});
}

} // namespace tw
