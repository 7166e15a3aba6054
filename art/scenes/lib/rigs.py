"""Character rigs shared by the scene scripts: the four puppies and the girl.

Each rig is a node tree whose parts are the drawings of art/svg/Armatures/<who>/, all on
one canvas, so a part placed at its canvas position rebuilds the character. A part that
turns is a sprite anchored at its pivot, or a plain node placed at the pivot.

Canvas points here are y-up (scene coordinates): an SVG point (x, y) is (x, H - y).
"""

from scenelib import node, sprite

PUPPY_W, PUPPY_H = 220, 240
BREEDS = ("golden", "dalmatian", "beagle", "husky")


def _at(x, y_svg, w, h):
    """Anchor and position of a full-canvas part pivoting at SVG point (x, y_svg)."""
    y = h - y_svg
    return (x / w, y / h), (x, y)


def puppy(breed, name="", **fields):
    """A sitting puppy, root 220 x 240 with anchor (0, 0): the caller places its bottom-left.

    Parts (paths for timeline tracks): "tail", "body", "head" (a node at the neck),
    "head/face", "head/blink" (hidden), "head/earL", "head/earR".
    """
    W, H = PUPPY_W, PUPPY_H
    img = f"Armatures/puppies/{breed}/"
    tail_anchor, tail_pos = _at(150, 192, W, H)
    neck = (110, H - 140)
    # Ear pivots where they join the head; the husky's stand up from a little further in.
    ear_l, ear_r = ((76, 48), (144, 48)) if breed == "husky" else ((70, 46), (150, 46))

    def ear(part, px, py):
        anchor, pos = _at(px, py, W, H)
        return sprite(part, img + part + ".png", anchor=anchor,
                      position=(pos[0] - neck[0], pos[1] - neck[1]))

    face = sprite("face", img + "head.png", position=(W / 2 - neck[0], H / 2 - neck[1]))
    blink = sprite("blink", img + "blink.png", position=(W / 2 - neck[0], H / 2 - neck[1]),
                   visible=False)
    ears = [ear("earL", *ear_l), ear("earR", *ear_r)]
    head_parts = ears + [face, blink] if breed == "husky" else [face, blink] + ears
    return node(name, size=(W, H), anchor=(0, 0), children=[
        sprite("tail", img + "tail.png", anchor=tail_anchor, position=tail_pos),
        sprite("body", img + "body.png", anchor=(0.5, 0), position=(W / 2, 0)),
        node("head", position=neck, children=head_parts),
    ], **fields)


def puppy_idle(tl, start, length=120, prefix="", phase=0, wag=18, tilt=6, blink_at=70):
    """Idle loop on a puppy rig: tail wag, head tilt, ear flop, a blink, breathing.

    Keys run from `start` to `start + length` and both ends hold the rest pose, so the
    range loops cleanly. `phase` (0 or 1) mirrors the tilt so that puppies side by side
    do not move as one. Returns the last frame.
    """
    p = prefix
    s, e = start, start + length
    sign = -1 if phase else 1
    # tail: quick wags, eight swings per loop
    step = length / 8
    keys = [(s, 0, "sineInOut")]
    for i in range(8):
        keys.append((s + round(step * (i + 0.5)), wag * (1 if i % 2 else -1), "sineInOut"))
    keys.append((e, 0))
    tl.keys(p + "tail", "rotation", *keys)
    # head: tilt one way, back, the other way, back
    q = length // 4
    tl.keys(p + "head", "rotation", (s, 0, "sineInOut"), (s + q, tilt * sign, "sineInOut"),
            (s + 2 * q, 0, "sineInOut"), (s + 3 * q, -tilt * 0.7 * sign, "sineInOut"), (e, 0))
    # ears follow the head a little late and overshoot: a floppy bounce
    for ear, d in (("earL", 1), ("earR", -1)):
        tl.keys(p + "head/" + ear, "rotation", (s, 0, "sineInOut"), (s + q + 8, 8 * d * sign, "sineInOut"),
                (s + 2 * q + 4, -3 * d * sign, "sineInOut"), (s + 2 * q + 16, 0, "sineInOut"),
                (s + 3 * q + 8, -5 * d * sign, "sineInOut"), (e, 0))
    # breathing
    tl.keys(p + "body", "scale", (s, [1, 1], "sineInOut"), (s + length // 2, [1, 1.025], "sineInOut"),
            (e, [1, 1]))
    # a blink
    b = s + blink_at
    tl.keys(p + "head/blink", "visible", (s, False), (b, True), (b + 6, False))
    return e


GIRL_W, GIRL_H = 200, 340


def girl(name="", **fields):
    """The girl, root 200 x 340 with anchor (0, 0).

    Parts: "body" (anchored at the feet), "arm" (anchored at the shoulder), "head" (a node
    at the neck) with "head/face" and "head/blink" (hidden).
    """
    W, H = GIRL_W, GIRL_H
    img = "Armatures/girl/"
    arm_anchor, arm_pos = _at(134, 190, W, H)
    neck = (100, H - 166)
    return node(name, size=(W, H), anchor=(0, 0), children=[
        sprite("body", img + "body.png", anchor=(0.5, 0), position=(W / 2, 0)),
        sprite("arm", img + "arm.png", anchor=arm_anchor, position=arm_pos),
        node("head", position=neck, children=[
            sprite("face", img + "head.png", position=(W / 2 - neck[0], H / 2 - neck[1])),
            sprite("blink", img + "blink.png", position=(W / 2 - neck[0], H / 2 - neck[1]),
                   visible=False),
        ]),
    ], **fields)


# ---------------------------------------------------------------- answers to a touch
# A character answers a tap with a short animation of its own, played by the game on a
# timeline of its own beside the one its steps and idle loop play. So each answer keys
# only what no other animation of the file moves: a puppy's rig node as a whole (the rig
# inside the file's root, which outer files place), the girl's face and blink sprites. The
# game's contract: "wiggle", "hop", "tilt", each put after every other key of its file.

REACTION_LENGTH = 48   # 0.8 s at 60 frames a second


def reactive(rig):
    """Pivots a puppy rig nested in its file's root at its bottom centre, so that it can
    sway and hop there; what it draws stays where it was."""
    rig["anchor"] = [0.5, 0]
    rig["position"] = [PUPPY_W / 2, 0]
    return rig


def puppy_wiggle(tl, start, rig_path, name="wiggle"):
    """A happy wiggle of the whole puppy from side to side, with a squash as it starts."""
    s, e = start, start + REACTION_LENGTH
    tl.anim(name, s, e)
    tl.keys(rig_path, "rotation", (s, 0, "sineInOut"), (s + 6, -9, "sineInOut"), (s + 14, 9, "sineInOut"),
            (s + 22, -8, "sineInOut"), (s + 30, 6, "sineInOut"), (s + 39, -3, "sineInOut"), (e, 0))
    tl.keys(rig_path, "scale", (s, [1, 1], "sineInOut"), (s + 6, [1.05, 0.95], "sineInOut"),
            (s + 20, [0.98, 1.03], "sineInOut"), (e, [1, 1]))
    return e


def puppy_hop(tl, start, rig_path, name="hop"):
    """A little hop of joy: crouch, jump, land with a squash and settle."""
    s, e = start, start + REACTION_LENGTH
    base = (PUPPY_W / 2, 0)
    tl.anim(name, s, e)
    tl.keys(rig_path, "position", (s, base), (s + 7, base, "quadOut"), (s + 19, (base[0], 30), "quadIn"),
            (s + 31, base), (e, base))
    tl.keys(rig_path, "scale", (s, [1, 1], "sineInOut"), (s + 7, [1.08, 0.9], "quadOut"),
            (s + 16, [0.95, 1.07], "sineInOut"), (s + 31, [1.08, 0.92], "quadOut"), (s + 40, [0.99, 1.01], "sineInOut"),
            (e, [1, 1]))
    return e


def girl_tilt(tl, start, name="tilt"):
    """The girl tilts her head one way, giggles it back the other, and comes back."""
    s, e = start, start + REACTION_LENGTH
    tl.anim(name, s, e)
    keys = [(s, 0, "sineInOut"), (s + 10, -12, "sineInOut"), (s + 24, -10, "sineInOut"), (s + 34, 5, "sineInOut"),
            (s + 42, -2, "sineInOut"), (e, 0)]
    bob = [(s, [1, 1], "sineInOut"), (s + 12, [1.03, 1.03], "sineInOut"), (s + 20, [1, 1], "sineInOut"),
           (s + 28, [1.03, 1.03], "sineInOut"), (e, [1, 1])]
    for part in ("head/face", "head/blink"):
        tl.keys(part, "rotation", *keys)
        tl.keys(part, "scale", *bob)
    return e
