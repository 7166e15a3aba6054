#!/usr/bin/env python3
"""Rough look at a particle file: simulates a gravity emitter and draws snapshots.

python3 art/scenekit/particle_preview.py art/particles/explosion11.plist out.png [t1 t2 ...]
Only a preview for judging size, colour and spread; the engine does the real thing.
"""
import base64, math, os, random, subprocess, sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read_plist(path):
    d = ET.parse(path).getroot().find("dict")
    it = list(d)
    out = {}
    for k, v in zip(it[0::2], it[1::2]):
        out[k.text] = v.text if v.tag == "string" else float(v.text)
    return out


def simulate(p, t_end, dt=1 / 60, seed=1):
    rnd = random.Random(seed)
    var = lambda base, v: base + v * (rnd.random() * 2 - 1)
    rate = p["maxParticles"] / p["particleLifespan"]
    parts, acc, t = [], 0.0, 0.0
    while t < t_end:
        if p["duration"] < 0 or t < p["duration"]:
            acc += rate * dt
            while acc >= 1 and len(parts) < p["maxParticles"]:
                acc -= 1
                life = max(0.05, var(p["particleLifespan"], p["particleLifespanVariance"]))
                a = math.radians(var(p["angle"], p["angleVariance"]))
                s = var(p["speed"], p["speedVariance"])
                col0 = [min(1, max(0, var(p["startColor" + c], p["startColorVariance" + c])))
                        for c in ("Red", "Green", "Blue", "Alpha")]
                col1 = [min(1, max(0, var(p["finishColor" + c], p["finishColorVariance" + c])))
                        for c in ("Red", "Green", "Blue", "Alpha")]
                parts.append(dict(
                    x=var(0, p["sourcePositionVariancex"]), y=var(0, p["sourcePositionVariancey"]),
                    vx=math.cos(a) * s, vy=math.sin(a) * s, age=0.0, life=life,
                    s0=max(0, var(p["startParticleSize"], p["startParticleSizeVariance"])),
                    s1=max(0, var(p["finishParticleSize"], p["finishParticleSizeVariance"])),
                    r0=var(p["rotationStart"], p["rotationStartVariance"]),
                    r1=var(p["rotationEnd"], p["rotationEndVariance"]),
                    c0=col0, c1=col1))
        for q in parts:
            q["age"] += dt
            r = math.hypot(q["x"], q["y"]) or 1
            rx, ry = q["x"] / r, q["y"] / r
            ax = p["gravityx"] + rx * p["radialAcceleration"] - ry * p["tangentialAcceleration"]
            ay = p["gravityy"] + ry * p["radialAcceleration"] + rx * p["tangentialAcceleration"]
            q["vx"] += ax * dt
            q["vy"] += ay * dt
            q["x"] += q["vx"] * dt
            q["y"] += q["vy"] * dt
        parts = [q for q in parts if q["age"] < q["life"]]
        t += dt
    return parts


def main():
    path, out = sys.argv[1], sys.argv[2]
    times = [float(x) for x in sys.argv[3:]] or [0.1, 0.3, 0.6, 1.0]
    p = read_plist(path)
    tex = os.path.join(ROOT, "assets", "misc", "particles", p["textureFileName"])
    data = base64.b64encode(open(tex, "rb").read()).decode()
    W, H = 400, 400
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{W * len(times)}" height="{H}">',
           f'<defs><mask id="m" maskContentUnits="objectBoundingBox">'
           f'<image width="1" height="1" preserveAspectRatio="none" xlink:href="data:image/png;base64,{data}"/>'
           f'</mask></defs>']
    for i, t in enumerate(times):
        svg.append(f'<rect x="{i * W}" width="{W}" height="{H}" fill="{"#7cc3f0" if i % 2 else "#f6e7c8"}"/>')
        svg.append(f'<text x="{i * W + 8}" y="20" font-family="DejaVu Sans" font-size="16">t={t}s</text>')
        for q in simulate(p, t):
            k = q["age"] / q["life"]
            size = q["s0"] + (q["s1"] - q["s0"]) * k
            c = [a + (b - a) * k for a, b in zip(q["c0"], q["c1"])]
            rot = q["r0"] + (q["r1"] - q["r0"]) * k
            cx, cy = i * W + W / 2 + q["x"], H / 2 - q["y"]
            col = "#%02x%02x%02x" % tuple(int(255 * v) for v in c[:3])
            svg.append(f'<rect x="{-size / 2:.1f}" y="{-size / 2:.1f}" width="{size:.1f}" height="{size:.1f}" '
                       f'fill="{col}" fill-opacity="{c[3]:.2f}" mask="url(#m)" '
                       f'transform="translate({cx:.1f} {cy:.1f}) rotate({rot:.0f})"/>')
    svg.append("</svg>")
    tmp = out + ".svg"
    open(tmp, "w").write("\n".join(svg))
    subprocess.run(["rsvg-convert", tmp, "-o", out], check=True)
    os.remove(tmp)


if __name__ == "__main__":
    main()
