/*
 * Turns a touch on a character into one short animation with a sound. `bind` must run first,
 * resolving rows into nodes and timelines; `touched` then walks that list. A busy flag per
 * character, cleared at its timeline's last frame, keeps answers from overlapping.
 */
#include "game/activities/Reactions.h"

#include <cstring>
#include <string>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/scene/Node.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/services/Music.h"
#include "game/services/NodeOps.h"

using namespace tw;

void Reactions::bind(Node* root, const char* file, std::span<const Reaction> cast) {
    cast_.clear();
    for (const Reaction& row : cast) {
        Node* n = descendantByPath(root, row.node);
        if (!n) {
            if (!root->isStandIn())
                assets::problem(std::string("scene file \"") + file + "\" has no character \"" + row.node + "\"");
            continue;
        }
        Timeline* tl = SceneReader::createTimeline(row.file);
        if (!tl->isStandIn() && !tl->hasAnimation(row.anim)) {
            assets::problem(std::string("timeline \"") + row.file + "\" has no animation \"" + row.anim + "\"");
            continue;
        }
        n->runAction(tl);
        // Keeps a pointer to the caller's row, so the storage behind `cast` must outlive this
        // entry.
        cast_.push_back({&row, n, tl, false});
    }
}

bool Reactions::touched(Vec2 world, Music& sound) {
    // Where characters overlap, the first in cast order takes the touch, even while busy.
    for (Character& c : cast_) {
        const Node* parent = c.node->getParent();
        if (!parent || !nodeops::takesTouch(c.node, parent->convertToNodeSpace(world))) continue;
        if (c.busy) return true;  // still answering the last touch: this one adds nothing
        c.busy = true;
        Context::getCurrent().getTrace().emit("reaction", {{"node", c.row->node}});
        // The callback refers to the element inside `cast_`, so the vector must not change while
        // an answer plays.
        c.timeline->setLastFrameCallFunc([&c] { c.busy = false; });
        c.timeline->play(c.row->anim, false);
        sound.playEffect(c.row->sound, false);
        return true;
    }
    return false;
}

bool Reactions::answering(const char* node) const {
    for (const Character& c : cast_)
        if (std::strcmp(c.row->node, node) == 0) return c.busy;
    return false;
}
