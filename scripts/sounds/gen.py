#!/usr/bin/env python3
"""Makes the game's music and sound effects: assets/声音/*.ogg.

Everything is synthesised here from numbers, with nothing but Python's standard library: a
plucked string (Karplus-Strong) on the five-note gong scale for the melodies, soft sine pads
under them, and short plucks, chimes and noise for the effects. The result is written as WAV
and encoded to Ogg Vorbis by `oggenc` (Debian package vorbis-tools). The .ogg files are kept in
the repository, so building the game never runs this; run it again after changing it:

    apt-get install -y vorbis-tools
    python3 scripts/sounds/gen.py            # writes assets/声音/

The melodies come from a fixed seed, so a run gives the same notes every time. Both themes are
longer than 60 s and loop whole: they begin and end in silence, so the seam does not click.
"""

import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "声音")

# The gong scale on D: D E F# A B, over three octaves (MIDI note numbers).
SCALE = [50, 52, 54, 57, 59]


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def scale_note(degree, base_octave=0):
    """The note `degree` steps up the scale from its root (negative goes down)."""
    octave, step = divmod(degree, len(SCALE))
    return SCALE[step] + 12 * (octave + base_octave)


def buffer(seconds):
    return array.array("f", bytes(4 * int(seconds * RATE)))


def pluck(buf, start, hz, seconds, gain, brightness=0.5, rng=None):
    """A Karplus-Strong string: a burst of noise in a delay line that a low-pass filter smooths."""
    rng = rng or random
    period = max(2, int(RATE / hz))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # A softer attack: smooth the burst once before it rings.
    line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    decay = 0.996 - (1 - brightness) * 0.004
    n = min(int(seconds * RATE), len(buf) - start)
    fade = int(0.05 * RATE)
    i = 0
    idx = 0
    prev = 0.0
    while i < n:
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        new = decay * (brightness * cur + (1 - brightness) * (cur + nxt) * 0.5)
        line[idx] = new
        v = cur * gain
        if i > n - fade:
            v *= (n - i) / fade
        buf[start + i] += v
        prev = cur
        idx += 1
        if idx == period:
            idx = 0
        i += 1
    return prev


def tone(buf, start, hz, seconds, gain, attack=0.01, release=None, partials=((1, 1.0),), decay=None, vibrato=0.0):
    """Sines with an attack, an exponential decay (or a flat sustain) and a release."""
    n = min(int(seconds * RATE), len(buf) - start)
    a = max(1, int(attack * RATE))
    r = int((release if release is not None else seconds * 0.3) * RATE)
    two_pi = 2 * math.pi
    for k, (mult, amp) in enumerate(partials):
        w = two_pi * hz * mult / RATE
        phase = 0.0
        for i in range(n):
            env = min(1.0, i / a)
            if decay:
                env *= math.exp(-i / (decay * RATE) * (1 + 0.6 * k))
            if i > n - r:
                env *= (n - i) / r
            if vibrato:
                phase += w * (1 + vibrato * math.sin(two_pi * 5 * i / RATE))
            else:
                phase += w
            buf[start + i] += gain * amp * env * math.sin(phase)


def noise(buf, start, seconds, gain, cutoff_start=0.3, cutoff_end=0.05, attack=0.005, rng=None):
    """White noise through a one-pole low-pass whose cutoff glides: a swish."""
    rng = rng or random
    n = min(int(seconds * RATE), len(buf) - start)
    a = max(1, int(attack * RATE))
    y = 0.0
    for i in range(n):
        t = i / n
        c = cutoff_start + (cutoff_end - cutoff_start) * t
        y += c * (rng.uniform(-1, 1) - y)
        env = min(1.0, i / a) * (1 - t) ** 2
        buf[start + i] += gain * env * y


def pad(buf, start, notes, seconds, gain):
    """A soft chord that swells in and out, under the melody."""
    for n in notes:
        tone(buf, start, midi_hz(n), seconds, gain / len(notes), attack=seconds * 0.4, release=seconds * 0.5,
             partials=((1, 1.0), (2, 0.15)), vibrato=0.0015)


def normalise(buf, peak):
    top = max(1e-9, max(abs(v) for v in buf))
    k = peak / top
    for i in range(len(buf)):
        buf[i] *= k


def theme(seed, seconds, beat, chords, phrase_beats, density, register, pad_gain):
    """A melody of phrases over a slow chord cycle, none of its bars repeated exactly."""
    rng = random.Random(seed)
    buf = buffer(seconds + 0.5)
    tail = 3.0  # the last notes ring out before the loop starts again
    t = 0.5
    degree = 5
    chord_index = 0
    bar = beat * 4
    # Pads: one chord a bar pair, in a cycle, cross-fading.
    pt = 0.0
    while pt + bar * 2 <= seconds - 1.0:
        pad(buf, int(pt * RATE), chords[chord_index % len(chords)], bar * 2 + bar * 0.5, pad_gain)
        chord_index += 1
        pt += bar * 2
    # Melody: phrases of a few bars, a rest between them, stepwise motion with the odd leap,
    # ending each phrase on a chord tone.
    while t < seconds - tail - bar:
        beats = phrase_beats[rng.randrange(len(phrase_beats))]
        end = t + beats * beat
        while t < end and t < seconds - tail:
            step = rng.choice([-2, -1, -1, 1, 1, 2, 0, 3, -3])
            degree = max(0, min(10, degree + step))
            length = rng.choice(density)
            hz = midi_hz(scale_note(degree, register))
            ring = min(length * 2.5 + 0.6, seconds - t)
            pluck(buf, int(t * RATE), hz, ring, 0.5, brightness=0.55, rng=rng)
            # Now and then a grace note below, as a zither player would.
            if rng.random() < 0.12 and length >= beat:
                pluck(buf, int((t + length * 0.5) * RATE), midi_hz(scale_note(degree - 1, register)), ring * 0.6,
                      0.25, rng=rng)
            t += length
        # Resolve toward the root, then breathe.
        degree = rng.choice([0, 5, 3, 5])
        t += beat * rng.choice([1, 2])
    # A low string on every second bar's downbeat keeps the pulse.
    bt = 0.5
    k = 0
    while bt < seconds - tail:
        root = chords[(k // 2) % len(chords)][0] - 12
        pluck(buf, int(bt * RATE), midi_hz(root), bar * 1.5, 0.35, brightness=0.3, rng=rng)
        bt += bar * 2
        k += 1
    # Fade the very end to silence.
    fade = int(1.5 * RATE)
    n = len(buf)
    for i in range(fade):
        buf[n - 1 - i] *= i / fade
    normalise(buf, 0.5)
    return buf


def title_theme():
    # Slow and open: long notes, a wide register, D and G colours.
    chords = [[50, 57, 62], [47, 54, 59], [45, 52, 57], [43, 50, 55]]
    return theme(seed=1, seconds=72, beat=60 / 66, chords=chords, phrase_beats=[8, 12, 16],
                 density=[60 / 66, 60 / 66, 2 * 60 / 66, 0.5 * 60 / 66], register=1, pad_gain=0.18)


def home_theme():
    # A walk through the hills: steadier eighths, a brighter register.
    chords = [[50, 57, 62], [52, 59, 64], [47, 54, 59], [45, 52, 57], [43, 50, 55], [45, 52, 57]]
    return theme(seed=2, seconds=78, beat=60 / 84, chords=chords, phrase_beats=[8, 8, 12],
                 density=[0.5 * 60 / 84, 0.5 * 60 / 84, 60 / 84, 60 / 84, 1.5 * 60 / 84], register=1,
                 pad_gain=0.14)


def effect(seconds, build, peak=0.7):
    buf = buffer(seconds)
    build(buf)
    normalise(buf, peak)
    fade = int(0.01 * RATE)
    for i in range(min(fade, len(buf))):
        buf[len(buf) - 1 - i] *= i / fade
    return buf


def fx_button(buf):
    # A soft wooden tap.
    tone(buf, 0, 1320, 0.09, 0.6, attack=0.002, decay=0.02, partials=((1, 1.0), (2.7, 0.3)), release=0.02)
    noise(buf, 0, 0.02, 0.2, 0.6, 0.2)


def fx_card(buf):
    # A card turned over: a swish and a tap as it lands.
    noise(buf, 0, 0.16, 0.8, 0.05, 0.4, attack=0.04)
    tone(buf, int(0.13 * RATE), 700, 0.07, 0.4, attack=0.002, decay=0.015, release=0.02)


def fx_gather(buf):
    # Two plucks up the scale: something picked.
    pluck(buf, 0, midi_hz(scale_note(7, 1)), 0.5, 0.6, rng=random.Random(3))
    pluck(buf, int(0.09 * RATE), midi_hz(scale_note(9, 1)), 0.5, 0.6, rng=random.Random(4))


def fx_stones(buf):
    # Spirit stones falling into the purse: small bright chimes.
    rng = random.Random(5)
    for i, hz in enumerate([2349, 2794, 2637, 3136]):
        start = int((0.05 * i + rng.uniform(0, 0.01)) * RATE)
        tone(buf, start, hz, 0.35, 0.5, attack=0.001, decay=0.08, partials=((1, 1.0), (2.76, 0.25)), release=0.1)


def fx_crit(buf):
    # A heavy hit with a bright chord over it.
    n = int(0.3 * RATE)
    phase = 0.0
    for i in range(n):
        hz = 140 * math.exp(-i / (0.08 * RATE)) + 45
        phase += 2 * math.pi * hz / RATE
        buf[i] += 0.9 * math.exp(-i / (0.12 * RATE)) * math.sin(phase)
    noise(buf, 0, 0.12, 0.5, 0.7, 0.1)
    for k, deg in enumerate([5, 7, 9]):
        pluck(buf, int(0.03 * RATE), midi_hz(scale_note(deg, 1)), 0.6, 0.35, brightness=0.7,
              rng=random.Random(10 + k))


def fx_victory(buf):
    # Up the scale to the octave, the last note held.
    for i, deg in enumerate([5, 7, 8, 10]):
        ring = 0.9 if i == 3 else 0.5
        pluck(buf, int(0.12 * i * RATE), midi_hz(scale_note(deg, 1)), ring, 0.6, brightness=0.6,
              rng=random.Random(20 + i))
    tone(buf, int(0.36 * RATE), midi_hz(scale_note(10, 1)), 0.8, 0.12, attack=0.05, release=0.4)


def fx_defeat(buf):
    # Slowly down, low and dull.
    for i, deg in enumerate([5, 4, 2, 0]):
        pluck(buf, int(0.22 * i * RATE), midi_hz(scale_note(deg, 0)), 0.8, 0.6, brightness=0.25,
              rng=random.Random(30 + i))
    tone(buf, int(0.66 * RATE), midi_hz(scale_note(0, -1)), 0.9, 0.25, attack=0.05, release=0.5)


def fx_breakthrough(buf):
    # A gong swells, then a glitter of notes rises over it.
    tone(buf, 0, 110, 2.2, 0.6, attack=0.15, decay=0.9,
         partials=((1, 1.0), (1.48, 0.5), (2.03, 0.35), (2.74, 0.2), (3.3, 0.12)), release=0.8)
    for i, deg in enumerate([5, 6, 7, 8, 9, 10, 12]):
        pluck(buf, int((0.35 + 0.08 * i) * RATE), midi_hz(scale_note(deg, 1)), 0.9, 0.35, brightness=0.7,
              rng=random.Random(40 + i))


def fx_fortune(buf):
    # Good fortune pays out: a cascade of chimes down and back up.
    degs = [12, 10, 9, 7, 9, 10, 12, 14]
    for i, deg in enumerate(degs):
        tone(buf, int(0.07 * i * RATE), midi_hz(scale_note(deg, 1)), 0.6, 0.45, attack=0.002, decay=0.15,
             partials=((1, 1.0), (3.0, 0.2)), release=0.2)
    tone(buf, int(0.5 * RATE), midi_hz(scale_note(10, 0)), 0.9, 0.2, attack=0.05, release=0.5,
         partials=((1, 1.0), (2, 0.3)))


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        pcm = array.array("h", (max(-32767, min(32767, int(v * 32767))) for v in buf))
        if sys.byteorder != "little":
            pcm.byteswap()
        w.writeframes(pcm.tobytes())


def encode(name, buf, quality):
    tmp = tempfile.mkdtemp()
    try:
        wav = os.path.join(tmp, name + ".wav")
        write_wav(wav, buf)
        out = os.path.join(OUT, name + ".ogg")
        subprocess.run(["oggenc", "--quiet", "-q", str(quality), "-o", out, wav], check=True)
        print(f"{out}: {len(buf) / RATE:.1f} s, {os.path.getsize(out) // 1024} KB")
    finally:
        shutil.rmtree(tmp)


def main():
    if not shutil.which("oggenc"):
        sys.exit("oggenc is missing: apt-get install -y vorbis-tools")
    os.makedirs(OUT, exist_ok=True)
    random.seed(0)
    effects = {
        "按钮": (0.12, fx_button),
        "翻牌": (0.25, fx_card),
        "采集": (0.6, fx_gather),
        "灵石": (0.55, fx_stones),
        "暴击": (0.7, fx_crit),
        "胜利": (1.3, fx_victory),
        "失败": (1.6, fx_defeat),
        "突破": (2.4, fx_breakthrough),
        "鸿运": (1.5, fx_fortune),
    }
    only = set(sys.argv[1:])
    for name, (seconds, build) in effects.items():
        if not only or name in only:
            encode(name, effect(seconds, build), 2)
    if not only or "首页" in only:
        encode("首页", title_theme(), 0)
    if not only or "主页" in only:
        encode("主页", home_theme(), 0)


if __name__ == "__main__":
    main()
