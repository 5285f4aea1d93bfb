#!/usr/bin/env python3
"""Composes the game's 47 tracker modules and writes them to assets/music/.

Run by hand from the source root:  python3 tools/compose_music.py [out_dir [song ...]]
(Python 3.11, standard library only; out_dir defaults to assets/music.)
The build never runs it; the .xm files it writes are committed and embedded.

File names: the song's table name in lower case, with every character that is
not a letter or a digit turned into "_", plus ".xm"
("Dark Halls" -> "dark_halls.xm", "surface_battle1" -> "surface_battle1.xm").

Everything is seeded from the song names, so a second run writes the same bytes.
The modules use only what the game's player needs: XM 0x0104, linear
frequencies, speed 6, restart at order 1, one 8-bit sample per instrument
(one-shot or forward loop), volume envelopes, auto-vibrato, and pattern cells
with notes, key offs and volume-column volumes. No effect commands.
"""

import itertools
import math
import os
import random
import re
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# The song table: name, category, module title, channels, orders, patterns, BPM.

CATEGORIES = ["title", "build", "battle", "assault", "boss_paladin", "boss_warden",
              "mood_torture", "mood_temple", "victory", "defeat", "surface", "surface_battle"]

SONGS = [
    ("title", "title", "Vellorinthas - Title", 8, 8, 6, 108),
    ("title2", "title", "Vellorinthas - Thron", 8, 5, 4, 92),
    ("build1", "build", "Vellorinthas - Deep", 8, 9, 5, 84),
    ("build2", "build", "Vellorinthas - Imp W", 8, 7, 4, 100),
    ("build3", "build", "Vellorinthas - Torch", 8, 7, 4, 92),
    ("build4", "build", "Dripping Stone", 8, 7, 4, 78),
    ("build5", "build", "Fungus Gardens", 8, 7, 4, 96),
    ("build6", "build", "Lantern Path", 8, 5, 3, 88),
    ("build7", "build", "Deep Forge", 8, 7, 4, 92),
    ("build8", "build", "Silent Vault", 8, 7, 4, 72),
    ("build9", "build", "Crystal Hollow", 8, 7, 4, 84),
    ("build10", "build", "Whispering Halls", 8, 9, 5, 80),
    ("build11", "build", "Old Bones", 8, 5, 3, 86),
    ("build12", "build", "Ember Chamber", 8, 7, 4, 94),
    ("build13", "build", "Underground River", 8, 5, 3, 100),
    ("build14", "build", "Moss and Shadow", 8, 7, 4, 90),
    ("build15", "build", "The Long Dig", 8, 9, 5, 98),
    ("battle1", "battle", "Vellorinthas - Heroe", 8, 9, 5, 140),
    ("battle3", "battle", "Steel in the Dark", 8, 7, 4, 144),
    ("battle4", "battle", "Breach!", 8, 5, 3, 152),
    ("battle5", "battle", "Shield Wall", 8, 7, 4, 138),
    ("battle6", "battle", "Torches and Pitchfor", 8, 5, 3, 148),
    ("battle7", "battle", "Blood on the Stones", 8, 7, 4, 142),
    ("battle8", "battle", "No Retreat", 8, 9, 5, 156),
    ("build16", "build", "Root Cellar", 8, 7, 4, 86),
    ("build17", "build", "Glowcap Grove", 8, 7, 4, 82),
    ("build18", "build", "Chains of Iron", 8, 5, 3, 92),
    ("build19", "build", "Mushroom Timber", 8, 9, 5, 100),
    ("battle9", "battle", "Drawbridge Up!", 8, 5, 3, 150),
    ("battle10", "battle", "Rams at the Door", 8, 5, 3, 146),
    ("surface1", "surface", "First Light", 10, 7, 4, 84),
    ("surface2", "surface", "Open Sky", 10, 7, 4, 90),
    ("surface3", "surface", "Forest Path", 10, 5, 3, 98),
    ("surface4", "surface", "Sunlit Ruins", 10, 9, 5, 78),
    ("surface_battle1", "surface_battle", "Banners in the Wind", 10, 7, 4, 138),
    ("surface_battle2", "surface_battle", "Storm the Keep", 8, 5, 3, 150),
    ("battle2", "assault", "Vellorinthas - Storm", 8, 5, 3, 156),
    ("assault2", "assault", "Siege Engine", 8, 5, 3, 160),
    ("assault3", "assault", "The Gate Trembles", 8, 5, 3, 164),
    ("assault4", "assault", "Last Charge", 8, 7, 4, 168),
    ("boss_paladin", "boss_paladin", "Vellorinthas - Palad", 8, 7, 4, 150),
    ("boss_warden", "boss_warden", "Vellorinthas - Gate", 8, 5, 3, 132),
    ("mood_torture", "mood_torture", "The Rack", 8, 7, 4, 66),
    ("mood_temple", "mood_temple", "Ember Shrine", 8, 7, 4, 74),
    ("victory", "victory", "Vellorinthas - Victo", 8, 2, 2, 120),
    ("victory2", "victory", "Vellorinthas - Crown", 8, 2, 2, 100),
    ("defeat", "defeat", "Vellorinthas - Defea", 8, 2, 2, 70),
]


def file_name(name):
    return re.sub(r"[^a-z0-9]", "_", name.lower()) + ".xm"


def seed_of(text):
    return zlib.crc32(text.encode("utf-8"))


# ---------------------------------------------------------------------------
# Sample synthesis. A pitched sample holds cycles of 32 samples and relative
# note 0, so the row's note is the pitch heard (C-4 plays the sample at 8363 Hz,
# 8363 / 32 = 261.3 Hz). Bass samples hold 64-sample cycles with relative
# note 12, which keeps more detail for low notes. Finetune 2 corrects the
# 2-cent flatness of 8363 / 32 Hz.

TWO_PI = 2.0 * math.pi


class Inst:
    def __init__(self, name, data, loop_start=0, loop_len=0, rel=0, finetune=2,
                 env=None, sustain=None, fadeout=0, vib=(0, 0, 0), volume=64, trigger=None):
        self.name = name
        self.data = data
        self.loop_start = loop_start
        self.loop_len = loop_len
        self.rel = rel
        self.finetune = finetune
        self.env = env or []
        self.sustain = sustain
        self.fadeout = fadeout
        self.vib = vib
        self.volume = volume
        self.trigger = trigger  # note that plays a drum at its designed rate


def normalise(data, peak=0.95):
    m = max(1e-9, max(abs(x) for x in data))
    return [x * peak / m for x in data]


def fade_edges(data, fade_in=4, fade_out=64):
    n = len(data)
    for i in range(min(fade_in, n)):
        data[i] *= i / fade_in
    for i in range(min(fade_out, n)):
        data[n - 1 - i] *= i / fade_out
    return data


def one_pole_lp(data, a):
    out, y = [], 0.0
    for x in data:
        y += a * (x - y)
        out.append(y)
    return out


def one_pole_hp(data, a):
    lp = one_pole_lp(data, a)
    return [x - y for x, y in zip(data, lp)]


def bandpass(data, freq, q, sr):
    # RBJ band-pass biquad (constant peak gain).
    w = TWO_PI * freq / sr
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in data:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def karplus_strong(rng, n, period=32, decay=0.994, bright=0.7):
    """Plucked string: a noise burst circulating in a tuned, damped delay line."""
    length = period - 1  # + 0.5 from the averager + 0.5 from the all-pass
    burst = [rng.uniform(-1, 1) for _ in range(length)]
    burst = one_pole_lp(burst, bright)
    mean = sum(burst) / length
    line = [x - mean for x in burst]
    c = 1.0 / 3.0
    prev = ap_x = ap_y = 0.0
    out = []
    head = 0
    for _ in range(n):
        x = line[head]
        out.append(x)
        y = decay * 0.5 * (x + prev)
        prev = x
        a = c * y + ap_x - c * ap_y
        ap_x, ap_y = y, a
        line[head] = a
        head = (head + 1) % length
    return fade_edges(normalise(out), 2, 256)


def partials(n, parts, period=32, attack=8):
    """Sum of decaying sines: parts = [(ratio, amplitude, decay in samples)]."""
    w = TWO_PI / period
    out = []
    for i in range(n):
        s = 0.0
        for ratio, amp, tau in parts:
            s += amp * math.sin(w * ratio * i) * math.exp(-i / tau)
        out.append(s * min(1.0, i / attack))
    return fade_edges(normalise(out), 1, 128)


def fm_bell(n, ratio, index, tau, index_tau, period=32):
    w = TWO_PI / period
    out = []
    for i in range(n):
        env = math.exp(-i / tau)
        idx = index * math.exp(-i / index_tau)
        out.append(env * math.sin(w * i + idx * math.sin(w * ratio * i)) * min(1.0, i / 6))
    return fade_edges(normalise(out), 1, 128)


def additive_loop(rng, amps, loop_len=4096, period=32, detune=0):
    """A whole-sample loop of harmonics; with detune each harmonic is a pair
    one cycle apart per loop, a slow chorus that still loops seamlessly."""
    cycles = loop_len // period
    comps = []
    for h, a in enumerate(amps, 1):
        if a == 0.0 or h * 2 >= period:
            continue
        k = h * cycles
        if detune:
            comps.append((k - detune, a * 0.5, rng.uniform(0, TWO_PI)))
            comps.append((k + detune, a * 0.5, rng.uniform(0, TWO_PI)))
        else:
            comps.append((k, a, rng.uniform(0, TWO_PI) if h > 1 else 0.0))
    out = []
    for i in range(loop_len):
        t = TWO_PI * i / loop_len
        out.append(sum(a * math.sin(k * t + p) for k, a, p in comps))
    return normalise(out, 0.9)


def attack_then_loop(rng, amps, bright_amps, attack, loop_cycles, period):
    """A bright onset that settles into a static, periodic tail; the tail is the loop."""
    n = attack + loop_cycles * period
    w = TWO_PI / period
    phases = [0.0] + [rng.uniform(0, TWO_PI) for _ in range(len(amps) - 1)]
    out = []
    for i in range(n):
        b = (1.0 - i / attack) ** 2 if i < attack else 0.0
        s = 0.0
        for h in range(len(amps)):
            if (h + 1) * 2 >= period:
                break
            a = amps[h] + (bright_amps[h] - amps[h]) * b
            s += a * math.sin(w * (h + 1) * i + phases[h])
        out.append(s)
    out = normalise(out, 0.9)
    for i in range(min(8, n)):
        out[i] *= i / 8
    return out, attack, loop_cycles * period


def noise(rng, n):
    return [rng.uniform(-1, 1) for _ in range(n)]


def saw(n_harm, roll=1.0):
    return [1.0 / (h ** roll) for h in range(1, n_harm + 1)]


def square(n_harm, roll=1.0):
    return [(1.0 / (h ** roll)) if h % 2 == 1 else 0.0 for h in range(1, n_harm + 1)]


# ----- pitched instruments -----

def make_pluck(rng, bright=0.7, decay=0.993, n=7000):
    return Inst("pluck", karplus_strong(rng, n, 32, decay, bright))


def make_harp(rng):
    return Inst("harp", karplus_strong(rng, 9000, 32, 0.996, 0.45))


def make_marimba(rng, bright=False):
    parts = [(1.0, 1.0, 1400), (3.93, 0.35 if bright else 0.2, 500), (9.2, 0.12 if bright else 0.05, 180)]
    return Inst("xylophone" if bright else "marimba", partials(3500 if bright else 5000, parts))


def make_kalimba(rng):
    parts = [(1.0, 1.0, 2200), (5.4, 0.3, 300), (2.0, 0.1, 900)]
    return Inst("kalimba", partials(6000, parts))


def make_bell(rng, ratio=3.5, index=2.2, n=10000):
    return Inst("bell", fm_bell(n, ratio, index, n / 3.5, n / 12))


def make_glass(rng):
    parts = [(1.0, 1.0, 3500), (2.32, 0.5, 2200), (4.25, 0.3, 1200), (6.63, 0.15, 700)]
    return Inst("glass", partials(9000, parts))


def make_pad(rng, roll=1.6, nh=12, vib=(40, 2, 12), attack=24, fade=420):
    data = additive_loop(rng, saw(nh, roll), 4096, 32, detune=1)
    return Inst("pad", data, 0, len(data), env=[(0, 0), (attack, 56), (attack * 3, 44)],
                sustain=2, fadeout=fade, vib=vib)


def make_strings(rng, attack=10, fade=600):
    amps = saw(14, 1.1)
    data = additive_loop(rng, amps, 4096, 32, detune=1)
    return Inst("strings", data, 0, len(data), env=[(0, 0), (attack, 60), (attack + 30, 48)],
                sustain=2, fadeout=fade, vib=(20, 3, 30))


def make_choir(rng, vowel="ah", attack=20, fade=500):
    # Harmonic weights shaped by two formants of a sung vowel (for notes near C4).
    f1, f2 = (700, 1200) if vowel == "ah" else (400, 900)
    amps = []
    for h in range(1, 15):
        f = 261.6 * h
        amps.append(0.6 * math.exp(-((f - f1) / 260) ** 2) + 0.35 * math.exp(-((f - f2) / 320) ** 2)
                    + 0.25 / h)
    data = additive_loop(rng, amps, 4096, 32, detune=1)
    return Inst("choir", data, 0, len(data), env=[(0, 0), (attack, 58), (attack * 3, 50)],
                sustain=2, fadeout=fade, vib=(30, 3, 24))


def make_organ(rng):
    amps = [1.0, 0.7, 0.45, 0.5, 0, 0.3, 0, 0.2, 0, 0, 0, 0.1]
    data = additive_loop(rng, amps, 512, 32)
    return Inst("organ", data, 0, len(data), env=[(0, 0), (3, 60), (20, 50)],
                sustain=2, fadeout=900)


def make_flute(rng):
    amps = [1.0, 0.18, 0.08, 0.03]
    data = additive_loop(rng, amps, 512, 32)
    return Inst("flute", data, 0, len(data), env=[(0, 0), (6, 60), (30, 50)],
                sustain=2, fadeout=1100, vib=(50, 4, 36))


def make_lead(rng, kind="square"):
    amps = square(13, 1.0) if kind == "square" else saw(13, 1.15)
    data = additive_loop(rng, amps, 512, 32)
    return Inst("lead", data, 0, len(data), env=[(0, 0), (2, 60), (18, 46)],
                sustain=2, fadeout=1400, vib=(36, 3, 40))


def make_brass(rng):
    soft = saw(13, 1.6)
    bright = saw(13, 0.9)
    data, ls, ll = attack_then_loop(rng, soft, bright, 1600, 16, 32)
    return Inst("brass", data, ls, ll, env=[(0, 0), (5, 62), (24, 50)],
                sustain=2, fadeout=1200, vib=(40, 3, 34))


def make_bass(rng, kind="soft"):
    # 64-sample cycles with relative note 12: C-3 plays the sample at its own rate.
    if kind == "soft":
        amps, bright = [1.0, 0.35, 0.12, 0.05], [1.0, 0.5, 0.3, 0.15, 0.08]
        bright = bright[:4]
        env, fade = [(0, 0), (2, 60), (30, 44)], 1500
    elif kind == "pluck":
        amps = [1.0, 0.4, 0.15, 0.08, 0.04, 0.02]
        bright = [1.0, 0.8, 0.6, 0.45, 0.35, 0.25]
        env, fade = [(0, 0), (1, 64), (20, 36)], 2000
    else:  # drive
        amps = saw(16, 1.3)
        bright = saw(16, 0.8)
        env, fade = [(0, 0), (1, 64), (12, 48)], 3000
    data, ls, ll = attack_then_loop(rng, amps, bright, 1800, 8, 64)
    return Inst("bass", data, ls, ll, rel=12, env=env, sustain=2, fadeout=fade)


# ----- drums (no envelope; trigger note plays them at the rate they were made for) -----

C4, C5 = 49, 61  # 8363 Hz and 16726 Hz with relative note 0


def make_kick(rng, low=45.0, n=3000):
    sr = 8363.0
    out, ph = [], 0.0
    for i in range(n):
        t = i / sr
        f = low + 90 * math.exp(-t * 30)
        ph += TWO_PI * f / sr
        out.append(math.sin(ph) * math.exp(-t * 9) + (rng.uniform(-1, 1) * math.exp(-t * 300) * 0.3))
    return Inst("kick", fade_edges(normalise(out), 1, 64), finetune=0, trigger=C4)


def make_snare(rng, n=4000, tone=190.0):
    sr = 16726.0
    nz = bandpass(noise(rng, n), 3200, 0.7, sr)
    nz = normalise(nz)
    out = []
    for i in range(n):
        t = i / sr
        out.append(nz[i] * math.exp(-t * 18) + 0.6 * math.sin(TWO_PI * tone * t) * math.exp(-t * 30))
    return Inst("snare", fade_edges(normalise(out), 1, 64), finetune=0, trigger=C5)


def make_hat(rng, n=1400, tau=0.025, name="hat"):
    sr = 16726.0
    nz = one_pole_hp(noise(rng, n), 0.5)
    out = [x * math.exp(-(i / sr) / tau) for i, x in enumerate(nz)]
    return Inst(name, fade_edges(normalise(out, 0.8), 1, 32), finetune=0, trigger=C5)


def make_shaker(rng, n=2000):
    sr = 16726.0
    nz = one_pole_hp(noise(rng, n), 0.4)
    out = []
    for i, x in enumerate(nz):
        t = i / sr
        env = min(1.0, t / 0.02) * math.exp(-max(0.0, t - 0.02) / 0.03)
        out.append(x * env)
    return Inst("shaker", fade_edges(normalise(out, 0.8), 1, 32), finetune=0, trigger=C5)


def make_crash(rng, n=12000):
    sr = 16726.0
    nz = one_pole_hp(noise(rng, n), 0.35)
    # A few inharmonic partials give the cymbal its ring.
    out = []
    for i, x in enumerate(nz):
        t = i / sr
        ring = 0.2 * (math.sin(TWO_PI * 3120 * t) + math.sin(TWO_PI * 4710 * t))
        out.append((x + ring) * math.exp(-t * 4.5))
    return Inst("crash", fade_edges(normalise(out, 0.8), 1, 256), finetune=0, trigger=C5)


def make_tom(rng, f0=110.0, n=4500, name="tom"):
    sr = 8363.0
    out, ph = [], 0.0
    for i in range(n):
        t = i / sr
        f = f0 * (1 + 0.5 * math.exp(-t * 20))
        ph += TWO_PI * f / sr
        out.append(math.sin(ph) * math.exp(-t * 7) + rng.uniform(-1, 1) * 0.25 * math.exp(-t * 60))
    return Inst(name, fade_edges(normalise(out), 1, 64), finetune=0, trigger=C4)


def make_timpani(rng, n=8000):
    sr = 8363.0
    out = []
    for i in range(n):
        t = i / sr
        s = (math.sin(TWO_PI * 87 * t) + 0.5 * math.sin(TWO_PI * 87 * 1.5 * t + 1)
             + 0.3 * math.sin(TWO_PI * 87 * 1.98 * t + 2)) * math.exp(-t * 2.6)
        s += rng.uniform(-1, 1) * 0.3 * math.exp(-t * 50)
        out.append(s)
    return Inst("timpani", fade_edges(normalise(out), 1, 128), finetune=0, trigger=C4)


def make_taiko(rng):
    inst = make_tom(rng, 62.0, 7000, "taiko")
    return inst


def make_anvil(rng, n=6000):
    sr = 16726.0
    ratios = [(1.0, 1.0, 0.35), (2.76, 0.6, 0.2), (5.40, 0.4, 0.12), (8.93, 0.25, 0.08)]
    out = []
    for i in range(n):
        t = i / sr
        s = sum(a * math.sin(TWO_PI * 880 * r * t) * math.exp(-t / d) for r, a, d in ratios)
        s += rng.uniform(-1, 1) * math.exp(-t * 200) * 0.6
        out.append(s)
    return Inst("anvil", fade_edges(normalise(out, 0.85), 1, 128), finetune=0, trigger=C5)


def make_drip(rng, n=2200):
    sr = 16726.0
    out, ph = [], 0.0
    for i in range(n):
        t = i / sr
        f = 700 * (1 + 1.6 * (1 - math.exp(-t * 40)))
        ph += TWO_PI * f / sr
        out.append(math.sin(ph) * math.exp(-t * 28) * min(1.0, i / 6))
    return Inst("drip", fade_edges(normalise(out), 1, 64), finetune=0, trigger=C5)


def make_chain(rng, n=5000):
    sr = 16726.0
    out = [0.0] * n
    start = 0
    for k in range(4):
        f = rng.uniform(2200, 3800)
        for i in range(start, n):
            t = (i - start) / sr
            out[i] += (math.sin(TWO_PI * f * t) * 0.6 + math.sin(TWO_PI * f * 2.37 * t) * 0.3
                       + rng.uniform(-1, 1) * 0.4 * math.exp(-t * 200)) * math.exp(-t * 30) * (0.9 ** k)
        start += int(rng.uniform(0.04, 0.08) * sr)
    return Inst("chain", fade_edges(normalise(out, 0.85), 1, 128), finetune=0, trigger=C5)


def make_wood(rng, n=1400):
    sr = 16726.0
    out = []
    for i in range(n):
        t = i / sr
        out.append((math.sin(TWO_PI * 1100 * t) + 0.4 * math.sin(TWO_PI * 2630 * t)) * math.exp(-t * 55))
    return Inst("wood", fade_edges(normalise(out), 1, 32), finetune=0, trigger=C5)


def make_clap(rng, n=3500):
    sr = 16726.0
    nz = bandpass(noise(rng, n), 1400, 1.2, sr)
    out = []
    for i, x in enumerate(nz):
        t = i / sr
        env = sum(math.exp(-(t - d) * 120) for d in (0.0, 0.011, 0.022) if t >= d) + 0.5 * math.exp(-t * 14)
        out.append(x * env)
    return Inst("clap", fade_edges(normalise(out), 1, 64), finetune=0, trigger=C5)


def make_rumble(rng, n=8192, k=1024):
    # A dark noise loop for the torture chamber's drone; the start is cross-faded
    # with what follows the end, so the loop has no seam.
    raw = one_pole_lp(one_pole_lp(noise(rng, n + k + 2000), 0.05), 0.05)[2000:]
    data = [raw[i] * (i / k) + raw[n + i] * (1 - i / k) if i < k else raw[i] for i in range(n)]
    data = normalise(data, 0.9)
    return Inst("rumble", data, 0, len(data), finetune=0, env=[(0, 0), (60, 64), (120, 64)],
                sustain=2, fadeout=300, trigger=C4)


MAKERS = {
    "pluck": lambda r: make_pluck(r, 0.7, 0.997, 9000),
    "pluck_dark": lambda r: make_pluck(r, 0.35, 0.995),
    "harp": make_harp,
    "marimba": lambda r: make_marimba(r),
    "xylophone": lambda r: make_marimba(r, True),
    "kalimba": make_kalimba,
    "bell": lambda r: make_bell(r),
    "bell_deep": lambda r: make_bell(r, 1.41, 3.0, 12000),
    "glass": make_glass,
    "pad": lambda r: make_pad(r),
    "pad_dark": lambda r: make_pad(r, 2.2, 8, (40, 2, 10), 40, 300),
    "strings": lambda r: make_strings(r),
    "strings_short": lambda r: make_strings(r, 3, 2400),
    "choir": lambda r: make_choir(r),
    "choir_oo": lambda r: make_choir(r, "oo", 30, 400),
    "organ": make_organ,
    "flute": make_flute,
    "lead": lambda r: make_lead(r, "square"),
    "lead_saw": lambda r: make_lead(r, "saw"),
    "brass": make_brass,
    "bass": lambda r: make_bass(r, "soft"),
    "bass_pluck": lambda r: make_bass(r, "pluck"),
    "bass_drive": lambda r: make_bass(r, "drive"),
    "kick": lambda r: make_kick(r),
    "kick_big": lambda r: make_kick(r, 38.0, 4200),
    "snare": lambda r: make_snare(r),
    "hat": lambda r: make_hat(r),
    "ohat": lambda r: make_hat(r, 4000, 0.12, "ohat"),
    "shaker": make_shaker,
    "crash": make_crash,
    "tom": lambda r: make_tom(r),
    "tom_low": lambda r: make_tom(r, 75.0, 5000, "tom_low"),
    "timpani": make_timpani,
    "taiko": make_taiko,
    "anvil": make_anvil,
    "drip": make_drip,
    "chain": make_chain,
    "wood": make_wood,
    "clap": make_clap,
    "rumble": make_rumble,
}


# ---------------------------------------------------------------------------
# Music theory.

MODES = {
    "ionian": [0, 2, 4, 5, 7, 9, 11],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "aeolian": [0, 2, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
    "phrygdom": [0, 1, 4, 5, 7, 8, 10],
    "locrian": [0, 1, 3, 5, 6, 8, 10],
}

# Chord progressions as scale degrees (0 = tonic), one chord per chord span.
PROGRESSIONS = {
    "ionian": [[0, 4, 5, 3], [0, 3, 4, 0], [0, 5, 3, 4], [0, 1, 3, 4], [3, 4, 0, 0], [0, 3, 0, 4],
               [5, 3, 0, 4], [0, 2, 3, 4]],
    "lydian": [[0, 1, 0, 1], [0, 1, 6, 0], [0, 1, 4, 1], [5, 1, 0, 0], [0, 2, 1, 0]],
    "mixolydian": [[0, 6, 3, 0], [0, 3, 6, 0], [0, 4, 6, 3], [6, 3, 0, 0], [0, 6, 4, 3]],
    "dorian": [[0, 3, 0, 3], [0, 6, 3, 0], [0, 2, 3, 6], [3, 6, 0, 0], [0, 1, 6, 3], [0, 3, 4, 6]],
    "aeolian": [[0, 5, 2, 6], [0, 3, 6, 2], [0, 6, 5, 6], [0, 5, 3, 4], [0, 2, 6, 3], [5, 6, 0, 0],
                [0, 3, 5, 6]],
    "harmonic": [[0, 3, 4, 0], [0, 5, 3, 4], [0, 5, 1, 4], [0, 3, 5, 4], [5, 3, 4, 4]],
    "phrygian": [[0, 1, 0, 6], [0, 1, 6, 0], [0, 5, 1, 0], [0, 6, 5, 1], [3, 1, 0, 0]],
    "phrygdom": [[0, 1, 0, 1], [0, 6, 1, 0], [0, 3, 1, 0], [5, 1, 0, 0]],
    "locrian": [[0, 1, 0, 4], [0, 4, 1, 0], [0, 1, 5, 4]],
}

RHYTHMS = {
    "calm": [[(0, 6), (6, 2), (8, 8)], [(0, 4), (4, 4), (8, 4), (12, 4)], [(0, 8), (8, 4), (12, 4)],
             [(0, 3), (3, 3), (6, 2), (8, 8)], [(0, 12), (12, 4)], [(2, 2), (4, 4), (8, 6), (14, 2)],
             [(0, 4), (4, 2), (6, 2), (8, 8)], [(0, 2), (2, 2), (4, 8), (12, 4)]],
    "lilt": [[(0, 3), (3, 3), (6, 2), (8, 3), (11, 5)], [(0, 2), (2, 4), (6, 2), (8, 8)],
             [(0, 6), (6, 2), (8, 2), (10, 2), (12, 4)], [(0, 3), (3, 1), (4, 4), (8, 4), (12, 4)],
             [(0, 2), (2, 2), (4, 2), (6, 2), (8, 8)]],
    "drive": [[(0, 2), (2, 2), (4, 4), (8, 2), (10, 2), (12, 4)], [(0, 3), (3, 3), (6, 2), (8, 3), (11, 3), (14, 2)],
              [(0, 4), (4, 2), (6, 2), (8, 4), (12, 2), (14, 2)], [(0, 6), (6, 2), (8, 2), (10, 2), (12, 4)],
              [(0, 2), (2, 2), (4, 2), (6, 2), (8, 4), (12, 4)], [(0, 3), (3, 3), (6, 6), (12, 2), (14, 2)]],
    "slow": [[(0, 16)], [(0, 8), (8, 8)], [(0, 12), (12, 4)], [(0, 6), (6, 10)], [(0, 4), (4, 12)]],
    "fanfare": [[(0, 3), (3, 1), (4, 4), (8, 8)], [(0, 4), (4, 2), (6, 2), (8, 8)],
                [(0, 6), (6, 2), (8, 4), (12, 4)], [(0, 2), (2, 2), (4, 4), (8, 4), (12, 4)]],
}

CADENCES = {
    "calm": [[(0, 4), (4, 4), (8, 8)], [(0, 16)], [(0, 6), (6, 10)]],
    "lilt": [[(0, 4), (4, 12)], [(0, 3), (3, 3), (6, 10)]],
    "drive": [[(0, 2), (2, 2), (4, 12)], [(0, 4), (4, 4), (8, 8)], [(0, 8), (8, 2), (10, 2), (12, 4)]],
    "slow": [[(0, 16)], [(0, 8), (8, 8)]],
    "fanfare": [[(0, 4), (4, 12)], [(0, 2), (2, 2), (4, 12)]],
}


class Harmony:
    def __init__(self, root, mode):
        self.root = root
        self.mode = mode
        self.scale = MODES[mode]

    def note(self, s, octave):
        """XM note (1 = C-0) of scale index s counted from the tonic in `octave`.
        Keys above F# sit a semitone-to-fifth below C of the octave, not above,
        so every key keeps its parts in about the same register."""
        o, d = divmod(s, 7)
        root = self.root - 12 if self.root > 6 else self.root
        return 1 + 12 * (octave + o) + root + self.scale[d]


def nearest_chord_tone(s, chord, prefer=0):
    best = None
    for delta in (0, -1, 1, -2, 2, -3, 3):
        d = delta if prefer >= 0 else -delta
        if (s + d - chord) % 7 in (0, 2, 4):
            best = s + d
            break
    return best if best is not None else s


# ---------------------------------------------------------------------------
# Pattern grid and the XM writer.

KEY_OFF = 97


class Pattern:
    def __init__(self, channels, rows=64):
        self.rows = rows
        self.channels = channels
        self.cells = [[None] * channels for _ in range(rows)]

    def put(self, ch, row, note, inst, vol=None):
        if 0 <= row < self.rows and ch < self.channels:
            vol = None if vol is None else max(0, min(64, int(vol)))
            self.cells[row][ch] = (note, inst, vol)

    def off(self, ch, row):
        if 0 <= row < self.rows and ch < self.channels and self.cells[row][ch] is None:
            self.cells[row][ch] = (KEY_OFF, 0, None)

    def pack(self):
        out = bytearray()
        for row in self.cells:
            for cell in row:
                if cell is None:
                    out.append(0x80)
                    continue
                note, inst, vol = cell
                mask, body = 0x80, bytearray()
                if note:
                    mask |= 1
                    body.append(note)
                if inst:
                    mask |= 2
                    body.append(inst)
                if vol is not None:
                    mask |= 4
                    body.append(0x10 + vol)
                out.append(mask)
                out += body
        return bytes(out)


def pad_text(text, n):
    raw = text.encode("ascii")[:n]
    return raw + b" " * (n - len(raw))


def to_8bit_delta(data):
    out = bytearray()
    prev = 0
    for x in data:
        v = max(-128, min(127, int(round(x * 127.0))))
        out.append((v - prev) & 0xFF)
        prev = v
    return bytes(out)


def write_xm(title, channels, bpm, orders, patterns, insts):
    out = bytearray()
    out += b"Extended Module: " + pad_text(title, 20) + b"\x1a" + pad_text("Vellorinthas compose", 20)
    out += struct.pack("<HIHHHHHHHH", 0x0104, 276, len(orders), 1, channels, len(patterns),
                       len(insts), 1, 6, bpm)
    out += bytes(orders) + bytes(256 - len(orders))
    for pat in patterns:
        packed = pat.pack()
        out += struct.pack("<IBHH", 9, 0, pat.rows, len(packed)) + packed
    for inst in insts:
        head = bytearray(263)
        struct.pack_into("<I", head, 0, 263)
        head[4:26] = pad_text(inst.name, 22)
        struct.pack_into("<HI", head, 27, 1, 40)
        if inst.env:
            for i, (x, y) in enumerate(inst.env):
                struct.pack_into("<HH", head, 129 + 4 * i, x, y)
            head[225] = len(inst.env)
            head[227] = inst.sustain or 0
            head[233] = 1 | (2 if inst.sustain is not None else 0)
        head[236], head[237], head[238] = inst.vib
        struct.pack_into("<H", head, 239, inst.fadeout)
        out += head
        loop = 1 if inst.loop_len else 0
        out += struct.pack("<IIIBbBBb", len(inst.data), inst.loop_start, inst.loop_len,
                           inst.volume, inst.finetune, loop, 128, inst.rel)
        out += b"\x00" + pad_text(inst.name, 22)
        out += to_8bit_delta(inst.data)
    return bytes(out)


# ---------------------------------------------------------------------------
# Styles: what each song is made of.

class Style:
    def __init__(self, **kw):
        self.mode = "aeolian"
        self.root = 2
        self.lead = "pluck"
        self.lead_vol = 44
        self.lead_oct = 5
        self.rhythm = "calm"
        self.counter = "echo"      # echo, harmony, arp, ostinato, sparse, none
        self.counter_inst = None   # defaults to the lead
        self.counter_vol = 26
        self.bass = "drone"        # drone, half, walk, pulse, gallop, syncop, heavy, none
        self.bass_inst = "bass"
        self.bass_vol = 36
        self.pad = "pad"
        self.pad_vol = 18
        self.pad_kind = "hold"     # hold, pulse, none
        self.arp = None            # instrument on the third pad channel
        self.arp_kind = "up8"
        self.arp_vol = 24
        self.drums = "none"
        self.chord_len = 16
        self.density = 1.0         # chance a melody note is kept in bar-level thinning
        self.rest_bars = 0         # bars of melody rest per phrase in the bridge
        for k, v in kw.items():
            if not hasattr(self, k):
                raise KeyError(k)
            setattr(self, k, v)


CATEGORY_STYLE = {
    "title": dict(mode="aeolian", lead="strings", counter="harmony", counter_inst="choir", bass="half",
                  bass_inst="bass", pad="choir", pad_vol=16, arp="harp", arp_kind="up8", drums="title",
                  rhythm="fanfare", lead_vol=42),
    "battle": dict(bass_vol=40, mode="aeolian", lead="brass", rhythm="drive", counter="ostinato",
                   counter_inst="strings_short", counter_vol=24, bass="pulse", bass_inst="bass_drive",
                   pad="strings", pad_vol=14, drums="battle", lead_vol=40),
    "assault": dict(bass_vol=40, mode="phrygian", lead="lead_saw", rhythm="drive", counter="ostinato",
                    counter_inst="strings_short", counter_vol=24, bass="gallop", bass_inst="bass_drive",
                    pad="pad_dark", pad_vol=14, drums="assault", lead_vol=38),
    "boss_paladin": dict(bass_vol=40, mode="harmonic", lead="brass", rhythm="drive", counter="harmony",
                         counter_inst="choir", counter_vol=26, bass="heavy", bass_inst="bass_drive",
                         pad="organ", pad_vol=13, drums="boss", lead_vol=40),
    "boss_warden": dict(bass_vol=40, mode="phrygdom", lead="lead_saw", rhythm="drive", counter="ostinato",
                        counter_inst="strings_short", bass="heavy", bass_inst="bass_drive",
                        pad="choir_oo", pad_vol=16, drums="boss_half", lead_vol=38, chord_len=32),
    "mood_torture": dict(mode="locrian", lead="pad_dark", rhythm="slow", counter="sparse",
                         counter_inst="bell_deep", bass="drone", bass_inst="bass", pad="rumble",
                         pad_vol=20, pad_kind="drone", drums="torture", chord_len=32, lead_vol=30),
    "mood_temple": dict(mode="phrygdom", lead="choir", rhythm="slow", counter="sparse", counter_inst="bell",
                        bass="drone", bass_inst="bass", pad="choir_oo", pad_vol=16, drums="temple",
                        chord_len=32, lead_vol=36),
    "victory": dict(mode="ionian", lead="brass", rhythm="fanfare", counter="harmony", counter_inst="brass",
                    bass="half", bass_inst="bass_pluck", pad="strings", pad_vol=16, drums="victory",
                    lead_vol=42),
    "defeat": dict(mode="aeolian", lead="strings", rhythm="slow", counter="sparse", counter_inst="bell_deep",
                   bass="drone", bass_inst="bass", pad="pad_dark", pad_vol=18, drums="defeat", chord_len=16,
                   lead_vol=40),
    "surface": dict(mode="ionian", lead="flute", rhythm="lilt", counter="harmony", counter_inst="pluck",
                    bass="half", bass_inst="bass_pluck", pad="pad", arp="harp", arp_kind="up8",
                    drums="surface", lead_vol=40),
    "surface_battle": dict(bass_vol=40, mode="mixolydian", lead="brass", rhythm="drive", counter="ostinato",
                           counter_inst="strings_short", bass="pulse", bass_inst="bass_drive",
                           pad="strings", pad_vol=14, drums="march", lead_vol=40),
}

# Every song of a category gets its own key, mode, voices and grooves.
SONG_STYLE = {
    "title": dict(root=2, mode="aeolian"),
    "title2": dict(root=7, mode="harmonic", lead="brass", counter_inst="strings", pad="strings",
                   arp="bell", arp_kind="sparse", chord_len=32),
    "build1": dict(root=2, mode="aeolian", lead="pluck", counter="echo", bass="drone", pad="pad",
                   drums="soft"),
    "build2": dict(root=9, mode="dorian", lead="marimba", counter="arp", counter_inst="pluck", bass="walk",
                   bass_inst="bass_pluck", drums="pulse", rhythm="lilt", pad_vol=14),
    "build3": dict(root=7, mode="mixolydian", lead="flute", lead_vol=36, counter="harmony", counter_inst="pluck",
                   bass="half", pad="strings", pad_vol=14, drums="soft"),
    "build4": dict(root=4, mode="phrygian", lead="glass", counter="sparse", counter_inst="bell",
                   bass="drone", pad="pad_dark", drums="drip", rhythm="calm", density=0.8),
    "build5": dict(root=5, mode="lydian", lead="marimba", counter="echo", bass="syncop",
                   bass_inst="bass_pluck", drums="pulse", rhythm="lilt"),
    "build6": dict(root=0, mode="ionian", lead="kalimba", counter="arp", counter_inst="harp", bass="half",
                   drums="none", pad="pad", rhythm="lilt"),
    "build7": dict(root=0, mode="harmonic", lead="lead", counter="ostinato", counter_inst="pluck_dark",
                   bass="pulse", bass_inst="bass_pluck", drums="forge", pad="organ", pad_vol=12),
    "build8": dict(root=11, mode="aeolian", lead="bell", counter="none", bass="drone", pad="pad_dark",
                   drums="none", rhythm="slow", chord_len=32, pad_vol=20),
    "build9": dict(root=2, mode="lydian", lead="glass", counter="arp", counter_inst="bell", bass="drone",
                   drums="shaker", arp_vol=18, counter_vol=18),
    "build10": dict(root=4, mode="dorian", lead="choir_oo", counter="echo", counter_inst="flute",
                    bass="half", pad="pad", drums="none", rhythm="slow", chord_len=32),
    "build11": dict(root=9, mode="harmonic", lead="xylophone", counter="harmony", counter_inst="marimba",
                    bass="walk", bass_inst="bass_pluck", drums="bones", rhythm="lilt"),
    "build12": dict(root=2, mode="mixolydian", lead="organ", counter="arp", counter_inst="pluck",
                    bass="syncop", bass_inst="bass_pluck", pad="pad", drums="soft", lead_vol=34),
    "build13": dict(root=6, mode="aeolian", lead="pluck", counter="arp", counter_inst="harp",
                    arp_kind="flow16", bass="half", drums="shaker", rhythm="calm"),
    "build14": dict(root=9, mode="phrygian", lead="flute", lead_vol=34, counter_vol=20, counter="echo",
                    bass="drone", pad="pad_dark",
                    drums="soft", rhythm="calm"),
    "build15": dict(root=2, mode="dorian", lead="pluck", counter="ostinato", counter_inst="marimba",
                    bass="pulse", bass_inst="bass_pluck", drums="dig", rhythm="lilt"),
    "build16": dict(root=7, mode="aeolian", lead="marimba", counter="harmony", counter_inst="pluck_dark",
                    bass="walk", bass_inst="bass_pluck", drums="pulse", rhythm="calm"),
    "build17": dict(root=4, mode="lydian", lead="kalimba", counter="arp", counter_inst="glass",
                    bass="drone", drums="none", pad="pad", rhythm="calm"),
    "build18": dict(root=1, mode="phrygian", lead="lead", counter="ostinato", counter_inst="pluck_dark",
                    bass="pulse", bass_inst="bass_drive", drums="chains", pad="pad_dark", lead_vol=34),
    "build19": dict(root=9, mode="mixolydian", lead="marimba", counter="echo", bass="syncop",
                    bass_inst="bass_pluck", drums="wood", rhythm="lilt"),
    "battle1": dict(root=4, mode="aeolian"),
    "battle3": dict(root=2, mode="harmonic", lead="lead_saw", pad_kind="pulse", pad_vol=12),
    "battle4": dict(root=9, mode="phrygian", counter_inst="pluck_dark", pad="pad_dark"),
    "battle5": dict(root=7, mode="dorian", drums="battle_half"),
    "battle6": dict(root=0, mode="aeolian", lead="lead", counter="arp", counter_inst="pluck"),
    "battle7": dict(root=5, mode="harmonic", bass="gallop", pad="organ", pad_vol=11),
    "battle8": dict(root=11, mode="aeolian", lead="lead_saw", drums="battle_busy", counter="harmony",
                    counter_inst="brass", counter_vol=24),
    "battle9": dict(root=3, mode="dorian", bass="syncop", pad_kind="pulse", pad_vol=12),
    "battle10": dict(root=6, mode="phrygian", drums="battle_half", lead="lead"),
    "surface1": dict(root=7, mode="ionian", lead="flute", rhythm="calm", drums="surface_light"),
    "surface2": dict(root=2, mode="lydian", lead="lead", lead_vol=32, counter_inst="harp"),
    "surface3": dict(root=9, mode="mixolydian", lead="flute", counter="echo", counter_inst="kalimba",
                     arp="marimba", drums="surface"),
    "surface4": dict(root=5, mode="ionian", lead="strings", rhythm="calm", counter="sparse",
                     counter_inst="bell", chord_len=32, drums="surface_light"),
    "surface_battle1": dict(root=2, mode="mixolydian"),
    "surface_battle2": dict(root=7, mode="dorian", lead="lead_saw", pad_kind="pulse", pad_vol=12),
    "battle2": dict(root=4, mode="phrygian"),
    "assault2": dict(root=9, mode="aeolian", drums="assault_engine", counter_inst="pluck_dark"),
    "assault3": dict(root=2, mode="harmonic", bass="pulse"),
    "assault4": dict(root=11, mode="phrygian", lead="brass"),
    "boss_paladin": dict(root=5),
    "boss_warden": dict(root=4),
    "mood_torture": dict(root=8),
    "mood_temple": dict(root=1),
    "victory": dict(root=0),
    "victory2": dict(root=5, mode="lydian", lead="strings", counter_inst="choir", rhythm="fanfare"),
    "defeat": dict(root=9),
}

# Lowest octave of each lead's phrase, chosen by the instrument's register.
LEAD_OCTAVE = {"pad_dark": 4, "choir": 4, "choir_oo": 4, "strings": 4, "brass": 4, "organ": 4, "lead": 4,
               "lead_saw": 4, "flute": 5, "bell": 5, "glass": 5, "kalimba": 5, "marimba": 4, "xylophone": 5,
               "pluck": 4, "harp": 4, "pluck_dark": 4}

# Instruments that ring out by themselves: their notes are never keyed off.
ONE_SHOT = {"pluck", "pluck_dark", "harp", "marimba", "xylophone", "kalimba", "bell", "bell_deep", "glass"}


# ---------------------------------------------------------------------------
# The arranger.

class Song:
    def __init__(self, row):
        (self.name, self.category, self.title, self.channels, self.n_orders,
         self.n_patterns, self.bpm) = row
        self.rng = random.Random(seed_of(self.name))
        style = dict(CATEGORY_STYLE.get(self.category, {}))
        style.update(SONG_STYLE.get(self.name, {}))
        self.st = Style(**style)
        self.h = Harmony(self.st.root, self.st.mode)
        self.inst_keys = []
        self.insts = []

    def inst(self, key):
        """1-based instrument number, synthesising the instrument on first use."""
        if key not in self.inst_keys:
            self.inst_keys.append(key)
            self.insts.append(MAKERS[key](random.Random(seed_of(self.name + "/" + key))))
        return self.inst_keys.index(key) + 1

    def trig(self, key):
        return self.insts[self.inst(key) - 1].trigger


def order_list(n_orders, n_patterns):
    """Order 0 is the intro, played once; the song loops back to order 1."""
    body = {
        (2, 2): [1],
        (5, 3): [1, 2, 1, 2],
        (5, 4): [1, 2, 1, 3],
        (7, 4): [1, 2, 1, 3, 2, 3],
        (8, 6): [1, 2, 3, 1, 4, 5, 3],
        (9, 5): [1, 2, 1, 3, 4, 2, 3, 4],
    }[(n_orders, n_patterns)]
    return [0] + body


ROLES = {1: "A", 2: "B", 3: "A2", 4: "C", 5: "B2"}
CALM = ("build", "surface", "mood_temple", "mood_torture", "title")


def make_progressions(song):
    rng, st = song.rng, song.st
    pool = PROGRESSIONS[st.mode]
    picks = rng.sample(pool, min(3, len(pool)))
    while len(picks) < 3:
        picks.append(rng.choice(pool))
    a, b, c = picks
    return {"intro": [a[0], a[0], a[1], a[3]], "A": a, "A2": a, "B": b, "B2": b, "C": c}


def chords_for(prog, chord_len):
    """Chord degree per bar (4 bars of 16 rows per pattern)."""
    if chord_len == 32:
        # Two bars per chord: a progression takes two patterns, so use its halves.
        return [prog[0], prog[0], prog[2], prog[2]]
    return list(prog)


def make_motif(rng, rhythm_set):
    rhythm = rng.choice(RHYTHMS[rhythm_set])
    steps = [rng.choice([-2, -1, -1, 1, 1, 2, 2, 3, -3, 0]) for _ in rhythm]
    return rhythm, steps


def vary(rng, motif, how):
    rhythm, steps = motif
    if how == "invert":
        return rhythm, [-s for s in steps]
    if how == "shift":
        return rhythm, [s + rng.choice([-1, 1]) if i == 0 else s for i, s in enumerate(steps)]
    if how == "ornament":
        new_r, new_s = [], []
        for (start, dur), s in zip(rhythm, steps):
            if dur >= 4 and rng.random() < 0.6:
                half = dur // 2
                new_r += [(start, half), (start + half, dur - half)]
                new_s += [s, rng.choice([-1, 1])]
            else:
                new_r.append((start, dur))
                new_s.append(s)
        return new_r, new_s
    if how == "reverse":
        return rhythm, list(reversed(steps))
    return motif


def melody(song, chords, role, motifs, start_s):
    """Notes of one 4-bar phrase: list of (row, scale index, duration, volume)."""
    rng, st = song.rng, song.st
    ma, mb = motifs
    cad = CADENCES[st.rhythm]
    if role in ("A", "intro"):
        bars = [ma, vary(rng, ma, "invert"), ma, (rng.choice(cad), [1, -1, -1])]
    elif role == "A2":
        bars = [vary(rng, ma, "ornament"), vary(rng, ma, "shift"), vary(rng, ma, "reverse"),
                (rng.choice(cad), [2, -1, -2])]
    elif role == "B":
        bars = [mb, vary(rng, mb, "shift"), mb, (rng.choice(cad), [-1, 1, -1])]
    elif role == "B2":
        bars = [vary(rng, mb, "ornament"), mb, vary(rng, mb, "invert"), (rng.choice(cad), [1, 1, -1])]
    else:  # C: bridge, sparser and higher
        slow = (rng.choice(RHYTHMS["slow"]), [2, -1])
        bars = [slow, vary(rng, mb, "invert"), slow, (rng.choice(cad), [-1, -1, 1])]
    # Both registers put the tune's middle near the octave above middle C.
    lo, hi = (2, 12) if LEAD_OCTAVE.get(st.lead, 4) == 4 else (-3, 7)
    s = start_s
    prev = None
    notes = []
    for bar, (rhythm, steps) in enumerate(bars):
        chord = chords[bar]
        for i, (start, dur) in enumerate(rhythm):
            step = steps[i % len(steps)] if steps else 0
            s += step
            if s > hi:
                s = hi - (s - hi) - 1
            if s < lo:
                s = lo + (lo - s) + 1
            # Downbeats and long notes are chord tones; short notes between them may pass.
            strong = start % 8 == 0 or dur >= 4 or (start % 4 == 0 and rng.random() < 0.5)
            if strong:
                s = nearest_chord_tone(s, chord, -step)
                if s == prev and step != 0:
                    # Snapping undid the step: go on to the next chord tone that way.
                    way = 1 if step > 0 else -1
                    s = next((prev + way * k for k in (1, 2, 3) if (prev + way * k - chord) % 7 in (0, 2, 4)), s)
            last = bar == 3 and i == len(rhythm) - 1
            if last:
                s = nearest_chord_tone(s, chord)
            while s > hi + 1:  # snapping may overshoot the range
                s = nearest_chord_tone(s - 2, chord, -1)
            while s < lo - 1:
                s = nearest_chord_tone(s + 2, chord, 1)
            prev = s
            if st.density < 1.0 and not strong and rng.random() > st.density:
                continue
            vol = st.lead_vol + (4 if start % 8 == 0 else 0) - rng.randint(0, 5)
            notes.append((bar * 16 + start, s, dur, vol))
    return notes, s


# Plucked and struck voices decay at once and sustained ones do not: their
# volumes are scaled so that both carry a tune about equally.
LEVEL = {"pluck": 1.4, "pluck_dark": 1.45, "harp": 1.3, "marimba": 1.35, "xylophone": 1.4, "kalimba": 1.45,
         "glass": 1.45, "bell": 1.3, "bell_deep": 1.2, "flute": 0.85, "lead": 0.8, "lead_saw": 0.85,
         "organ": 0.85, "brass": 0.95}


def level(key, vol):
    return min(56, vol * LEVEL.get(key, 1.0))


def place_line(pat, ch, notes, song, key, octave, vol_scale=1.0, one_shot=None):
    """Writes notes (row, scale index, duration, volume) on a channel with key offs."""
    inst = song.inst(key)
    vol_scale *= LEVEL.get(key, 1.0)
    if one_shot is None:
        one_shot = key in ONE_SHOT
    for row, s, dur, vol in notes:
        note = song.h.note(s, octave)
        if not (1 <= note <= 96):
            continue
        pat.put(ch, row, note, inst, min(56, vol * vol_scale))
        end = row + dur
        if not one_shot and dur >= 2:
            next_rows = [r for r, _, _, _ in notes if r > row]
            if not next_rows or next_rows[0] > end - 1:
                pat.off(ch, end - 1 if dur >= 4 else end)


def write_bass(song, pat, ch, chords, bar0=0, bars=4):
    st, rng = song.st, song.rng
    if st.bass == "none":
        return
    inst = song.inst(st.bass_inst)
    v = st.bass_vol

    def root(deg, up=0):
        n = song.h.note(deg + up, 2)
        while n > 36:
            n -= 12
        return n

    for bar in range(bar0, bar0 + bars):
        deg = chords[bar]
        r = bar * 16
        nxt = chords[(bar + 1) % 4]
        kind = st.bass
        if kind == "drone":
            if st.chord_len == 32 and bar % 2 == 1 and chords[bar] == chords[bar - 1]:
                pat.put(ch, r + 8, root(deg, 4), inst, v - 10)
            else:
                pat.put(ch, r, root(deg), inst, v)
                if rng.random() < 0.5:
                    pat.put(ch, r + 12, root(deg, 4), inst, v - 12)
        elif kind == "half":
            pat.put(ch, r, root(deg), inst, v)
            pat.put(ch, r + 8, root(deg, rng.choice([4, 4, 7])), inst, v - 6)
        elif kind == "walk":
            tones = [0, rng.choice([2, 4]), 4, None]
            for k, t in enumerate(tones):
                if t is None:
                    a, b = root(deg, 4), root(nxt)
                    n = b + (1 if a < b else -1) * rng.choice([1, 2])
                    pat.put(ch, r + 12, n, inst, v - 8)
                else:
                    pat.put(ch, r + 4 * k, root(deg, t), inst, v - (0 if k == 0 else 6))
        elif kind == "pulse":
            for k in range(8):
                up = 7 if (k == 6 and rng.random() < 0.5) else 0
                pat.put(ch, r + 2 * k, root(deg, up), inst, v - (0 if k % 2 == 0 else 8))
                pat.off(ch, r + 2 * k + 1)
        elif kind == "gallop":
            for k in range(16):
                if k % 4 in (0, 2, 3):
                    pat.put(ch, r + k, root(deg, 7 if k == 14 else 0), inst, v - (0 if k % 4 == 0 else 10))
        elif kind == "syncop":
            for k in (0, 3, 6, 10, 12):
                up = 4 if k == 10 else 0
                pat.put(ch, r + k, root(deg, up), inst, v - (0 if k == 0 else 7))
            pat.off(ch, r + 8)
        elif kind == "heavy":
            pat.put(ch, r, root(deg), inst, v)
            pat.put(ch, r + 3, root(deg), inst, v - 10)
            pat.put(ch, r + 6, root(deg), inst, v - 6)
            pat.put(ch, r + 10, root(deg, 7), inst, v - 8)
            pat.put(ch, r + 12, root(deg), inst, v - 4)


def chord_notes(song, deg, octave=4):
    return [song.h.note(deg + k, octave) for k in (0, 2, 4)]


def voice_lead(notes, prev):
    """The chord's notes placed on the pad channels with the least movement from
    the previous chord, so common tones stay where they are."""
    if prev is None:
        return notes
    best, best_cost = notes, None
    for perm in itertools.permutations(notes):
        for shifts in itertools.product((-12, 0, 12), repeat=len(perm)):
            cand = [n + s for n, s in zip(perm, shifts)]
            if min(cand) < 43 or max(cand) > 62:
                continue
            cost = sum(abs(a - b) for a, b in zip(cand, prev))
            if best_cost is None or cost < best_cost:
                best, best_cost = cand, cost
    return best


def write_pads(song, pat, chans, chords, bars=range(4)):
    st = song.st
    if st.pad_kind == "none":
        return
    inst = song.inst(st.pad)
    prev = None
    for bar in bars:
        deg = chords[bar]
        r = bar * 16
        # A close voicing from G-3 to F#4, under the lead and over the bass.
        notes = sorted(n if n <= 55 else n - 12 for n in chord_notes(song, deg, 4))
        if st.pad_kind == "drone":
            if bar % 2 == 0:
                pat.put(chans[0], r, song.h.note(deg, 3), inst, st.pad_vol)
            continue
        if st.pad_kind == "pulse":
            for k in range(0, 16, 4):
                for ch, n in zip(chans, notes):
                    pat.put(ch, r + k, n, inst, st.pad_vol - (0 if k == 0 else 4))
                    pat.off(ch, r + k + 2)
            continue
        notes = voice_lead(notes[:len(chans)], prev)
        for i, (ch, n) in enumerate(zip(chans, notes)):
            # Every pattern strikes its first chord in full: the pattern before it varies.
            if prev is None or n != prev[i]:
                pat.put(ch, r, n, inst, st.pad_vol)
        prev = notes


def write_arp(song, pat, ch, chords, key, kind, vol, bars=range(4)):
    inst = song.inst(key)
    rng = song.rng
    for bar in bars:
        deg = chords[bar]
        r = bar * 16
        tones = [deg, deg + 2, deg + 4, deg + 7]
        octave = 5 if key == "glass" else 4
        if kind == "up8":
            seq = [0, 1, 2, 3, 2, 1, 0, 1]
            rows = range(0, 16, 2)
        elif kind == "flow16":
            seq = [0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1]
            rows = range(0, 16)
        elif kind == "trip":
            seq = [0, 1, 2, 3, 1, 2]
            rows = range(0, 16, 3)
        else:  # sparse
            seq = [3, 2]
            rows = [0, 10] if rng.random() < 0.7 else [4, 12]
        for k, row in enumerate(rows):
            s = tones[seq[k % len(seq)]]
            accent = 4 if row % 8 == 0 else 0
            pat.put(ch, r + row, song.h.note(s, octave), inst, level(key, vol + accent - (k % 2) * 3))


def write_counter(song, pat, ch, chords, mel):
    st, rng = song.st, song.rng
    key = st.counter_inst or st.lead
    kind = st.counter
    octave = LEAD_OCTAVE.get(key, 4)
    lead_oct = LEAD_OCTAVE.get(st.lead, 4)
    if kind == "none":
        return
    if kind == "harmony":
        notes = [(r, nearest_chord_tone(s - 2, chords[r // 16], -1) if d >= 3 or r % 4 == 0 else s - 2, d,
                  st.counter_vol) for r, s, d, _ in mel]
        place_line(pat, ch, notes, song, key, lead_oct if octave >= lead_oct else octave)
    elif kind == "echo":
        delay = 6 if st.rhythm in ("calm", "slow") else 3
        notes = [(r + delay, nearest_chord_tone(s, chords[(r + delay) // 16]) - (7 if octave < lead_oct else 0),
                  d, st.counter_vol) for r, s, d, _ in mel if r + delay < 64]
        place_line(pat, ch, notes, song, key, lead_oct)
    elif kind == "arp":
        write_arp(song, pat, ch, chords, key, rng.choice(["up8", "trip"]) if st.arp_kind != "flow16"
                  else "flow16", st.counter_vol)
    elif kind == "ostinato":
        inst = song.inst(key)
        fig = rng.choice([[0, 0, 4, 0, 7, 0, 4, 2], [0, 4, 7, 4, 0, 4, 7, 9], [0, 0, 2, 0, 4, 2, 4, 0],
                          [7, 4, 0, 4, 7, 4, 0, 2], [0, 7, 0, 4, 0, 7, 2, 4]])
        for bar in range(4):
            deg = chords[bar]
            for k in range(8):
                row = bar * 16 + 2 * k
                pat.put(ch, row, song.h.note(deg + fig[k], 3), inst, level(key, st.counter_vol - (k % 2) * 4))
                if key not in ONE_SHOT:
                    pat.off(ch, row + 1)
    elif kind == "sparse":
        inst = song.inst(key)
        for bar in range(4):
            if bar % 2 == 1 and st.chord_len == 32:
                continue
            deg = chords[bar]
            row = bar * 16 + rng.choice([0, 4, 8])
            octave = 5 if key == "bell" else 4
            pat.put(ch, row, song.h.note(deg + rng.choice([0, 2, 4, 7]), octave), inst, level(key, st.counter_vol))


# ----- drums: per category a groove of (channel slot, row, instrument, volume) per bar -----

def groove(kind, rng, bar, role, last_bar):
    """Hits of one bar: list of (slot, row, key, volume); slot 0 = main kit, 1 = hats/percussion,
    2 = extra percussion on 10-channel songs."""
    hits = []
    fill = last_bar and role in ("A2", "B", "B2", "C", "intro")
    if kind == "none":
        return hits
    if kind == "soft":
        hits += [(0, 0, "kick", 36), (0, 10, "kick", 24)]
        hits += [(1, r, "shaker", 18 + (4 if r % 8 == 4 else 0)) for r in (4, 12)]
        if rng.random() < 0.5:
            hits.append((1, 14, "shaker", 12))
    elif kind == "pulse":
        hits += [(0, 0, "kick", 40), (0, 8, "kick", 30), (0, 12, "clap", 22)]
        hits += [(1, r, "hat", 16 + (6 if r % 4 == 2 else 0)) for r in range(2, 16, 4)]
        if fill:
            hits += [(1, 13, "hat", 14), (1, 15, "hat", 18)]
    elif kind == "shaker":
        hits += [(1, r, "shaker", 12 + (8 if r % 4 == 0 else 0)) for r in range(0, 16, 2)]
        hits.append((0, 0, "kick", 28))
    elif kind == "drip":
        rows = sorted(rng.sample(range(16), 3))
        hits += [(1, r, "drip", rng.randint(18, 34)) for r in rows]
        if bar % 2 == 0:
            hits.append((0, 0, "kick", 22))
    elif kind == "forge":
        hits += [(1, 0, "anvil", 30), (1, 6, "anvil", 20), (1, 8, "anvil", 28)]
        if rng.random() < 0.5:
            hits.append((1, 14, "anvil", 14))
        hits += [(0, 0, "kick", 40), (0, 8, "kick", 32)]
        if fill:
            hits += [(1, 12, "anvil", 22), (1, 13, "anvil", 18), (1, 14, "anvil", 24), (1, 15, "anvil", 28)]
    elif kind == "bones":
        hits += [(1, r, "wood", 20 + (8 if r in (0, 8) else 0)) for r in (0, 3, 6, 8, 11, 14)]
        hits += [(0, 0, "kick", 30), (0, 8, "kick", 22)]
    elif kind == "wood":
        hits += [(1, r, "wood", 18 + (8 if r % 8 == 0 else 0)) for r in (0, 4, 6, 8, 12)]
        hits += [(0, 0, "kick", 34), (0, 7, "kick", 20), (0, 10, "kick", 26)]
    elif kind == "dig":
        hits += [(1, 4, "anvil", 18), (1, 12, "anvil", 22)]
        hits += [(0, 0, "kick", 38), (0, 8, "kick", 30)]
        hits += [(0, 6, "tom_low", 18)] if rng.random() < 0.5 else []
    elif kind == "chains":
        hits += [(1, rng.choice([4, 6, 10]), "chain", 26)]
        hits += [(0, 0, "kick", 40), (0, 8, "tom_low", 28), (0, 12, "kick", 26)]
    elif kind.startswith("battle") or kind == "surface_battle":
        half = kind == "battle_half"
        busy = kind == "battle_busy"
        if half:
            hits += [(0, 0, "kick", 48), (0, 6, "kick", 36), (0, 8, "snare", 44), (0, 14, "kick", 32)]
        else:
            hits += [(0, 0, "kick", 48), (0, 4, "snare", 42), (0, 8, "kick", 44), (0, 10, "kick", 34),
                     (0, 12, "snare", 44)]
            if busy:
                hits += [(0, 6, "kick", 30), (0, 15, "snare", 20)]
        hits += [(1, r, "hat", 18 + (8 if r % 4 == 0 else 0)) for r in range(0, 16, 2)]
        if bar == 0:
            hits.append((1, 0, "crash", 34))
        if fill:
            hits = [h for h in hits if h[1] < 8]
            hits += [(0, 8, "tom", 40), (0, 10, "tom", 38), (0, 12, "tom_low", 42), (0, 13, "snare", 30),
                     (0, 14, "snare", 36), (0, 15, "snare", 42)]
    elif kind in ("assault", "assault_engine"):
        hits += [(0, r, "kick", 46 - (r % 4) * 3) for r in (0, 4, 8, 12)]
        hits += [(0, 4, "snare", 44), (0, 12, "snare", 46)]
        if kind == "assault_engine":
            hits += [(1, r, "anvil", 16 + (8 if r % 8 == 0 else 0)) for r in (0, 3, 6, 8, 11, 14)]
        else:
            hits += [(1, r, "hat", 14 + (10 if r % 2 == 0 else 0)) for r in range(16)]
        if bar == 0:
            hits.append((1, 0, "crash", 36))
        if fill:
            hits = [h for h in hits if h[1] < 8]
            hits += [(0, r, "tom" if r < 12 else "tom_low", 30 + r) for r in range(8, 16)]
    elif kind in ("boss", "boss_half"):
        if kind == "boss":
            hits += [(0, 0, "kick_big", 52), (0, 3, "kick_big", 38), (0, 4, "snare", 44), (0, 8, "kick_big", 48),
                     (0, 10, "kick_big", 36), (0, 12, "snare", 46)]
        else:
            hits += [(0, 0, "kick_big", 54), (0, 6, "kick_big", 40), (0, 8, "snare", 48), (0, 11, "kick_big", 34)]
        hits += [(1, 0, "timpani", 40 if bar % 2 == 0 else 30), (1, 8, "ohat", 16), (1, 12, "timpani", 26)]
        if bar == 0:
            hits.append((1, 0, "crash", 40))
        if fill:
            hits = [h for h in hits if h[1] < 8]
            hits += [(1, r, "timpani", 24 + 2 * r) for r in range(8, 16, 2)]
            hits += [(0, 12, "snare", 34), (0, 14, "snare", 40), (0, 15, "snare", 46)]
    elif kind == "torture":
        if bar % 2 == 0:
            hits.append((0, 0, "taiko", 44))
        hits.append((1, rng.choice([5, 7, 9, 11]), "chain", rng.randint(16, 28)))
    elif kind == "temple":
        hits += [(0, 0, "taiko", 42), (0, 10, "taiko", 22)]
        if bar % 2 == 0:
            hits.append((1, 8, "shaker", 14))
    elif kind == "title":
        hits += [(0, 0, "timpani", 44), (0, 12, "timpani", 28)]
        hits += [(1, 4, "snare", 18), (1, 12, "snare", 24)]
        if bar == 0:
            hits.append((1, 0, "crash", 30))
        if fill:
            hits += [(0, r, "timpani", 20 + 3 * r) for r in (8, 10, 12, 13, 14, 15)]
    elif kind == "victory":
        hits += [(0, 0, "timpani", 48), (0, 8, "timpani", 34), (1, 4, "snare", 30), (1, 12, "snare", 34)]
        if bar == 0:
            hits.append((1, 0, "crash", 40))
        if fill:
            hits += [(1, r, "snare", 20 + 2 * r) for r in range(8, 16)]
    elif kind == "defeat":
        if bar % 2 == 0:
            hits.append((0, 0, "timpani", 32))
    elif kind in ("surface", "surface_light"):
        hits += [(0, 0, "kick", 34), (0, 8, "kick", 26)]
        if kind == "surface":
            hits += [(0, 4, "clap", 18), (0, 12, "clap", 22)]
        hits += [(1, r, "shaker", 10 + (8 if r % 4 == 2 else 0)) for r in range(0, 16, 2)]
        hits += [(2, r, "wood", 16) for r in (6, 14)]
    elif kind == "march":
        hits += [(0, 0, "kick", 46), (0, 8, "kick", 40)]
        roll = [(0, 30), (2, 18), (3, 22), (4, 40), (6, 20), (8, 30), (10, 18), (11, 22), (12, 42), (14, 24)]
        hits += [(1, r, "snare", v) for r, v in roll]
        hits += [(2, r, "hat", 14) for r in (2, 6, 10, 14)]
        if bar == 0:
            hits.append((2, 0, "crash", 34))
        if fill:
            hits = [h for h in hits if h[1] < 8]
            hits += [(1, r, "snare", 20 + 2 * r) for r in range(8, 16)]
            hits += [(0, 8, "tom", 38), (0, 12, "tom_low", 40)]
    return hits


# The bridge of a fast song changes its groove for contrast: half time after
# straight time, and the other way round.
BRIDGE_DRUMS = {"battle": "battle_half", "battle_half": "battle", "battle_busy": "battle_half",
                "assault": "battle_busy", "march": "battle_half", "boss": "boss_half", "boss_half": "boss"}


def write_drums(song, pat, slots, role, bars=range(4), kind=None, thin=False):
    kind = kind or song.st.drums
    drng = random.Random(seed_of(song.name + role))
    for bar in bars:
        for slot, row, key, vol in groove(kind, drng, bar, role, bar == 3):
            if slot >= len(slots):
                slot = len(slots) - 1
            ch = slots[slot]
            if thin and key in ("hat", "shaker", "crash"):
                continue
            pat.put(ch, bar * 16 + row, song.trig(key), song.inst(key), vol)


def compose(song):
    st, rng = song.st, song.rng
    chans = song.channels
    LEAD, COUNTER, BASS, PAD1, PAD2, PAD3, DR1, DR2 = range(8)
    ARP2, PERC = (8, 9) if chans >= 10 else (None, None)
    drum_slots = [DR1, DR2] + ([PERC] if PERC is not None else [])
    progs = make_progressions(song)
    motifs = (make_motif(rng, st.rhythm), make_motif(rng, st.rhythm))
    orders = order_list(song.n_orders, song.n_patterns)
    patterns = []
    s = 4
    for p in range(song.n_patterns):
        role = "intro" if p == 0 else ROLES[p]
        if song.category in ("victory", "defeat") and p == 1:
            role = "A2" if song.category == "victory" else "B"
        pat = Pattern(chans)
        chords = chords_for(progs[role], st.chord_len)
        pad_chans = [PAD1, PAD2] + ([PAD3] if not st.arp else [])
        intro = role == "intro"
        if song.category in ("victory", "defeat") and intro:
            intro = False  # a fanfare or a lament starts at once
        write_pads(song, pat, pad_chans, chords)
        if st.arp:
            write_arp(song, pat, PAD3, chords, st.arp, st.arp_kind, st.arp_vol,
                      bars=range(2, 4) if intro else range(4))
        if ARP2 is not None:
            write_arp(song, pat, ARP2, chords, "pluck" if st.arp != "pluck" else "harp", "trip",
                      st.arp_vol - 6, bars=range(1, 4) if intro else range(4))
        write_bass(song, pat, BASS, chords)
        mel, s = melody(song, chords, "A" if intro else role, motifs, s)
        lead_oct = LEAD_OCTAVE.get(st.lead, 4)
        if intro:
            if song.category in ("battle", "assault", "boss_paladin", "boss_warden", "surface_battle"):
                # Drums and bass drive from the first bar; the lead enters with the second half.
                write_drums(song, pat, drum_slots, "intro", range(0, 4), thin=True)
                place_line(pat, LEAD, [n for n in mel if n[0] >= 32], song, st.lead, lead_oct)
            else:
                write_drums(song, pat, drum_slots, "intro", range(2, 4))
                # The counter voice hints at the theme before the lead arrives.
                if st.counter != "none":
                    key = st.counter_inst or st.lead
                    hint = [(r, s2, d, st.counter_vol) for r, s2, d, _ in mel if r >= 32]
                    place_line(pat, COUNTER, hint, song, key, min(LEAD_OCTAVE.get(key, 4), lead_oct))
                else:
                    place_line(pat, LEAD, [n for n in mel if n[0] >= 32], song, st.lead, lead_oct)
        else:
            if role == "C" and st.counter in ("echo", "harmony"):
                # The bridge hands the tune to the counter voice, an octave apart.
                key = st.counter_inst or st.lead
                place_line(pat, COUNTER, [(r, s2, d, v - 4) for r, s2, d, v in mel], song, key,
                           min(LEAD_OCTAVE.get(key, 4), lead_oct))
                place_line(pat, LEAD, [n for n in mel if n[0] >= 48], song, st.lead, lead_oct)
            else:
                place_line(pat, LEAD, mel, song, st.lead, lead_oct)
                write_counter(song, pat, COUNTER, chords, mel)
                if role == "B" and song.category in CALM:
                    # The new tune is heard alone first; the second voice answers later.
                    for row in range(32):
                        pat.cells[row][COUNTER] = None
                    pat.off(COUNTER, 0)
            bridge = BRIDGE_DRUMS.get(st.drums) if role == "C" else None
            write_drums(song, pat, drum_slots, role, kind=bridge,
                        thin=(role == "C" and song.category == "build"))
        patterns.append(pat)
    return orders, patterns


def build_module(row):
    song = Song(row)
    orders, patterns = compose(song)
    return write_xm(song.title, song.channels, song.bpm, orders, patterns, song.insts)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "music")
    os.makedirs(out_dir, exist_ok=True)
    only = set(sys.argv[2:])
    names = [row[0] for row in SONGS]
    if len(SONGS) != 47 or len({file_name(n) for n in names}) != len(names):
        print("the song table needs 47 rows with distinct file names", file=sys.stderr)
        return 1
    unknown = only - set(names)
    if unknown:
        print("unknown songs: " + " ".join(sorted(unknown)), file=sys.stderr)
        return 1
    total = 0
    for row in SONGS:
        if only and row[0] not in only:
            continue
        data = build_module(row)
        path = os.path.join(out_dir, file_name(row[0]))
        with open(path, "wb") as f:
            f.write(data)
        total += len(data)
        print(f"{file_name(row[0]):22} {len(data):7} bytes")
    print(f"total {total} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
