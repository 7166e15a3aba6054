"""Pieces shared by the activity scene scripts (eating and treatment frames)."""
from scenelib import node, sprite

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
