#!/usr/bin/env python3
"""Makes the built-in launch chime, res/LAUNCHSOUND.wav.

Two struck bell tones a fifth apart (C6, then G6 a little later), each a few
partials with their own exponential decay. A short raised-cosine attack keeps
the strike free of clicks, and a cosine fade brings the tail to exact zero so
the sound stops without a click.

Layout of the file, in this order: RIFF header, "fmt " (PCM, mono, 22050 Hz,
16 bit), "data" (46336 bytes = 23168 samples, about 1.05 s), "inst" (8 bytes),
46396 bytes in all. Standard library only; the output is the same on every run.

Usage: make_launch_sound.py [output.wav]   (default: LAUNCHSOUND.wav next to this script)
"""

import math
import os
import struct
import sys

RATE = 22050
CHANNELS = 1
BITS = 16
DATA_BYTES = 46336
SAMPLES = DATA_BYTES // (BITS // 8)

PEAK = 0.55  # of full scale, about -5.2 dBFS: audible but far from clipping
ATTACK_S = 0.006
FADE_OUT_S = 0.12

# (frequency ratio, amplitude, decay time constant in seconds) per partial:
# a strong fundamental, a soft octave and a faint, quickly fading twelfth.
PARTIALS = [(1.0, 1.0, 0.40), (2.0, 0.28, 0.22), (3.0, 0.10, 0.10)]

# (start in seconds, fundamental in Hz, loudness) per strike.
C6 = 1046.50
G6 = 1567.98
STRIKES = [(0.0, C6, 1.0), (0.11, G6, 0.8)]

MIDI_NOTE_C6 = 84


def strike_sample(t, freq, loudness):
    """One strike at time t after its start (t >= 0)."""
    attack = 1.0 if t >= ATTACK_S else 0.5 - 0.5 * math.cos(math.pi * t / ATTACK_S)
    value = 0.0
    for ratio, amp, tau in PARTIALS:
        value += amp * math.exp(-t / tau) * math.sin(2.0 * math.pi * freq * ratio * t)
    return loudness * attack * value


def make_samples():
    raw = []
    for n in range(SAMPLES):
        t = n / RATE
        value = 0.0
        for start, freq, loudness in STRIKES:
            if t >= start:
                value += strike_sample(t - start, freq, loudness)
        raw.append(value)

    # Fade the tail to zero; the last sample is exactly 0.
    fade_len = int(FADE_OUT_S * RATE)
    for i in range(fade_len):
        n = SAMPLES - fade_len + i
        raw[n] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / fade_len)

    scale = PEAK * 32767.0 / max(abs(v) for v in raw)
    return [int(round(v * scale)) for v in raw]


def make_wave(samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    assert len(data) == DATA_BYTES

    block_align = CHANNELS * BITS // 8
    fmt = struct.pack("<HHIIHH", 1, CHANNELS, RATE, RATE * block_align, block_align, BITS)

    # Sampler hints: unshifted note, fine tune, gain, note range, velocity range,
    # and one zero byte that keeps the chunk at an even 8 bytes.
    inst = struct.pack("<BbbBBBBB", MIDI_NOTE_C6, 0, 0, 0, 127, 1, 127, 0)

    body = b"WAVE"
    for tag, payload in ((b"fmt ", fmt), (b"data", data), (b"inst", inst)):
        body += tag + struct.pack("<I", len(payload)) + payload
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "LAUNCHSOUND.wav")
    wave = make_wave(make_samples())
    assert len(wave) == 46396
    with open(out, "wb") as f:
        f.write(wave)


if __name__ == "__main__":
    main()
