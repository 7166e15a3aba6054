#!/usr/bin/env python3
"""Writes the particle files under art/particles/.

Each effect is a small dict of the values that differ from BASE; the plist is the
usual particle-editor property list (colours as 0..1 floats, no embedded texture).
Run it again after changing a value: python3 art/scenekit/make_particles.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "particles")

GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE = 770, 771, 1

BASE = {
    "configName": "",
    "maxParticles": 50,
    "duration": -1.0,
    "emitterType": 0,
    "angle": 90.0, "angleVariance": 180.0,
    "speed": 100.0, "speedVariance": 30.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.2,
    "startParticleSize": 24.0, "startParticleSizeVariance": 6.0,
    "finishParticleSize": 8.0, "finishParticleSizeVariance": 2.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
    "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
    "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0,
    "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    "textureFileName": "star.png",
}

# Bright party colours: a warm base with wide variance gives reds, yellows, pinks, blues.
PARTY = {
    "startColorRed": 0.95, "startColorGreen": 0.6, "startColorBlue": 0.5,
    "startColorVarianceRed": 0.05, "startColorVarianceGreen": 0.4, "startColorVarianceBlue": 0.5,
    "finishColorRed": 0.95, "finishColorGreen": 0.6, "finishColorBlue": 0.5, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.05, "finishColorVarianceGreen": 0.4, "finishColorVarianceBlue": 0.5,
}

def falling_drops(count, spread, speed, gravity, life, size, start, end):
    """Drops shaken out of a tool in the hand: straight down, in the world (positionType 0,
    free), so they fall where they left the tool however it moves. spread is (angle
    variance, x and y variance of the source), size (start, variance, end, variance),
    start and end colours (r, g, b, a)."""
    return {
        "maxParticles": count, "duration": -1.0, "positionType": 0,
        "angle": 270.0, "angleVariance": spread[0],
        "speed": speed[0], "speedVariance": speed[1],
        "gravityy": gravity,
        "particleLifespan": life[0], "particleLifespanVariance": life[1],
        "startParticleSize": size[0], "startParticleSizeVariance": size[1],
        "finishParticleSize": size[2], "finishParticleSizeVariance": size[3],
        "sourcePositionVariancex": spread[1], "sourcePositionVariancey": spread[2],
        "startColorRed": start[0], "startColorGreen": start[1], "startColorBlue": start[2],
        "startColorAlpha": start[3],
        "startColorVarianceRed": 0.1, "startColorVarianceGreen": 0.1,
        "finishColorRed": end[0], "finishColorGreen": end[1], "finishColorBlue": end[2],
        "finishColorAlpha": end[3],
        "textureFileName": "drop.png",
    }


# Small twinkle under the finger; glows (additive) so it reads on any background.
TINY = {
    "maxParticles": 40, "duration": 0.15,
    "angle": 90.0, "angleVariance": 180.0,
    "speed": 120.0, "speedVariance": 50.0,
    "particleLifespan": 0.45, "particleLifespanVariance": 0.15,
    "startParticleSize": 26.0, "startParticleSizeVariance": 8.0,
    "finishParticleSize": 4.0, "finishParticleSizeVariance": 2.0,
    "startColorRed": 1.0, "startColorGreen": 0.92, "startColorBlue": 0.55,
    "startColorVarianceGreen": 0.08, "startColorVarianceBlue": 0.3,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "rotationStartVariance": 45.0, "rotationEndVariance": 90.0,
    "blendFuncDestination": GL_ONE,
    "textureFileName": "sparkle.png",
}

EFFECTS = {
    # A step is done: a short, wide fountain of stars that falls back down.
    "explosion11": dict(PARTY, **{
        "maxParticles": 300, "duration": 0.3,
        "angle": 90.0, "angleVariance": 70.0,
        "speed": 420.0, "speedVariance": 140.0,
        "gravityy": -520.0,
        "particleLifespan": 1.1, "particleLifespanVariance": 0.35,
        "startParticleSize": 34.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 18.0, "finishParticleSizeVariance": 6.0,
        "sourcePositionVariancex": 40.0, "sourcePositionVariancey": 20.0,
        "finishColorAlpha": 0.2,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 0.0, "rotationEndVariance": 360.0,
        "textureFileName": "star.png",
    }),
    "tinyExp": TINY,
    # The tap sparkle of the screens with nothing to do (splash, loading, exit dialog,
    # privacy notice, parents' gate): the twinkle above, painted rather than glowing, in
    # orange and gold, so it also reads on the white page and the cream card.
    "softSpark": dict(TINY, **{
        "maxParticles": 30, "speed": 110.0, "speedVariance": 40.0,
        "particleLifespan": 0.5, "startParticleSize": 28.0, "finishParticleSize": 6.0,
        "startColorRed": 1.0, "startColorGreen": 0.62, "startColorBlue": 0.11,
        "startColorVarianceGreen": 0.2, "startColorVarianceBlue": 0.1,
        "finishColorRed": 1.0, "finishColorGreen": 0.85, "finishColorBlue": 0.24,
        "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    }),
    # Dress-up: a ring of glittering sparkles that swirls outwards.
    "dressExp": {
        "maxParticles": 200, "duration": 0.4,
        "emitterType": 0,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 260.0, "speedVariance": 80.0,
        "gravityy": -120.0,
        "tangentialAcceleration": 160.0, "tangentialAccelVariance": 60.0,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.3,
        "startParticleSize": 30.0, "startParticleSizeVariance": 10.0,
        "finishParticleSize": 6.0, "finishParticleSizeVariance": 3.0,
        "sourcePositionVariancex": 30.0, "sourcePositionVariancey": 30.0,
        "startColorRed": 1.0, "startColorGreen": 0.6, "startColorBlue": 0.9,
        "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.35, "startColorVarianceBlue": 0.1,
        "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 0.7, "finishColorAlpha": 0.0,
        "rotationStartVariance": 90.0, "rotationEndVariance": 180.0,
        "blendFuncDestination": GL_ONE,
        "textureFileName": "sparkle.png",
    },
    # Finger trail: little stars that drift up and fade; runs until stopped.
    "moveParticle": dict(PARTY, **{
        "maxParticles": 45, "duration": -1.0,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 35.0, "speedVariance": 20.0,
        "gravityy": 40.0,
        "particleLifespan": 0.7, "particleLifespanVariance": 0.2,
        "startParticleSize": 26.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 6.0, "finishParticleSizeVariance": 2.0,
        "sourcePositionVariancex": 6.0, "sourcePositionVariancey": 6.0,
        "rotationStartVariance": 180.0, "rotationEnd": 90.0, "rotationEndVariance": 90.0,
        "textureFileName": "star.png",
    }),
    # Level-up popup: hearts rising from below the panel.
    "hearts": {
        "maxParticles": 40, "duration": 1.6,
        "angle": 90.0, "angleVariance": 25.0,
        "speed": 150.0, "speedVariance": 50.0,
        "gravityy": 30.0,
        "particleLifespan": 2.0, "particleLifespanVariance": 0.5,
        "startParticleSize": 40.0, "startParticleSizeVariance": 14.0,
        "finishParticleSize": 24.0, "finishParticleSizeVariance": 8.0,
        "sourcePositionVariancex": 260.0, "sourcePositionVariancey": 10.0,
        "startColorRed": 1.0, "startColorGreen": 0.35, "startColorBlue": 0.55,
        "startColorVarianceGreen": 0.15, "startColorVarianceBlue": 0.15,
        "finishColorRed": 1.0, "finishColorGreen": 0.6, "finishColorBlue": 0.75, "finishColorAlpha": 0.0,
        "rotationStartVariance": 20.0, "rotationEndVariance": 30.0,
        "textureFileName": "heart.png",
    },
    # Level-up popup: a golden star shower around the trophy.
    "stars": {
        "maxParticles": 160, "duration": 0.5,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 300.0, "speedVariance": 90.0,
        "gravityy": -260.0,
        "particleLifespan": 1.4, "particleLifespanVariance": 0.4,
        "startParticleSize": 36.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 14.0, "finishParticleSizeVariance": 4.0,
        "startColorRed": 1.0, "startColorGreen": 0.85, "startColorBlue": 0.2,
        "startColorVarianceGreen": 0.1, "startColorVarianceBlue": 0.2,
        "finishColorRed": 1.0, "finishColorGreen": 0.95, "finishColorBlue": 0.6, "finishColorAlpha": 0.0,
        "rotationStartVariance": 180.0, "rotationEndVariance": 360.0,
        "textureFileName": "star.png",
    },
    # Spa, shampoo in the hand: pink drops that fall from the nozzle and stay where they
    # fell from, wherever the bottle goes next.
    "dropPart": falling_drops(24, spread=(12, 4, 2), speed=(90, 30), gravity=-520, life=(0.8, 0.15),
                              size=(20, 5, 14, 3), start=(0.86, 0.55, 1.0, 1.0), end=(1.0, 0.7, 1.0, 0.35)),
    # Spa, the shower in the hand: a spray of water drops, left behind as it moves.
    "showerParticles": falling_drops(70, spread=(16, 14, 4), speed=(300, 60), gravity=-420, life=(0.6, 0.12),
                                     size=(16, 5, 10, 3), start=(0.55, 0.82, 1.0, 0.95),
                                     end=(0.75, 0.92, 1.0, 0.2)),
    # Spa: soap bubbles rising around the puppy while it is lathered or rubbed dry.
    "bubble": {
        "maxParticles": 36, "duration": -1.0,
        "angle": 90.0, "angleVariance": 40.0,
        "speed": 45.0, "speedVariance": 20.0,
        "gravityy": 25.0,
        "particleLifespan": 1.8, "particleLifespanVariance": 0.4,
        "startParticleSize": 26.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 34.0, "finishParticleSizeVariance": 10.0,
        "sourcePositionVariancex": 110.0, "sourcePositionVariancey": 50.0,
        "startColorAlpha": 0.95,
        "finishColorAlpha": 0.0,
        "textureFileName": "bubble.png",
    },
    # Spa: toothpaste foam and a little shine at the puppy's teeth.
    "toothPart": {
        "maxParticles": 30, "duration": -1.0,
        "angle": 90.0, "angleVariance": 90.0,
        "speed": 55.0, "speedVariance": 25.0,
        "gravityy": -30.0,
        "particleLifespan": 0.8, "particleLifespanVariance": 0.2,
        "startParticleSize": 16.0, "startParticleSizeVariance": 6.0,
        "finishParticleSize": 6.0, "finishParticleSizeVariance": 2.0,
        "sourcePositionVariancex": 28.0, "sourcePositionVariancey": 10.0,
        "startColorRed": 0.95, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
        "finishColorRed": 0.8, "finishColorGreen": 0.95, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
        "textureFileName": "bubble.png",
    },
}

INTS = {"maxParticles", "emitterType", "positionType", "blendFuncSource", "blendFuncDestination"}


def plist(values):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for key in sorted(values):
        v = values[key]
        out.append(f"    <key>{key}</key>")
        if isinstance(v, str):
            out.append(f"    <string>{v}</string>")
        elif key in INTS:
            out.append(f"    <integer>{int(v)}</integer>")
        else:
            out.append(f"    <real>{float(v):g}</real>")
    out += ['</dict>', '</plist>', '']
    return "\n".join(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, diff in EFFECTS.items():
        values = dict(BASE)
        values.update(diff)
        values["configName"] = name
        # Particles per second, as editors derive it; engines that read it get the same.
        values["emissionRate"] = values["maxParticles"] / values["particleLifespan"]
        with open(os.path.join(OUT, name + ".plist"), "w") as f:
            f.write(plist(values))


if __name__ == "__main__":
    main()
