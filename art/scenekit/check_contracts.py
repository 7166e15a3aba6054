#!/usr/bin/env python3
"""Checks that the scene files of the selection, popups, overlays and activity frames hold
the nodes and animations the game looks up, and that buttons which the game tests
without regard to visibility are out of reach while their popup is closed.
python3 art/scenekit/check_contracts.py   (after tools/build-assets)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import preview  # noqa: E402
import screenlib  # noqa: E402

CONTRACTS = {
    "exitMenu.csb": (["text", "text/yes", "text/no"], ["exitIn", "exitOut"]),
    "Armatures/black.csb": ([], []),
    "rateusland.csb": (["yes", "no"], ["rateusShow", "rateusout"]),
    "promotion/BigBannerland.csb": (["cross", "white"], ["ShowAdd", "Empty"]),
    "promotion/moreappPromotionland.csb": (["crossbtn", "nextbtn", "backbtn"] + [f"exitAd_{i}" for i in range(11)],
                                           ["showScreen", "nextScreen", "Empty"]),
    "selection.csb": (["apppromotionbtn", "spa", "eating", "treatment", "dressUp", "bird",
                       "dog1", "dog2", "dog3"], ["ButtonAni", "btnBlink"]),
    "birdFly_1.csb": ([], ["fly"]),
    "dog1.csb": (["centreBone2/faceBone2/faceSoap", "centreBone2/faceBone2/faceDrop"], ["ani1"]),
    "dog2.csb": ([], ["ani1"]),
    "dog3.csb": ([], ["ani1"]),
    "levelUpMenu_0.csb": (["home", "next_btn", "replay", "capture", "popup/Text", "heart0", "heart1",
                           "star"], ["ToyRewardGiven", "TextAni"]),
    "Level1.csb": (["apppromotionbtn", "dog", "girl", "shampo", "shower", "towel", "brush", "brush1", "droper",
                    "shampo1", "shower1", "towel1", "shampo1/dropPart", "shower1/showerParticles", "bubble",
                    "toothPart", "dummy", "teethDummy", "droper1", "bar", "bar/inner"],
                   ["btnIn", "shampo", "shower", "towel", "brush", "brushIn", "brush1", "brushOut", "droper",
                    "dropMove"]),
    "Level2.csb": (["apppromotionbtn", "select1", "girl", "dogs/dog1", "dogs/dog2"], ["btnIn", "shampo"]),
    "Level3.csb": (["apppromotionbtn", "select1", "select2", "girl", "handP", "grid", "working", "dummy",
                    "dogs/dog1/centreBone2/bandage", "dogs/dog2/centreBone/bandage", "thermometer", "xray",
                    "scope", "injection", "bandage"] + [f"grid/btn{i}" for i in range(1, 5)]
                   + ["working/" + n for n in ("boneShadow", "boneFull", "bone1", "bone2", "bone3", "bone4", "bone5")],
                   ["btnIn", "shampo", "gridIn", "meterIn", "meterBlink", "meterMove", "xrayIn", "xrayBlink",
                    "xrayMove", "scopeIn", "scopeBlink", "scopeMove", "injIn", "sringe", "handP1", "injectionApply",
                    "bandageIn", "blink", "apply"]),
    "Level3Dogs.csb": (["dog1", "dog2"], ["dog1", "dog2"]),
    "Level3_Dog1.csb": (["centreBone2/bandage"], ["ani1"]),
    "Level3_Dog2.csb": (["centreBone/bandage"], ["ani1"]),
    "Level3_Working.csb": (["boneShadow", "boneFull"] + [f"bone{i}" for i in range(1, 6)],
                           [f"bone{i}" for i in range(1, 6)] + [f"boneMove{i}" for i in range(1, 6)]),
    "DressUp.csb": (["apppromotionbtn", "grid", "grid/up", "grid/down", "mainGrid", "dogs/dog1",
                     "select1", "select2"] + [f"mainGrid/btn{i}" for i in range(1, 9)], ["gridIn", "blink"]),
}


def pose(name, frame):
    d = preview.load(name)
    root = preview.expand(d["root"])
    preview.apply_timeline(root, d.get("timeline"), frame)
    return d, root


def box_in_canvas(root, path):
    """Canvas rectangle of a node (translation and scale only; enough for this check)."""
    x0, y0, sx, sy = 0.0, 0.0, 1.0, 1.0
    cur = root
    chain = [root]
    for part in path.split("/"):
        cur = next(c for c in cur["children"] if c.get("name") == part)
        chain.append(cur)
    for n in chain:
        size = n.get("size") or (list(screenlib.png_size(n["image"])) if n.get("type") == "sprite" else [0, 0])
        anchor = n.get("anchor", [0.5, 0.5] if n.get("type") in ("sprite", "color", "particle") else [0, 0])
        s = n.get("scale", 1)
        s = s if isinstance(s, list) else [s, s]
        px, py = n.get("position", [0, 0])
        x0, y0 = x0 + sx * px, y0 + sy * py
        sx, sy = sx * s[0], sy * s[1]
        x0, y0 = x0 - sx * anchor[0] * size[0], y0 - sy * anchor[1] * size[1]
        last = (x0, y0, x0 + sx * size[0], y0 + sy * size[1])
    return last


def on_screen(r):
    return r[2] > 0 and r[0] < 960 and r[3] > 0 and r[1] < 640 and r[2] > r[0] and r[3] > r[1]


def main():
    bad = 0
    for name, (nodes, anims) in CONTRACTS.items():
        d = preview.load(name)
        root = preview.expand(d["root"])
        for n in nodes:
            if preview.find(root, n) is None:
                print(f"{name}: missing node {n}")
                bad += 1
        have = (d.get("timeline") or {}).get("animations", {})
        for a in anims:
            if a not in have:
                print(f"{name}: missing animation {a}")
                bad += 1
    # closed poses must keep the untested-for-visibility buttons out of reach
    for name, anim, paths in (("exitMenu.csb", "exitOut", ["text/yes", "text/no"]),
                              ("rateusland.csb", "rateusout", ["yes", "no"])):
        d = preview.load(name)
        for f in (0, d["timeline"]["animations"][anim][1]):
            _, root = pose(name, f)
            for p in paths:
                r = box_in_canvas(root, p)
                if on_screen(r):
                    print(f"{name}: {p} reachable at frame {f}: {r}")
                    bad += 1
    print("contracts:", "OK" if not bad else f"{bad} problem(s)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
