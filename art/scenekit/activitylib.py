"""Pieces shared by the activity scene scripts (eating and treatment frames)."""
from scenelib import Timeline, file, node, sprite

GLOW = "misc/popup/glow.png"
MORE_APPS = ("misc/popup/moreApps.png", (895, 574))


def selector(name, icon, at, hidden_y=None):
    """A puppy selector: a node the game pulses and hit-tests (130 x 130, centred), with
    a glow behind its bubble. Timelines move the node or animate its children, never its
    scale, which belongs to the game's pulse."""
    y = at[1] if hidden_y is None else hidden_y
    return node(name, [
        sprite("glow", GLOW, position=(65, 65), opacity=0, scale=1.05),
        sprite("icon", icon, position=(65, 65)),
    ], size=(130, 130), anchor=(0.5, 0.5), position=(at[0], y))


def selector_keys(tl, name, at, hidden_y, start, delay):
    """Drop a selector from `hidden_y` to `at` with a bounce."""
    s = start + delay
    tl.keys(name, "position", (start, (at[0], hidden_y)), (s, (at[0], hidden_y), "bounceOut"), (s + 30, at))


def selector_glow(tl, name, start, end):
    """A glow that breathes behind the selector and a little wiggle of its bubble."""
    mid = (start + end) // 2
    tl.keys(name + "/glow", "opacity", (0, 0), (start, 0, "sineInOut"), (mid, 235, "sineInOut"), (end, 0))
    q = (end - start) // 4
    tl.keys(name + "/icon", "rotation", (0, 0), (start, 0, "sineInOut"), (start + q, -7, "sineInOut"),
            (start + 2 * q, 0, "sineInOut"), (start + 3 * q, 7, "sineInOut"), (end, 0))


def frame_parts(sel1, sel2, hidden_y, select_icon):
    """What the eating and treatment rooms share: the girl, the two selectors and the
    more-apps button (children to put after the room's own), and the timeline in which
    "btnIn" drops the selectors in and "shampo" makes the first one glow."""
    parts = [
        selector("select1", select_icon, sel1, hidden_y),
        selector("select2", select_icon, sel2, hidden_y),
        sprite("apppromotionbtn", MORE_APPS[0], position=MORE_APPS[1]),
    ]
    tl = Timeline()
    btn_in, shampo = (0, 45), (46, 106)
    tl.anim("btnIn", *btn_in)
    tl.anim("shampo", *shampo)
    selector_keys(tl, "select1", sel1, hidden_y, 0, 4)
    selector_keys(tl, "select2", sel2, hidden_y, 0, 12)
    selector_glow(tl, "select1", *shampo)
    return parts, tl


def girl():
    """The girl of the activity rooms, whose timeline file is the kitchen's girl."""
    return file("girl", "Level2_Girl.csb", position=(150, 95))
