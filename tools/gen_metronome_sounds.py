#!/usr/bin/env python3
"""Draws the five default metronome sounds that lie beside both programs
(resources/metronome_sound, copied into the program folders by the build).

Each is a short click in the stored sound format: a 44-byte RIFF/WAVE
header, then 16-bit little-endian samples at 48,000 Hz, two channels. Every
file is larger than 4,096 bytes, the smallest size the metronome list
accepts.

    python3 tools/gen_metronome_sounds.py            # write the files
    python3 tools/gen_metronome_sounds.py --check    # compare with the tree
"""

import math
import os
import struct
import sys

RATE = 48000
CHANNELS = 2
BITS = 16
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "metronome_sound")


def header(data_bytes):
    block = CHANNELS * BITS // 8
    return (b"RIFF" + struct.pack("<I", 36 + data_bytes) + b"WAVE"
            + b"fmt " + struct.pack("<IHHIIHH", 16, 1, CHANNELS, RATE, RATE * block, block, BITS)
            + b"data" + struct.pack("<I", data_bytes))


class Noise:
    """A fixed pseudo-random sequence, the same on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state / 0x3FFFFFFF) - 1.0


def render(seconds, voice):
    frames = int(RATE * seconds)
    out = bytearray()
    for n in range(frames):
        t = n / RATE
        # 2 ms fade-in, and a 5 ms fade-out so the sound ends on silence.
        env = min(1.0, t / 0.002) * min(1.0, (seconds - t) / 0.005)
        v = max(-1.0, min(1.0, voice(t) * env))
        s = int(round(v * 30000))
        out += struct.pack("<hh", s, s)
    return header(len(out)) + bytes(out)


def sine(f, t):
    return math.sin(2 * math.pi * f * t)


def click():
    noise = Noise(1)
    return lambda t: 0.8 * math.exp(-t / 0.006) * (0.6 * sine(2500, t) + 0.4 * noise.next())


def beep():
    return lambda t: 0.7 * sine(1000, t)


def wood():
    return lambda t: math.exp(-t / 0.018) * (0.7 * sine(820, t) + 0.3 * sine(1640, t))


def stick():
    noise = Noise(7)
    return lambda t: 0.9 * math.exp(-t / 0.004) * noise.next() + 0.3 * math.exp(-t / 0.01) * sine(3200, t)


def bell():
    return lambda t: math.exp(-t / 0.05) * (0.5 * sine(1200, t) + 0.3 * sine(1830, t) + 0.2 * sine(2710, t))


SOUNDS = [
    ("01 Click.wav", 0.08, click),
    ("02 Beep.wav", 0.08, beep),
    ("03 Wood.wav", 0.10, wood),
    ("04 Stick.wav", 0.06, stick),
    ("05 Bell.wav", 0.15, bell),
]


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    wrong = []
    for name, seconds, voice in SOUNDS:
        data = render(seconds, voice())
        assert len(data) > 4096, name
        path = os.path.join(OUT, name)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        wrong.append(name)
            except OSError:
                wrong.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if wrong:
        print("differs from a fresh generation: " + ", ".join(wrong))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
