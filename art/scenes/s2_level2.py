#!/usr/bin/env python3
"""Level2.csb: the kitchen of the eating activity (root 960 x 640, placed by the game at
the centre of the canvas, so children sit in layer coordinates).

Laid out for the meals: the puppies wait on the rug in "dogs" ("dog1", "dog2"); the
bowl will stand in front of them near (655, 170) with the feeding spot at (640, 250);
milk and plate come in at the lower middle; the food shelf at the right edge. The girl
("girl", a nested girl.csb) stands at the left above the bottom-left buttons (home
(40, 42), next (129.93, 42), sound (221.46, 42)). "select1" and "select2" are the puppy
selectors (bubbles asking for food) above the puppies; the game pulses "select1".
  "btnIn"  : the selectors drop in from above the screen (frame 0: above it).
  "shampo" : loop; a glow breathes behind selector 1 and its bubble wiggles.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens2"))
import s2lib  # noqa: E402
import s2activity as act  # noqa: E402
from scenelib import node, sprite, write  # noqa: E402

SEL1, SEL2 = (475, 438), (705, 438)
HIDDEN_Y = 760

parts, tl = act.frame_parts(SEL1, SEL2, HIDDEN_Y, "misc/eating/select.png")
root = s2lib.screen_root([
    sprite("bg", "misc/eating/bg.png", position=(480, 320)),
    act.girl(),
    node("dogs", [
        s2lib.rigs.puppy("golden", "dog1", position=(370, 150), scale=0.95),
        s2lib.rigs.puppy("dalmatian", "dog2", position=(600, 150), scale=0.95),
    ], size=(960, 640)),
    *parts,
])
write("scenes/Level2.csb", root, tl)
