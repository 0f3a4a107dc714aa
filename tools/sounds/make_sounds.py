#!/usr/bin/env python3
"""Writes the game's sounds, content/audio/NAME.wav, from synthesised tones.

Run from the repository root:

    python3 tools/sounds/make_sounds.py            # rewrite the files
    python3 tools/sounds/make_sounds.py --check    # exit 1 if a file is out of date

One file per clip that the scenes name (their "clips" under "assets", and
PlayerMoney's coin sound), each as long as the clip's length in the scenes,
so that the window ends a sound where the engine does:

- horn (1.5 s): a car's two-note horn, held. The horn loops while its
  button is held, so it has no fade and both notes fit the length in whole
  periods: the loop joins without a click.
- beep (0.4 s): the same two notes, one short toot with soft ends.
- coin_bay (0.4 s): a coin, two quick bright notes that ring out.

16-bit mono PCM at 44.1 kHz. The output is the same on every run (no
randomness), so --check can compare it byte for byte.

python3 from Debian, standard library only.
"""

import io
import math
import pathlib
import struct
import sys
import wave

RATE = 44100
ROOT = pathlib.Path(__file__).resolve().parents[2]
AUDIO = ROOT / "content" / "audio"


def tone(frequency, t):
    """A reedy note: the fundamental with its first odd harmonics."""
    phase = 2 * math.pi * frequency * t
    return math.sin(phase) + 0.35 * math.sin(3 * phase) + 0.15 * math.sin(5 * phase)


def fade(t, length, edge):
    """1 inside, ramping to 0 over `edge` seconds at both ends."""
    if edge <= 0:
        return 1.0
    return max(0.0, min(1.0, t / edge, (length - t) / edge))


def horn(t, length, edge):
    # 400 Hz and 500 Hz: a major third, as car horns are tuned.
    return 0.32 * (tone(400, t) + tone(500, t)) * fade(t, length, edge)


def coin(t, length):
    # B5 then E6, each struck and ringing out.
    first, second = 987.77, 1318.51
    switch = 0.07
    if t < switch:
        note, since = first, t
    else:
        note, since = second, t - switch
    ring = math.exp(-since * 9)
    return 0.55 * math.sin(2 * math.pi * note * t) * ring * fade(t, length, 0.004)


SOUNDS = {
    "horn": (1.5, lambda t: horn(t, 1.5, 0)),
    "beep": (0.4, lambda t: horn(t, 0.4, 0.02)),
    "coin_bay": (0.4, lambda t: coin(t, 0.4)),
}


def render(length, wave_at):
    frames = round(length * RATE)
    data = bytearray()
    for i in range(frames):
        sample = max(-1.0, min(1.0, wave_at(i / RATE)))
        data += struct.pack("<h", round(sample * 32767))
    out = io.BytesIO()
    with wave.open(out, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(bytes(data))
    return out.getvalue()


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    AUDIO.mkdir(parents=True, exist_ok=True)
    for name, (length, wave_at) in SOUNDS.items():
        path = AUDIO / (name + ".wav")
        data = render(length, wave_at)
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path)
        else:
            path.write_bytes(data)
    for path in stale:
        print(f"{path.relative_to(ROOT)} is out of date: run python3 tools/sounds/make_sounds.py")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
