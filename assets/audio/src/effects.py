#!/usr/bin/env python3
"""Synthesizes the game's sound effects as 16-bit mono WAV files at 44.1 kHz.

Every effect is built here from oscillators, seeded noise, filters and envelopes; nothing is
sampled. Each starts from silence and ends in silence, and is scaled so that its loudest 50 ms
reach the same RMS level with the peak held below a ceiling, so the effects sound equally loud
and the game's per-sound volumes set the mix.

Usage: effects.py OUT_DIR [NAME ...]   (all effects when no name is given)
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
TARGET_RMS_DB = -16.0  # RMS of the loudest 50 ms window
PEAK_CEILING_DB = -1.0
WINDOW = int(0.05 * RATE)
LEAD_SECONDS = 0.006


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(dst, src, at=0.0, gain=1.0):
    """Mixes `src` into `dst` from `at` seconds on, growing `dst` as needed."""
    start = int(round(at * RATE))
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * gain
    return dst


def end_fade(signal, seconds=0.006):
    """Brings the last few milliseconds to zero, so a cut-off tail never clicks."""
    n = min(len(signal), int(seconds * RATE))
    for i in range(n):
        signal[len(signal) - 1 - i] *= i / n
    return signal


def envelope(n, attack, decay, hold=0.0):
    """A linear attack, a hold, then an exponential decay with time constant `decay`."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay * RATE)))
    return end_fade(out)


def tone(seconds, freq, attack=0.002, decay=0.2, hold=0.0, end_freq=None, glide=0.05, partials=((1, 1.0),)):
    """A sum of sine partials (ratio, amplitude) with an optional exponential pitch glide."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, hold)
    out = [0.0] * n
    for ratio, amp in partials:
        phase = 0.0
        for i in range(n):
            f = freq
            if end_freq is not None:
                f = end_freq + (freq - end_freq) * math.exp(-i / (glide * RATE))
            f *= ratio
            if f < RATE / 2:
                out[i] += amp * math.sin(phase)
            phase += 2 * math.pi * f / RATE
    return [s * e for s, e in zip(out, env)]


def bell(seconds, freq, partials):
    """Struck metal: partials of (ratio, amplitude, decay seconds), each decaying on its own."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        w = 2 * math.pi * f / RATE
        a = max(1, int(0.0015 * RATE))
        for i in range(n):
            env = (i / a) if i < a else math.exp(-(i - a) / (decay * RATE))
            out[i] += amp * env * math.sin(w * i)
    return end_fade(out)


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def shaped(signal, attack, decay, hold=0.0):
    return [s * e for s, e in zip(signal, envelope(len(signal), attack, decay, hold))]


def lowpass(signal, cutoff):
    """One-pole low-pass."""
    a = math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for x in signal:
        y = (1 - a) * x + a * y
        out.append(y)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, centre, q, end_centre=None):
    """A resonant band-pass (constant peak gain); the centre may sweep linearly to `end_centre`."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    n = len(signal)
    for i, x in enumerate(signal):
        f = centre if end_centre is None else centre + (end_centre - centre) * i / max(1, n - 1)
        w = 2 * math.pi * f / RATE
        alpha = math.sin(w) / (2 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def grains(signal, seed, grain, depth):
    """Random amplitude steps every `grain` seconds, smoothed: the crackle of paper and card."""
    rng = random.Random(seed)
    step = max(1, int(grain * RATE))
    target = 1.0
    level = 1.0
    out = []
    for i, x in enumerate(signal):
        if i % step == 0:
            target = 1.0 - depth * rng.random()
        level += (target - level) * 0.02
        out.append(x * level)
    return out


def square(seconds, freq, attack, release):
    """A band-limited square (odd harmonics to 4 kHz) with a flat sustain."""
    n = int(seconds * RATE)
    out = [0.0] * n
    k = 1
    while freq * k < 4000:
        w = 2 * math.pi * freq * k / RATE
        for i in range(n):
            out[i] += math.sin(w * i) / k
        k += 2
    a, r = int(attack * RATE), int(release * RATE)
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        elif i >= n - r:
            g = (n - i) / r
        out[i] *= g
    return out


# ---- The effects ----


def click():
    s = tone(0.045, 2600, attack=0.001, decay=0.008, end_freq=1700, glide=0.01)
    add(s, shaped(bandpass(noise(0.01, 1), 5000, 1.0), 0.0005, 0.002), gain=0.35)
    return s


def keypad():
    # Keypad keys and the barcode scanner share this beep.
    return tone(0.085, 1975.5, attack=0.002, decay=0.02, hold=0.055, partials=((1, 1.0), (3, 0.12)))


def checkout_success():
    s = shaped(bandpass(noise(0.05, 2), 2500, 2.0), 0.0005, 0.006)
    add(s, tone(0.1, 180, attack=0.001, decay=0.025), gain=0.5)
    bell_partials = ((1, 1.0, 0.3), (2.0, 0.5, 0.2), (2.76, 0.35, 0.14), (5.4, 0.15, 0.08))
    add(s, bell(0.8, 1568.0, bell_partials), at=0.06)
    add(s, bell(0.75, 2093.0, bell_partials), at=0.16, gain=0.8)
    return s


def checkout_fail():
    s = square(0.16, 311.1, 0.005, 0.03)
    add(s, square(0.26, 233.1, 0.005, 0.06), at=0.21)
    return lowpass(s, 2500)


def throw_box():
    n = noise(0.38, 3)
    s = bandpass(n, 500, 1.2, end_centre=1500)
    rise = int(0.18 * RATE)
    env = [math.sin(math.pi / 2 * i / rise) ** 2 if i < rise else math.exp(-(i - rise) / (0.06 * RATE))
           for i in range(len(s))]
    return [x * e for x, e in zip(s, env)]


def place_item():
    s = tone(0.11, 340, attack=0.001, decay=0.03, end_freq=220, glide=0.02)
    add(s, shaped(lowpass(noise(0.05, 4), 1500), 0.0005, 0.008), gain=0.45)
    add(s, shaped(bandpass(noise(0.01, 5), 3500, 1.5), 0.0003, 0.002), gain=0.2)
    return s


def open_box():
    def rustle(seed):
        r = bandpass(noise(0.22, seed), 2200, 0.8)
        return shaped(grains(r, seed + 100, 0.004, 0.8), 0.01, 0.06)

    s = tone(0.12, 120, attack=0.002, decay=0.04)
    add(s, shaped(lowpass(noise(0.1, 6), 600), 0.001, 0.03), gain=0.6)
    add(s, rustle(7), at=0.02)
    add(s, rustle(8), at=0.2, gain=0.8)
    return s


def coin():
    partials = ((1, 1.0, 0.18), (1.498, 0.6, 0.12), (2.025, 0.45, 0.09), (2.543, 0.25, 0.06))
    s = bell(0.5, 3150.0, partials)
    add(s, bell(0.45, 3276.0, partials), at=0.085, gain=0.75)
    return s


def money():
    paper = bandpass(highpass(noise(0.3, 9), 1500), 4000, 0.7)
    s = shaped(grains(paper, 10, 0.028, 0.7), 0.015, 0.07)
    add(s, shaped(bandpass(noise(0.02, 11), 2000, 1.0), 0.0005, 0.004), gain=0.5)
    return s


def reward_box():
    s = silence(0.0)
    for i, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        add(s, tone(0.95, f, attack=0.003, decay=0.3, partials=((1, 1.0), (2, 0.25), (3, 0.1))), at=0.085 * i)
    return s


def delivery():
    partials = ((1, 1.0, 0.4), (2, 0.35, 0.25), (3, 0.12, 0.15), (4.2, 0.08, 0.1))
    s = bell(1.1, 659.3, partials)
    add(s, bell(1.3, 523.3, partials), at=0.42)
    return s


def footstep(seed, thud, body, scuff, scuff_gain):
    step = silence(0.42)
    add(step, shaped(lowpass(noise(0.12, seed), thud), 0.002, 0.025))
    add(step, tone(0.12, body, attack=0.002, decay=0.03), gain=0.6)
    add(step, shaped(bandpass(noise(0.06, seed + 50), scuff, 1.0), 0.003, 0.015), at=0.035, gain=scuff_gain)
    return step


EFFECTS = {
    "click": click,
    "keypad": keypad,
    "checkout_success": checkout_success,
    "checkout_fail": checkout_fail,
    "throw_box": throw_box,
    "place_item": place_item,
    "open_box": open_box,
    "coin": coin,
    "money": money,
    "reward_box": reward_box,
    "delivery": delivery,
    "footstep_1": lambda: footstep(21, 320, 92, 2400, 0.5),
    "footstep_2": lambda: footstep(22, 380, 86, 2800, 0.4),
    "footstep_3": lambda: footstep(23, 280, 98, 2100, 0.55),
    "footstep_4": lambda: footstep(24, 350, 80, 3000, 0.45),
}


def db(x):
    return 20 * math.log10(x) if x > 0 else -120.0


def loudest_window_rms(s):
    best = 0.0
    for start in range(0, max(1, len(s) - WINDOW + 1), WINDOW // 4):
        w = s[start:start + WINDOW]
        best = max(best, math.sqrt(sum(x * x for x in w) / len(w)))
    return best


def finish(s):
    """Starts and ends in silence and scales to the target loudness under the peak ceiling.

    The lead of silence takes the encoder's pre-echo of a sharp attack, which would otherwise
    make the first decoded sample jump.
    """
    s = silence(LEAD_SECONDS) + s
    end_fade(s)
    peak = max(abs(x) for x in s)
    rms = loudest_window_rms(s)
    gain_db = min(TARGET_RMS_DB - db(rms), PEAK_CEILING_DB - db(peak))
    g = 10 ** (gain_db / 20)
    return [x * g for x in s]


def write_wav(path, s):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(x * 32767)))) for x in s))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    names = sys.argv[2:] or list(EFFECTS)
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        if name not in EFFECTS:
            sys.exit(f"effects: no effect named {name}")
        write_wav(os.path.join(out_dir, name + ".wav"), finish(EFFECTS[name]()))


if __name__ == "__main__":
    main()
