#!/usr/bin/env python3
"""dog1.csb, dog2.csb, dog3.csb: the three puppies of the selection, each with "ani1"
(an idle loop) and "wiggle" (its answer to a touch, which the spa plays). The root is the puppy (220 x 240, anchored at its bottom-left corner).

dog1.csb is also the spa's puppy, which looks for the chain "centreBone2" -> "faceBone2"
-> "faceSoap" / "faceDrop" (foam and water drops, transparent until the spa shows them).
So every dog keeps its rig inside "centreBone2", and "faceBone2" is a node at the neck
that turns exactly like the head, drawn over it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
from scenelib import Timeline, node, write  # noqa: E402

DOGS = {"dog1": ("beagle", 0, 70), "dog2": ("dalmatian", 1, 40), "dog3": ("husky", 0, 95)}
LENGTH = 120

for name, (breed, phase, blink) in DOGS.items():
    rig = screenlib.rigs.reactive(screenlib.rigs.puppy(breed, "centreBone2"))
    face = node("faceBone2", position=screenlib.PUP_NECK, children=[
        screenlib.head_part("faceSoap", "misc/puppyFx/faceSoap.png", opacity=0),
        screenlib.head_part("faceDrop", "misc/puppyFx/faceDrop.png", opacity=0),
    ])
    rig["children"].append(face)
    root = node(name, [rig], size=(screenlib.PUP_W, screenlib.PUP_H), anchor=(0, 0))
    tl = Timeline()
    tl.anim("ani1", 0, LENGTH)
    screenlib.rigs.puppy_idle(tl, 0, LENGTH, prefix="centreBone2/", phase=phase, blink_at=blink)
    # the foam and drops tilt with the head
    head = next(k for k in tl.tracks if k == ("centreBone2/head", "rotation"))
    for f, key in sorted(tl.tracks[head].items()):
        tl.key("centreBone2/faceBone2", "rotation", f, key["value"], key["ease"])
    # the spa's puppy answers a touch
    screenlib.rigs.puppy_wiggle(tl, LENGTH + 1, "centreBone2")
    write(f"scenes/{name}.csb", root, tl)
