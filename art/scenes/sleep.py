#!/usr/bin/env python3
"""sleep.csb: the sleep screen at the end of the play time (canvas-sized).

Three puppies on a blanket under the night sky. "fallAsleep" (6 s): one after the other
they yawn (eyes squeezed, mouth wide, head back), then close their eyes and let their heads
droop. "asleep" (4 s, looped): they breathe slowly, eyes shut, and small z's float up.
The game's own wake button lies over the top-right corner; nothing here is a button.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "lib"))
from scenelib import Timeline, add, node, sprite, write  # noqa: E402
import rigs  # noqa: E402

PUPS = [("golden", 150), ("beagle", 370), ("husky", 590)]  # breed, x of the bottom-left corner
FLOOR = 64
YAWN_AT = [30, 120, 210]     # frame each yawn begins
YAWN_LEN = 60
FALL_END = 360
LOOP_START, LOOP_END = 361, 600
NECK = (110, rigs.PUPPY_H - 140)

children = [sprite("night", "misc/sleep/night.png", position=(480, 320))]
for i, (breed, x) in enumerate(PUPS):
    pup = rigs.puppy(breed, f"pup{i + 1}", position=(x, FLOOR))
    head = next(c for c in pup["children"] if c["name"] == "head")
    add(head, sprite("yawn", "misc/sleep/yawn.png", position=(110 - NECK[0], 120 - NECK[1]), visible=False))
    children.append(pup)
    children.append(sprite(f"zzz{i + 1}", "misc/sleep/zzz.png", position=(x + 190, FLOOR + 230), opacity=0))
root = node("root", children, size=(960, 640))

tl = Timeline()
tl.anim("fallAsleep", 0, FALL_END)
tl.anim("asleep", LOOP_START, LOOP_END)
for i in range(3):
    p = f"pup{i + 1}/"
    s = YAWN_AT[i]
    droop = 9 if i % 2 == 0 else -9
    tl.keys(p + "head/yawn", "visible", (0, False), (s, True), (s + YAWN_LEN, False), (LOOP_START, False))
    tl.keys(p + "head/blink", "visible", (0, False), (s, True), (LOOP_START, True), (LOOP_END, True))
    tl.keys(p + "head", "rotation", (0, 0), (s, 0, "sineInOut"), (s + 20, -8, "sineInOut"),
            (s + YAWN_LEN, -8, "sineInOut"), (s + YAWN_LEN + 40, droop, "sineInOut"), (FALL_END, droop),
            (LOOP_START, droop, "sineInOut"), (LOOP_START + 120, droop + 2, "sineInOut"), (LOOP_END, droop))
    tl.keys(p + "head", "position", (0, NECK), (s + YAWN_LEN, NECK, "sineInOut"),
            (s + YAWN_LEN + 40, (NECK[0], NECK[1] - 8)), (FALL_END, (NECK[0], NECK[1] - 8)),
            (LOOP_START, (NECK[0], NECK[1] - 8)), (LOOP_END, (NECK[0], NECK[1] - 8)))
    # slow breaths: one and a half in the loop would not join, so two
    tl.keys(p + "body", "scale", (0, [1, 1]), (FALL_END, [1, 1]), (LOOP_START, [1, 1], "sineInOut"),
            (LOOP_START + 60, [1, 1.03], "sineInOut"), (LOOP_START + 120, [1, 1], "sineInOut"),
            (LOOP_START + 180, [1, 1.03], "sineInOut"), (LOOP_END, [1, 1]))
    tl.keys(p + "tail", "rotation", (0, 0), (LOOP_START, 0), (LOOP_END, 0))
    # a z rises from each sleeper, one after the other
    z = f"zzz{i + 1}"
    start = LOOP_START + 10 + i * 70
    base = (PUPS[i][1] + 190, FLOOR + 230)
    tl.keys(z, "opacity", (0, 0), (LOOP_START, 0), (start, 0, "sineInOut"), (start + 40, 255, "sineInOut"),
            (start + 150, 0), (LOOP_END, 0))
    tl.keys(z, "position", (0, base), (LOOP_START, base), (start, base, "sineInOut"), (start + 150, (base[0] + 20, base[1] + 70)),
            (LOOP_END, base))
write("scenes/sleep.csb", root, tl)
