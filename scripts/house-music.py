#!/usr/bin/env python3
"""Writes the demo's music (content/assets/sounds/music/*.wav): short looping tunes made of
plucked sine notes over a soft clock tick, 11025 Hz mono, so the files stay small."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 11025
OUT = Path(__file__).resolve().parent.parent / "content" / "assets" / "sounds" / "music"

NOTES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(name):
    """'A4', 'C#5', 'Eb3' -> Hz."""
    letter, rest = name[0], name[1:]
    shift = 0
    if rest and rest[0] in "#b":
        shift = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semis = NOTES[letter] + shift + 12 * (int(rest) - 4)
    return 440.0 * 2 ** (semis / 12)


def tune(beats, bpm, tick=True, volume=0.28):
    """beats: list of (note or None, length in beats). A tick on every beat when asked."""
    beat = 60.0 / bpm
    total = sum(b for _, b in beats) * beat
    samples = [0.0] * int(total * RATE)
    t0 = 0.0
    for note, length in beats:
        if note:
            for n in note.split("+"):
                f = freq(n)
                start = int(t0 * RATE)
                end = min(len(samples), start + int(length * beat * RATE * 1.6))
                for i in range(start, end):
                    t = (i - start) / RATE
                    env = math.exp(-3.2 * t / (length * beat))
                    samples[i] += volume * env * (math.sin(2 * math.pi * f * t) +
                                                  0.3 * math.sin(4 * math.pi * f * t))
        t0 += length * beat
    if tick:
        n_beats = int(total / beat)
        for k in range(n_beats):
            start = int(k * beat * RATE)
            for i in range(start, min(len(samples), start + int(0.012 * RATE))):
                samples[i] += 0.12 * (1 if (i // 3) % 2 else -1) * (1 - (i - start) / (0.012 * RATE))
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    return [s * scale for s in samples]


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


TUNES = {
    # The menu: a slow minor theme, the case waiting to be opened.
    "Menu.wav": (72, [("A3+E4", 2), ("C4", 1), ("E4", 1), ("D4+F4", 2), ("E4", 1), ("C4", 1),
                      ("B3+E4", 2), ("G#3", 1), ("B3", 1), ("A3+C4", 4)]),
    # The house: two quiet tunes over the clocks' tick, one after the other.
    "House1.wav": (96, [("E4", 1), (None, 1), ("G4", 1), (None, 1), ("A4", 1), ("G4", 1), ("E4", 2),
                        ("D4", 1), (None, 1), ("E4", 1), (None, 1), ("C4", 2), (None, 2),
                        ("E4", 1), (None, 1), ("G4", 1), (None, 1), ("B4", 1), ("A4", 1), ("G4", 2),
                        ("A4", 1), ("G4", 1), ("E4", 1), ("D4", 1), ("E4", 4)]),
    "House2.wav": (88, [("A3", 1), ("C4", 1), ("E4", 1), ("C4", 1), ("F3", 1), ("A3", 1), ("C4", 1),
                        ("A3", 1), ("G3", 1), ("B3", 1), ("D4", 1), ("B3", 1), ("E3", 1), ("G#3", 1),
                        ("B3", 2), ("A3", 1), ("C4", 1), ("E4", 1), ("A4", 1), ("F4", 2), ("E4", 2),
                        ("D4", 1), ("B3", 1), ("G#3", 1), ("B3", 1), ("A3", 4)]),
    # The end: the doctor home again, in a major key.
    "End.wav": (80, [("C4+E4", 2), ("G4", 1), ("E4", 1), ("F4+A4", 2), ("G4", 1), ("F4", 1),
                     ("E4+G4", 2), ("D4", 1), ("B3", 1), ("C4+E4+G4", 4)]),
}

if __name__ == "__main__":
    for name, (bpm, beats) in TUNES.items():
        write(name, tune(beats, bpm, tick=name.startswith("House")))
        print(OUT / name, file=sys.stderr)
