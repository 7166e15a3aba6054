"""The main menu: "mainMenu.csb" and the files nested in it.

mainMenu.csb      the garden, sun, clouds, birds ("BirdAni"), buttons and characters
MainplayBtn.csb   the big play button: "inComing", "ani", "outGoing"
MainmoreFun.csb   the gift button: "inComing", "ani"
Maintitle.csb     the title: "inComing", "ani", "touchani"
mainDog1-4.csb    the four puppies: "ani1"
girl.csb          the girl: "Breathing" (and "breathing", the same frames), "ani1"

Buttons and the title have a root the size of their art, anchored at its centre, so the
menu places them by their centre and the game's hit tests see the whole button. Their
timelines animate children only, never the root, which the menu places.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "lib"))

from scenelib import Timeline, file, node, particle, sprite, write  # noqa: E402
import rigs  # noqa: E402

IMG = "misc/mainMenu/"
BURST = "particles/explosion11.plist"


def play_button():
    root = node("", size=(200, 200), anchor=(0.5, 0.5), children=[
        sprite("play", IMG + "play.png", position=(100, 100), scale=0, children=[
            particle("playexp", BURST, auto_start=False, position=(100, 100)),
        ]),
    ])
    tl = Timeline()
    # pops in: nothing, a bit too big, settles
    tl.anim("inComing", 0, 40)
    tl.keys("play", "scale", (0, 0, "quadOut"), (24, 1.1, "sineInOut"), (40, 1))
    tl.keys("play", "rotation", (0, -25, "quadOut"), (24, 4, "sineInOut"), (40, 0))
    # breathes: two soft pulses in two seconds
    tl.anim("ani", 41, 160)
    tl.keys("play", "scale", (41, 1, "sineInOut"), (71, 1.08, "sineInOut"), (101, 1, "sineInOut"),
            (131, 1.08, "sineInOut"), (160, 1))
    # swells a little, then shrinks away
    tl.anim("outGoing", 161, 190)
    tl.keys("play", "scale", (161, 1, "quadOut"), (169, 1.15, "quadIn"), (190, 0))
    tl.keys("play", "rotation", (161, 0, "quadIn"), (190, 30))
    write("scenes/MainplayBtn.csb", root, tl)


def more_fun_button():
    root = node("", size=(130, 130), anchor=(0.5, 0.5), children=[
        sprite("btn", IMG + "moreFun.png", position=(65, 65), scale=0),
    ])
    tl = Timeline()
    tl.anim("inComing", 0, 40)
    tl.keys("btn", "scale", (0, 0, "quadOut"), (24, 1.1, "sineInOut"), (40, 1))
    tl.keys("btn", "rotation", (0, 30, "quadOut"), (24, -4, "sineInOut"), (40, 0))
    # the gift shakes now and then, as if something were inside
    tl.anim("ani", 41, 160)
    tl.keys("btn", "rotation", (41, 0), (70, 0, "sineInOut"), (76, -9, "sineInOut"), (82, 9, "sineInOut"),
            (88, -7, "sineInOut"), (94, 5, "sineInOut"), (100, 0), (160, 0))
    tl.keys("btn", "scale", (41, 1), (70, 1, "sineInOut"), (85, 1.08, "sineInOut"), (104, 1), (160, 1))
    write("scenes/MainmoreFun.csb", root, tl)


def title():
    home = (280, 120)
    above = (280, 420)  # out of sight above the screen until it drops in
    root = node("", size=(560, 240), anchor=(0.5, 0.5), children=[
        node("art", position=above, children=[
            sprite("waggers", IMG + "title_waggers.png", position=(0, -44)),
            sprite("tail", IMG + "title_tail.png", position=(-40, 62)),
        ]),
    ])
    tl = Timeline()
    tl.anim("inComing", 0, 50)
    tl.keys("art", "position", (0, above, "bounceOut"), (50, home))
    tl.keys("art", "scale", (0, 1), (36, [1, 1], "quadOut"), (42, [1.08, 0.92], "sineInOut"), (50, [1, 1]))
    # gentle wobble: the two words rock against each other
    tl.anim("ani", 51, 170)
    tl.keys("art/tail", "rotation", (51, 0, "sineInOut"), (81, -3, "sineInOut"), (111, 0, "sineInOut"),
            (141, 3, "sineInOut"), (170, 0))
    tl.keys("art/waggers", "rotation", (51, 0, "sineInOut"), (81, 2, "sineInOut"), (111, 0, "sineInOut"),
            (141, -2, "sineInOut"), (170, 0))
    tl.keys("art/waggers", "scale", (51, 1, "sineInOut"), (111, 1.03, "sineInOut"), (170, 1))
    # a happy hop when tapped: squash, jump, land, wiggle
    tl.anim("touchani", 171, 230)
    tl.keys("art", "position", (171, home), (177, home, "quadOut"), (190, (280, 140), "quadIn"),
            (203, home), (230, home))
    tl.keys("art", "scale", (171, [1, 1], "quadOut"), (177, [1.1, 0.88], "quadOut"), (185, [0.94, 1.08], "sineInOut"),
            (203, [1, 1], "quadOut"), (208, [1.08, 0.93], "sineInOut"), (216, [1, 1]), (230, [1, 1]))
    tl.keys("art/tail", "rotation", (171, 0), (185, 0, "sineInOut"), (195, -7, "sineInOut"), (206, 5, "sineInOut"),
            (218, -2, "sineInOut"), (230, 0))
    tl.keys("art/waggers", "rotation", (171, 0), (185, 0, "sineInOut"), (195, 4, "sineInOut"), (206, -4, "sineInOut"),
            (218, 2, "sineInOut"), (230, 0))
    write("scenes/Maintitle.csb", root, tl)


def dogs():
    # breed, tilt phase, blink frame, wag size: each puppy moves in its own way
    looks = [("golden", 0, 70, 18), ("dalmatian", 1, 34, 20), ("beagle", 0, 96, 22), ("husky", 1, 52, 14)]
    for n, (breed, phase, blink_at, wag) in enumerate(looks, start=1):
        tl = Timeline()
        tl.anim("ani1", 0, 120)
        rigs.puppy_idle(tl, 0, 120, phase=phase, blink_at=blink_at, wag=wag)
        write(f"scenes/mainDog{n}.csb", rigs.puppy(breed), tl)


def girl():
    tl = Timeline()
    # Breathing: two slow breaths with a small sway and a blink (3 s)
    tl.anim("Breathing", 0, 180)
    tl.anim("breathing", 0, 180)  # activities ask for it by this name
    up = [1, 1.015]
    tl.keys("body", "scale", (0, [1, 1], "sineInOut"), (45, up, "sineInOut"), (90, [1, 1], "sineInOut"),
            (135, up, "sineInOut"), (180, [1, 1]))
    neck = (100, rigs.GIRL_H - 166)
    raised = (neck[0], neck[1] + 2.5)
    tl.keys("head", "position", (0, neck, "sineInOut"), (45, raised, "sineInOut"), (90, neck, "sineInOut"),
            (135, raised, "sineInOut"), (180, neck))
    arm = (134, rigs.GIRL_H - 190)
    arm_up = (arm[0], arm[1] + 2)
    tl.keys("arm", "position", (0, arm, "sineInOut"), (45, arm_up, "sineInOut"), (90, arm, "sineInOut"),
            (135, arm_up, "sineInOut"), (180, arm))
    tl.keys("head", "rotation", (0, 0, "sineInOut"), (90, 3, "sineInOut"), (180, 0))
    tl.keys("head/blink", "visible", (0, False), (100, True), (106, False))
    # ani1: she waves hello, tilting her head (2.5 s)
    tl.anim("ani1", 181, 330)
    tl.keys("arm", "rotation", (181, 0, "quadOut"), (200, -128, "sineInOut"), (212, -104, "sineInOut"),
            (224, -130, "sineInOut"), (236, -104, "sineInOut"), (248, -130, "sineInOut"),
            (260, -104, "sineInOut"), (272, -122, "quadIn"), (300, 0), (330, 0))
    tl.keys("head", "rotation", (181, 0, "sineInOut"), (205, -7, "sineInOut"), (280, -7, "sineInOut"),
            (305, 0), (330, 0))
    tl.keys("head/blink", "visible", (181, False), (290, True), (296, False))
    # tilt: her answer to a touch, in the spa
    rigs.girl_tilt(tl, 331)
    write("scenes/girl.csb", rigs.girl(), tl)


def menu():
    flap = [IMG + "bird_up.png", IMG + "bird_down.png"]
    root = node("mainMenu", size=(960, 640), anchor=(0, 0), children=[
        sprite("bg", IMG + "bg.png", anchor=(0, 0), position=(0, 0)),
        sprite("sunRays", IMG + "sun_rays.png", position=(92, 552)),
        sprite("sun", IMG + "sun_face.png", position=(92, 552)),
        sprite("cloud1", IMG + "cloud_big.png", position=(250, 440)),
        sprite("cloud2", IMG + "cloud_small.png", position=(800, 600), scale=0.9),
        sprite("cloud3", IMG + "cloud_small.png", position=(640, 450), scale=0.7),
        node("bird1", position=(190, 600), children=[sprite("wings", flap[0])]),
        node("bird2", position=(260, 575), scale=0.75, children=[sprite("wings", flap[1])]),
        node("bird3", position=(700, 520), scale=0.85, children=[sprite("wings", flap[0])]),
        file("title", "Maintitle.csb", position=(480, 508)),
        file("dog4", "mainDog4.csb", position=(788, 196), scale=0.56),
        file("girl", "girl.csb", position=(60, 34)),
        file("dog1", "mainDog1.csb", position=(246, 26), scale=0.76),
        file("dog2", "mainDog2.csb", position=(566, 26), scale=0.76),
        file("dog3", "mainDog3.csb", position=(736, 40), scale=0.7),
        file("playBtn", "MainplayBtn.csb", position=(480, 276)),
        file("moreFun", "MainmoreFun.csb", position=(868, 428)),
        sprite("rateusbtn", IMG + "rateus.png", position=(896, 574)),
        sprite("privacybtn", IMG + "privacy.png", position=(52, 52)),
        particle("playExp", BURST, auto_start=False, position=(480, 276)),
    ])
    tl = Timeline()
    length = 360  # six seconds, looped
    tl.anim("BirdAni", 0, length)
    # Each bird flies right at the same speed, leaves the screen, comes back in from the left
    # and is home again at the end of the loop.
    out_x, in_x = 1010, -50
    speed = (out_x - in_x) / length
    for name, x0, y0, bob, flap_every in (("bird1", 190, 600, 10, 8), ("bird2", 260, 575, 7, 7),
                                          ("bird3", 700, 520, 12, 9)):
        gone = round((out_x - x0) / speed)
        tl.keys(name, "position", (0, (x0, y0)), (gone, (out_x, y0), "step"), (gone + 1, (in_x, y0)),
                (length, (x0, y0)))
        # the bird bobs up and down inside its flying node while it flaps
        start_up = name == "bird2"
        frames = [(f, flap[(f // flap_every + start_up) % 2]) for f in range(0, length + 1, flap_every)]
        tl.keys(name + "/wings", "image", *frames)
        tl.keys(name + "/wings", "position", *[(f, (0, bob if (f // 30) % 2 else 0), "sineInOut")
                                               for f in range(0, length + 1, 30)])
    # clouds drift a little and come back; the sun turns by one ray
    tl.keys("cloud1", "position", (0, (250, 440), "sineInOut"), (180, (280, 444), "sineInOut"), (length, (250, 440)))
    tl.keys("cloud2", "position", (0, (800, 600), "sineInOut"), (180, (770, 598), "sineInOut"), (length, (800, 600)))
    tl.keys("cloud3", "position", (0, (640, 450), "sineInOut"), (180, (662, 452), "sineInOut"), (length, (640, 450)))
    tl.keys("sunRays", "rotation", (0, 0), (length, 30))
    tl.keys("sun", "rotation", (0, 0, "sineInOut"), (90, 6, "sineInOut"), (270, -6, "sineInOut"), (length, 0))
    write("scenes/mainMenu.csb", root, tl)


play_button()
more_fun_button()
title()
dogs()
girl()
menu()
