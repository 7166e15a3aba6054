#!/usr/bin/env python3
"""Level3.csb: the vet room of the treatment activity (root 960 x 640, placed by the game
at the centre of the canvas, so children sit in layer coordinates).

Laid out for the check-up: the patient "dogs/dog1" sits on the examination table with
its chest at the treatment spot (530, 175); "dogs/dog2" waits at the right. Each puppy
keeps its rig in a body node ("dog1/centreBone2", "dog2/centreBone"), where the
bandages will go. The girl ("girl", a nested girl.csb) stands at the left above the
bottom-left buttons (home (40, 42), next (129.93, 42), sound (221.46, 42)). "select1"
and "select2" are the puppy selectors (bubbles with a first-aid cross).
  "btnIn"  : the selectors drop in from above the screen (frame 0: above it).
  "shampo" : loop; a glow breathes behind selector 1 and its bubble wiggles.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens2"))
import s2lib  # noqa: E402
import s2activity as act  # noqa: E402
from scenelib import node, sprite, write  # noqa: E402

SEL1, SEL2 = (540, 452), (802, 318)
HIDDEN_Y = 760


def patient(name, body, breed, position, scale):
    return node(name, [s2lib.rigs.puppy(breed, body)], size=(s2lib.PUP_W, s2lib.PUP_H),
                anchor=(0, 0), position=position, scale=scale)


parts, tl = act.frame_parts(SEL1, SEL2, HIDDEN_Y, "misc/treatment/select.png")
root = s2lib.screen_root([
    sprite("bg", "misc/treatment/bg.png", position=(480, 320)),
    act.girl(),
    sprite("table", "misc/treatment/table.png", position=(540, 85)),
    node("dogs", [
        patient("dog1", "centreBone2", "beagle", (430, 138), 1.0),
        patient("dog2", "centreBone", "husky", (718, 40), 0.75),
    ], size=(960, 640)),
    *parts,
])
write("scenes/Level3.csb", root, tl)
