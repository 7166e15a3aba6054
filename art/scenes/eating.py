#!/usr/bin/env python3
"""The kitchen of the eating activity: Level2.csb and the files nested in it.

Level2.csb (root 960 x 640, placed by the game at the centre of the canvas, so children
sit in layer coordinates). Two puppies wait on the rug ("dogs": Level2Dogs.csb); the one
being fed hops to the bowl spot at the centre, mouth at about (655, 245), where every food
is served ("dummy", the feeding spot at (640, 250)). The red bowl ("bowlUpper", its front
rim, drawn over "bowlMilk" and "bowlFruit") stands in front of it at (655, 165); the
shelf ("grid", buttons "btn1".."btn4") at the right edge; the girl at the left above the
bottom-left buttons. The stove panel ("working1") and the oven panel ("working2") are
shown over the room by the game.

The main timeline is laid out in the order of a meal; the frames the game pauses at
hold the pose that step starts from:
    0     everything offstage, selectors above the screen      (meal reset)
    135   end of "gridIn": shelf, milk and bowl in place        (milk picked up)
    675   end of "bowlIn": bowl back with the plate beside it   (plate picked up)
    1025  the fried egg on its plate                             (egg picked up)
    1165  the baked pizza on the plate                           (pizza picked up)
Each food the puppy is given is cut with the knife on the spot, the pieces go to the
puppy's mouth and a heart ("yum") pops up over its head.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenekit"))
import screenlib  # noqa: E402
import activitylib as act  # noqa: E402
from scenelib import Timeline, file, node, particle, sprite, write  # noqa: E402

rigs = screenlib.rigs
IMG = "misc/eating/"
HAND = "hand-XS.png"
GLOW = "misc/popup/glow.png"
HAND_TIP = (35, -36)          # from the hand's centre to its fingertip: place it at target + this

SEL1, SEL2 = (308, 420), (448, 420)
HIDDEN_Y = 760
DOG_REST = {"dog1": ((220, 150), 0.8), "dog2": ((360, 150), 0.8)}
DOG_FRONT = ((545, 115), 1.0)
MOUTH = (655, 250)
CUT_AT = (655, 232)
YUM_AT = (655, 372)
BOWL_Y = {"bowlBack": 186, "bowlMilk": 190, "bowlFruit": 198, "bowlUpper": 165}
BOWL_X = 655
OFF = 260                     # how far below its place the bowl waits offstage
GRID = (843, 70)
GRID_OUT = (1000, 70)
BUTTONS = {"btn1": 373, "btn2": 269, "btn3": 165, "btn4": 61}   # y in the shelf, 8 points apart; x = 60
MILK_HOME = (445, 121)
PLATE_HOME = (458, 73)
PLATE2_AT = (600, 62)
SERVE_HOME = (600, 75)        # fried egg and pizza on the plate


def pointing_at(x, y, dx=0, dy=0):
    return (x + HAND_TIP[0] + dx, y + HAND_TIP[1] + dy)


def hold(tl, path, prop, *keys):
    """Keys whose last one (and a rest key at frame 0) holds until the next key."""
    keys = list(keys)
    if keys[0][0] == 0 and len(keys[0]) == 2:
        keys[0] = (0, keys[0][1], "step")
    last = keys[-1]
    keys[-1] = (last[0], last[1], "step")
    tl.keys(path, prop, *keys)


# ---------------------------------------------------------------- the girl

def girl_file():
    """Level2_Girl.csb: the girl (the shared rig), "breathing" and "ani1" (she cheers).
    Its tracks name only the rig's parts, so it also runs on a plain girl.csb tree."""
    tl = Timeline()
    tl.anim("breathing", 0, 180)
    up = [1, 1.018]
    tl.keys("body", "scale", (0, [1, 1], "sineInOut"), (45, up, "sineInOut"), (90, [1, 1], "sineInOut"),
            (135, up, "sineInOut"), (180, [1, 1]))
    neck = (100, rigs.GIRL_H - 166)
    raised = (neck[0], neck[1] + 3)
    tl.keys("head", "position", (0, neck, "sineInOut"), (45, raised, "sineInOut"), (90, neck, "sineInOut"),
            (135, raised, "sineInOut"), (180, neck))
    tl.keys("head", "rotation", (0, 0, "sineInOut"), (90, -3, "sineInOut"), (180, 0))
    tl.keys("head/blink", "visible", (0, False), (120, True), (126, False))
    # ani1: a cheer, the arm thrown up twice with a little hop of the head (2.5 s)
    tl.anim("ani1", 181, 330)
    tl.keys("arm", "rotation", (181, 0, "backOut"), (196, -150, "sineInOut"), (214, -120, "sineInOut"),
            (232, -150, "sineInOut"), (250, -120, "sineInOut"), (268, -150, "quadIn"), (300, 0), (330, 0))
    tl.keys("head", "rotation", (181, 0, "sineInOut"), (200, 6, "sineInOut"), (230, -4, "sineInOut"),
            (260, 6, "sineInOut"), (290, 0), (330, 0))
    tl.keys("head/blink", "visible", (181, False), (200, True), (230, False))
    tl.keys("body", "scale", (181, [1, 1], "sineInOut"), (200, [1.02, 0.98], "backOut"), (214, [1, 1.02], "sineInOut"),
            (250, [1, 1], "sineInOut"), (330, [1, 1]))
    # tilt: her answer to a touch
    rigs.girl_tilt(tl, 331)
    write("scenes/Level2_Girl.csb", rigs.girl(), tl)


# ---------------------------------------------------------------- the puppies

def puppy_file(name, breed, phase, blink, answer):
    """Level2_Dog<n>.csb: a puppy (its rig "centreBone2" in a root the outer file places)
    with "ani1" (idle loop, 2 s), "milk" (3 s of happy lapping: the head dips to the bowl
    six times, eyes shut, the tail going fast) and its answer to a touch ("wiggle" or "hop")."""
    rig = "centreBone2/"
    tl = Timeline()
    tl.anim("ani1", 0, 120)
    rigs.puppy_idle(tl, 0, 120, prefix=rig, phase=phase, blink_at=blink)
    s, e = 121, 301
    tl.anim("milk", s, e)
    neck = screenlib.PUP_NECK
    keys = [(s, neck, "sineInOut")]
    for i in range(6):
        keys.append((s + 15 + i * 30, (neck[0], neck[1] - 14), "sineInOut"))
        keys.append((s + 30 + i * 30, neck, "sineInOut"))
    keys[-1] = (e, neck)
    tl.keys(rig + "head", "position", *keys)
    tl.keys(rig + "head", "rotation", (s, 0, "sineInOut"), (s + 20, 5, "sineInOut"), (e - 20, 5, "sineInOut"), (e, 0))
    tl.keys(rig + "head/blink", "visible", (s, False), (s + 10, True), (e - 10, False))
    wag = [(s, 0, "sineInOut")]
    for i in range(1, 18):
        wag.append((s + i * 10, 24 if i % 2 else -24, "sineInOut"))
    wag.append((e, 0))
    tl.keys(rig + "tail", "rotation", *wag)
    answer(tl, e + 1, "centreBone2")
    root = node("root", [rigs.reactive(rigs.puppy(breed, "centreBone2"))], size=(rigs.PUPPY_W, rigs.PUPPY_H),
                anchor=(0, 0))
    write(f"scenes/{name}.csb", root, tl)


def dogs_file():
    """Level2Dogs.csb: the two puppies on a canvas-sized root. "dog1" brings the first
    to the bowl; "dog2" sends it back to its place and brings the second."""
    (r1, s1), (r2, s2) = DOG_REST["dog1"], DOG_REST["dog2"]
    (front, sf) = DOG_FRONT
    root = node("dogs", [
        file("dog1", "Level2_Dog1.csb", position=r1, scale=s1),
        file("dog2", "Level2_Dog2.csb", position=r2, scale=s2),
    ], size=(960, 640))
    tl = Timeline()
    tl.anim("dog1", 0, 60)
    tl.anim("dog2", 61, 121)

    def hop(path, a, b, sa, sb, start):
        top = ((a[0] + b[0]) / 2, max(a[1], b[1]) + 90)
        tl.keys(path, "position", (start, a, "quadOut"), (start + 30, top, "quadIn"), (start + 60, b))
        tl.keys(path, "scale", (start, sa, "sineInOut"), (start + 60, sb))

    hop("dog1", r1, front, s1, sf, 0)
    tl.keys("dog1", "position", (61, front, "sineInOut"), (121, r1))
    tl.keys("dog1", "scale", (61, sf, "sineInOut"), (121, s1))
    hop("dog2", r2, front, s2, sf, 61)
    write("scenes/Level2Dogs.csb", root, tl)


# ---------------------------------------------------------------- the birds

def birds_file():
    """birdFly_2.csb: two little birds crossing high over the kitchen wall, one each way,
    flapping; "fly" is one seamless 12 s loop."""
    W, H = 90, 70
    loop = 720
    wing_anchor = screenlib.pivot_anchor(10, 10, 50, 40)

    def bird(name, y, flip):
        swoop = node("swoop", [
            sprite("wingBack", "misc/birds/wing.png", position=(36, 44), anchor=wing_anchor, rotation=-20,
                   opacity=170, flipX=flip),
            sprite("body", "misc/birds/body.png", position=(W / 2, H / 2), flipX=flip),
            sprite("wing", "misc/birds/wing.png", position=(34, 40), anchor=wing_anchor, flipX=flip),
        ], size=(W, H))
        return node(name, [swoop], size=(W, H), position=(-120, y), scale=0.7)

    root = node("birds", [bird("a", 70, False), bird("b", 20, True)], size=(960, 140))
    tl = Timeline()
    tl.anim("fly", 0, loop)
    tl.keys("a", "position", (0, (-120, 70)), (420, (1040, 70)), (loop, (1040, 70)))
    tl.keys("b", "position", (0, (1080, 20)), (300, (1080, 20)), (700, (-120, 20)), (loop, (-120, 20)))
    for who in ("a", "b"):
        for f in range(0, loop + 1, 10):
            i = f // 10
            tl.key(who + "/swoop/wing", "rotation", f, -38 if i % 2 else 22, "sineInOut")
            tl.key(who + "/swoop/wingBack", "rotation", f, (-38 if i % 2 else 22) - 20, "sineInOut")
        for i in range(0, 13):
            tl.key(who + "/swoop", "position", i * loop // 12, (0, 0 if i % 2 == 0 else -14), "sineInOut")
    write("scenes/birdFly_2.csb", root, tl)


# ---------------------------------------------------------------- the stove panel

STOVE_AT = (470, 250)
PAN = (453, 265)
EGG_HOME = (655, 199)


def stove_file():
    """Level2_Working1.csb: the stove panel (root 960 x 640). "eggBlink" loops the egg's
    wobble and glow (frames 0 and 30: the egg at rest); "eggMove" cracks the egg over the
    pan, the raw egg spreads and fries golden while the game lights "fire" and "smoke"."""
    root = node("working1", [
        sprite("board", IMG + "board.png", position=(520, 300)),
        sprite("stove", IMG + "stove.png", position=STOVE_AT),
        particle("fire", "particles/fire.plist", auto_start=False, position=(PAN[0], PAN[1] - 38)),
        sprite("eggRaw", IMG + "eggRaw.png", position=PAN, opacity=0),
        sprite("eggFried", IMG + "eggFried.png", position=PAN, opacity=0),
        particle("smoke", "particles/smoke.plist", auto_start=False, position=(PAN[0], PAN[1] + 20)),
        sprite("eggGlow", GLOW, position=EGG_HOME, opacity=0, scale=0.7),
        sprite("egg", IMG + "egg.png", position=EGG_HOME),
    ], size=(960, 640))
    tl = Timeline()
    tl.anim("eggBlink", 0, 60)
    tl.keys("egg", "rotation", (0, 0, "sineInOut"), (15, -10, "sineInOut"), (30, 0, "sineInOut"),
            (45, 10, "sineInOut"), (60, 0))
    tl.keys("eggGlow", "opacity", (0, 0, "sineInOut"), (15, 210, "sineInOut"), (30, 0, "sineInOut"),
            (45, 210, "sineInOut"), (60, 0))
    s = 61
    tl.anim("eggMove", s, 300)
    above = (PAN[0] + 10, PAN[1] + 70)
    hold(tl, "egg", "position", (0, EGG_HOME), (s, above), (s + 25, (PAN[0] + 6, PAN[1] + 56)))
    tl.keys("egg", "rotation", (s, 0, "sineInOut"), (s + 20, -25, "quadIn"), (s + 32, 0))
    hold(tl, "egg", "image", (0, IMG + "egg.png"), (s + 32, IMG + "eggCracked.png"))
    hold(tl, "egg", "opacity", (0, 255), (s, 255), (s + 40, 255, "quadIn"), (s + 70, 0))
    tl.keys("eggRaw", "opacity", (s, 0), (s + 34, 0, "quadOut"), (s + 50, 255), (s + 150, 255, "sineInOut"),
            (s + 200, 0))
    tl.keys("eggRaw", "scale", (s, 0.3), (s + 34, 0.3, "backOut"), (s + 60, 1.0))
    tl.keys("eggFried", "opacity", (s, 0), (s + 140, 0, "sineInOut"), (s + 200, 255), (300, 255))
    tl.keys("eggFried", "scale", (s, 1.0), (s + 200, 1.0, "sineInOut"), (s + 215, 1.06, "sineInOut"),
            (s + 230, 1.0))
    write("scenes/Level2_Working1.csb", root, tl)


# ---------------------------------------------------------------- the oven panel

BASE_AT = (400, 300)
OVEN_AT = (640, 300)
OVEN_OFF = (1260, 300)
DOOR_AT = (640, 185)           # the door hangs from its bottom edge (anchor at the hinge)
DOOR_OFF = (1260, 185)
IN_OVEN = (640, 272)
ITEMS_HOME = (600, 216)


def oven_file():
    """Level2_Working2.csb: the oven panel (root 960 x 640). "hand1" points at the bowl of
    toppings (frames 0 and 55: at rest, no hand); "move1" tips the toppings onto the
    base; "ovenIn" slides the oven in; "pizzaMove" opens the door, slides the pizza in,
    closes it and bakes with a warm glow until the pizza is golden; "bakedPizza" opens the
    door again and brings the baked pizza out."""
    root = node("working2", [
        sprite("board", IMG + "board.png", position=(520, 300)),
        sprite("oven", IMG + "oven.png", position=OVEN_OFF),
        sprite("ovenGlow", IMG + "ovenGlow.png", position=(OVEN_OFF[0], 269), opacity=0),
        sprite("pizzaPlate", IMG + "base.png", position=BASE_AT),
        sprite("toppings", IMG + "toppings.png", position=BASE_AT, opacity=0),
        sprite("ovenDoor", IMG + "door.png", position=DOOR_OFF, anchor=(0.5, 0)),
        sprite("pizzaItems", IMG + "toppingsBowl.png", position=ITEMS_HOME),
        sprite("hand", HAND, position=pointing_at(*ITEMS_HOME, 10, -10), opacity=0),
    ], size=(960, 640))
    tl = Timeline()
    # hand1: 1..54, the hand bobbing towards the bowl, which wobbles
    tl.anim("hand1", 1, 54)
    tip = pointing_at(*ITEMS_HOME, 10, -10)
    tl.keys("hand", "opacity", (0, 0, "step"), (1, 255), (54, 255, "step"), (55, 0, "step"))
    tl.keys("hand", "position", (1, tip, "sineInOut"), (27, (tip[0] + 14, tip[1] - 14), "sineInOut"), (54, tip))
    tl.keys("pizzaItems", "rotation", (1, 0, "sineInOut"), (14, -6, "sineInOut"), (27, 0, "sineInOut"),
            (40, 6, "sineInOut"), (54, 0))
    # move1: 56..115
    over = (BASE_AT[0] + 40, BASE_AT[1] + 110)
    hold(tl, "pizzaItems", "position", (0, ITEMS_HOME), (56, over), (70, (over[0], over[1] + 10)))
    tl.keys("pizzaItems", "rotation", (56, 0, "sineInOut"), (75, -70), (100, -70, "sineInOut"), (112, 0))
    hold(tl, "pizzaItems", "opacity", (0, 255), (56, 255), (100, 255), (115, 0))
    tl.keys("toppings", "opacity", (0, 0), (75, 0, "quadOut"), (100, 255), (380, 255, "sineInOut"), (430, 0))
    tl.keys("toppings", "scale", (75, 0.8, "backOut"), (100, 1.0))
    # ovenIn: 116..176
    tl.keys("oven", "position", (116, OVEN_OFF, "backOut"), (176, OVEN_AT))
    tl.keys("ovenGlow", "position", (116, (OVEN_OFF[0], 269), "backOut"), (176, (OVEN_AT[0], 269)))
    tl.keys("ovenDoor", "position", (116, DOOR_OFF, "backOut"), (176, DOOR_AT))
    # pizzaMove: 177..560, in it goes and bakes
    tl.anim("pizzaMove", 177, 560)
    tl.keys("ovenDoor", "scale", (0, [1, 1]), (177, [1, 1], "quadOut"), (192, [1, 0.12]), (232, [1, 0.12], "backOut"),
            (250, [1, 1]), (561, [1, 1], "quadOut"), (576, [1, 0.12]), (616, [1, 0.12], "backOut"), (632, [1, 1]),
            (650, [1, 1]))
    hold(tl, "pizzaPlate", "position", (0, BASE_AT), (192, BASE_AT, "sineInOut"), (232, IN_OVEN),
         (580, IN_OVEN, "backOut"), (612, (520, 240)))
    tl.keys("pizzaPlate", "scale", (0, 1.0), (192, 1.0, "sineInOut"), (232, 0.78), (580, 0.78, "backOut"),
            (612, 1.1))
    hold(tl, "toppings", "position", (0, BASE_AT), (192, BASE_AT, "sineInOut"), (232, IN_OVEN))
    tl.keys("toppings", "scale", (192, 1.0, "sineInOut"), (232, 0.78))
    hold(tl, "pizzaPlate", "image", (0, IMG + "base.png"), (405, IMG + "pizza.png"))
    glow = [(0, 0), (250, 0, "sineInOut")]
    for i, f in enumerate(range(280, 521, 40)):
        glow.append((f, 235 if i % 2 == 0 else 150, "sineInOut"))
    glow += [(545, 0)]
    tl.keys("ovenGlow", "opacity", *glow)
    tl.keys("ovenGlow", "scale", (250, 1.0, "sineInOut"), (400, 1.04, "sineInOut"), (545, 1.0))
    # bakedPizza: 561..650, out it comes
    tl.anim("bakedPizza", 561, 650)
    tl.anim("move1", 56, 115)
    tl.anim("ovenIn", 116, 176)
    write("scenes/Level2_Working2.csb", root, tl)


# ---------------------------------------------------------------- the kitchen

def food_anim(tl, name, item, home, whole, cut, start, length=80):
    """One shelf food: on the board in front of the puppy, two strokes of the knife, the
    cut pieces to the puppy's mouth, a heart."""
    s, e = start, start + length - 1
    tl.anim(name, s, e)
    hold(tl, item, "position", (0, home), (s, CUT_AT), (s + 48, CUT_AT, "quadIn"), (s + 66, (MOUTH[0] + 4, MOUTH[1] + 14)))
    hold(tl, item, "scale", (0, 1.0), (s, 1.0), (s + 48, 1.0, "quadIn"), (s + 70, 0))
    hold(tl, item, "image", (0, IMG + whole), (s + 24, IMG + cut))
    knife(tl, s + 2)
    yum(tl, s + 60, e)


def knife(tl, s):
    up, down = (CUT_AT[0] + 70, CUT_AT[1] + 64), (CUT_AT[0] + 34, CUT_AT[1] + 16)
    hold(tl, "knife", "opacity", (0, 0), (s, 0), (s + 4, 255), (s + 40, 255), (s + 46, 0))
    hold(tl, "knife", "position", (0, up), (s, up, "quadIn"), (s + 10, down, "quadOut"), (s + 20, up, "quadIn"),
         (s + 30, (down[0] - 16, down[1]), "quadOut"), (s + 40, up))
    hold(tl, "knife", "rotation", (0, -20), (s, -20, "quadIn"), (s + 10, 12, "quadOut"), (s + 20, -20, "quadIn"),
         (s + 30, 12, "quadOut"), (s + 40, -20))


def yum(tl, s, e):
    hold(tl, "yum", "opacity", (0, 0), (s, 0), (s + 6, 255), (e - 6, 255), (e, 0))
    hold(tl, "yum", "position", (0, YUM_AT), (s, YUM_AT, "quadOut"), (e, (YUM_AT[0], YUM_AT[1] + 40)))
    hold(tl, "yum", "scale", (0, 0.5), (s, 0.5, "backOut"), (s + 12, 1.1))


def bowl_parts():
    out = [sprite("bowlBack", IMG + "bowlBack.png", position=(BOWL_X, BOWL_Y["bowlBack"] - OFF)),
           sprite("bowlMilk", IMG + "bowlMilk.png", position=(BOWL_X, BOWL_Y["bowlMilk"] - OFF), opacity=0, scale=0.6),
           sprite("bowlFruit", IMG + "bowlFruit.png", position=(BOWL_X, BOWL_Y["bowlFruit"] - OFF), scale=0)]
    return out


def bowl_move(tl, start, end, coming_in, ease):
    for name, y in BOWL_Y.items():
        a, b = (y - OFF, y) if coming_in else (y, y - OFF)
        tl.keys(name, "position", (start, (BOWL_X, a), ease), (end, (BOWL_X, b), "step"))


def hand_loop(tl, name, start, target):
    e = start + 59
    tl.anim(name, start, e)
    tip = pointing_at(*target)
    tl.keys("hand", "opacity", (start, 255), (e, 255, "step"), (e + 1, 0, "step"))
    tl.keys("hand", "position", (start, tip, "sineInOut"), (start + 30, (tip[0] + 16, tip[1] - 16), "sineInOut"), (e, tip, "step"))


def kitchen():
    parts, tl = act.frame_parts(SEL1, SEL2, HIDDEN_Y, IMG + "select.png")
    grid = node("grid", [sprite("shelf", IMG + "shelf.png", position=(60, 215))] +
                [sprite(b, IMG + b + ".png", position=(60, y)) for b, y in BUTTONS.items()],
                size=(120, 430), position=GRID_OUT)
    root = screenlib.screen_root([
        sprite("bg", "misc/eating/bg.png", position=(480, 320)),
        file("birds", "birdFly_2.csb", position=(0, 490)),
        file("girl", "Level2_Girl.csb", position=(20, 95)),
        file("dogs", "Level2Dogs.csb", position=(0, 0)),
        grid,
        *bowl_parts(),
        sprite("milkStream", IMG + "stream.png", position=(672, 296), anchor=(0.5, 1), opacity=0, scale=[1, 0]),
        node("milk", [
            sprite("glow", GLOW, position=(45, 70), opacity=0),
            sprite("art", IMG + "milk.png", position=(45, 70)),
        ], size=(90, 140), anchor=(0.5, 0.5), position=(MILK_HOME[0], -120)),
        sprite("plate", IMG + "plate.png", position=(PLATE_HOME[0], -120)),
        sprite("plate2", IMG + "plateEmpty.png", position=PLATE2_AT),
        sprite("eggMain", IMG + "eggFried.png", position=SERVE_HOME, scale=0.85),
        sprite("pizzaMain", IMG + "pizza.png", position=SERVE_HOME, scale=0.55),
        sprite("item1", IMG + "sausage.png", position=(903, 443)),
        sprite("item2", IMG + "carrot.png", position=(903, 339)),
        sprite("item3", IMG + "apple.png", position=(903, 131)),
        sprite("knife", IMG + "knife.png", position=(CUT_AT[0] + 70, CUT_AT[1] + 64), opacity=0, rotation=-20),
        sprite("yum", IMG + "yum.png", position=YUM_AT, opacity=0, scale=0.5),
        node("dummy", size=(90, 90), anchor=(0.5, 0.5), position=(640, 250)),
        sprite("bowlUpper", IMG + "bowlFront.png", position=(BOWL_X, BOWL_Y["bowlUpper"] - OFF)),
        *parts,
        file("working1", "Level2_Working1.csb", position=(0, 0)),
        file("working2", "Level2_Working2.csb", position=(0, 0)),
        sprite("hand", HAND, position=pointing_at(*PLATE_HOME), opacity=0),
    ])

    # gridIn 107..135: the selectors' bubbles pop away; shelf, milk and bowl come in.
    tl.anim("gridIn", 107, 135)
    tl.keys("grid", "position", (0, GRID_OUT), (107, GRID_OUT, "backOut"), (135, GRID, "step"),
            (1316, GRID, "quadIn"), (1360, GRID_OUT))
    for sel in ("select1", "select2"):
        # "btnIn" drops the bubbles in whole again, also over a meal that has begun
        tl.keys(sel + "/icon", "opacity", (0, 255), (45, 255), (107, 255, "quadIn"), (122, 0, "step"))
    tl.keys("select1/glow", "opacity", (107, 0), (122, 0))
    tl.keys("select2/icon", "opacity", (1330, 0, "quadOut"), (1350, 255, "step"))
    tl.keys("milk", "position", (0, (MILK_HOME[0], -120)), (107, (MILK_HOME[0], -120), "backOut"), (135, MILK_HOME, "step"))
    bowl_move(tl, 107, 135, True, "backOut")

    # milkBlink 136..195 (looped): the carton wiggles and glows
    tl.anim("milkBlink", 136, 195)
    tl.keys("milk/glow", "opacity", (136, 0, "sineInOut"), (165, 220, "sineInOut"), (195, 0))
    tl.keys("milk/art", "rotation", (136, 0, "sineInOut"), (150, -7, "sineInOut"), (165, 0, "sineInOut"),
            (180, 7, "sineInOut"), (195, 0))

    # milkMove 196..436: the carton tips over the bowl and the milk pours, then it leaves
    tl.anim("milkMove", 196, 436)
    pour = (740, 310)
    tl.keys("milk", "position", (196, (700, 330), "quadOut"), (215, pour), (400, pour, "quadIn"),
            (436, (1080, 420), "step"))
    tl.keys("milk", "rotation", (0, 0), (215, 0, "sineInOut"), (240, -100), (380, -100, "sineInOut"), (400, 0))
    tl.keys("milkStream", "opacity", (0, 0), (236, 0), (244, 255), (372, 255), (384, 0))
    tl.keys("milkStream", "scale", (0, [1, 0]), (236, [1, 0], "quadOut"), (250, [1, 0.85]), (372, [1, 0.85]),
            (384, [1, 0.2]), (385, [1, 0]))
    tl.keys("bowlMilk", "opacity", (0, 0), (240, 0, "sineInOut"), (380, 255))
    tl.keys("bowlMilk", "scale", (0, 0.6), (240, 0.6, "sineInOut"), (380, 1.0))

    # bowlOut 437..480
    tl.anim("bowlOut", 437, 480)
    bowl_move(tl, 437, 480, False, "quadIn")

    food_anim(tl, "itemMove1", "item1", (903, 443), "sausage.png", "sausageCut.png", 481)
    food_anim(tl, "item2", "item2", (903, 339), "carrot.png", "carrotCut.png", 561)

    # bowlIn 641..675: the bowl comes back, the plate of fruit beside it
    tl.anim("bowlIn", 641, 675)
    bowl_move(tl, 641, 675, True, "backOut")
    tl.keys("plate", "position", (0, (PLATE_HOME[0], -120)), (641, (PLATE_HOME[0], -120), "backOut"),
            (675, PLATE_HOME, "step"))

    hand_loop(tl, "hand", 676, (PLATE_HOME[0] + 20, PLATE_HOME[1] + 10))
    tl.keys("hand", "opacity", (0, 0, "step"))

    # plateMove 736..855: the plate tips the fruit into the bowl and goes back down, empty
    tl.anim("plateMove", 736, 855)
    over = (600, 268)
    tl.keys("plate", "position", (736, over), (815, over, "quadInOut"), (855, PLATE_HOME, "step"))
    tl.keys("plate", "rotation", (0, 0), (736, 0, "sineInOut"), (760, 60), (800, 60, "sineInOut"), (815, 0))
    hold(tl, "plate", "image", (0, IMG + "plate.png"), (790, IMG + "plateEmpty.png"))
    tl.keys("bowlFruit", "scale", (0, 0), (766, 0, "backOut"), (800, 1.0))
    tl.keys("bowlFruit", "visible", (0, True), (736, True), (900, False))

    # plateOut 856..900: plate and bowl leave
    tl.anim("plateOut", 856, 900)
    tl.keys("plate", "position", (856, PLATE_HOME, "quadIn"), (900, (PLATE_HOME[0], -120), "step"))
    bowl_move(tl, 856, 900, False, "quadIn")

    food_anim(tl, "item3", "item3", (903, 131), "apple.png", "appleCut.png", 901)

    # handEgg 1026..1085, eggMove 1086..1160: the fried egg to the puppy, in three bites
    hand_loop(tl, "handEgg", 1026, (SERVE_HOME[0] + 10, SERVE_HOME[1] + 10))
    tl.anim("eggMove", 1086, 1160)
    hold(tl, "eggMain", "position", (0, SERVE_HOME), (1086, (MOUTH[0], MOUTH[1] - 14)))
    hold(tl, "eggMain", "scale", (0, 0.85), (1100, 0.85, "backOut"), (1112, 0.6), (1124, 0.6, "backOut"),
         (1136, 0.35), (1144, 0.35, "quadIn"), (1152, 0))
    yum(tl, 1110, 1160)

    # handPizza 1166..1225, pizzaMove 1226..1315: the pizza, bite by bite
    hand_loop(tl, "handPizza", 1166, (SERVE_HOME[0] + 10, SERVE_HOME[1] + 10))
    tl.anim("pizzaMove", 1226, 1315)
    hold(tl, "pizzaMain", "position", (0, SERVE_HOME), (1226, (MOUTH[0], MOUTH[1] - 10)))
    hold(tl, "pizzaMain", "scale", (0, 0.55), (1240, 0.55, "backOut"), (1254, 0.42), (1268, 0.42, "backOut"),
         (1282, 0.28), (1292, 0.28, "quadIn"), (1302, 0))
    yum(tl, 1250, 1315)

    # dridOut 1316..1360: the shelf and the plate leave, the second puppy's bubble comes back
    tl.anim("dridOut", 1316, 1360)
    tl.keys("plate2", "position", (0, PLATE2_AT), (1316, PLATE2_AT, "quadIn"), (1350, (PLATE2_AT[0], -100), "step"))

    write("scenes/Level2.csb", root, tl)


girl_file()
puppy_file("Level2_Dog1", "golden", 0, 60, rigs.puppy_wiggle)
puppy_file("Level2_Dog2", "dalmatian", 1, 90, rigs.puppy_hop)
dogs_file()
birds_file()
stove_file()
oven_file()
kitchen()
