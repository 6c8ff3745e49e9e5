#!/usr/bin/env python3
"""Prints the peak, the RMS and the RMS of the loudest 50 ms of 16-bit WAV files, in dBFS.

Usage: measure.py FILE.wav ...
"""
import math
import struct
import sys
import wave


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def levels(path):
    with wave.open(path) as w:
        channels, rate, frames = w.getnchannels(), w.getframerate(), w.getnframes()
        data = struct.unpack(f"<{frames * channels}h", w.readframes(frames))
    # Channels are measured together: a frame's power is the mean over its channels.
    power = [sum(data[i * channels + c] ** 2 for c in range(channels)) / channels / 32768.0**2 for i in range(frames)]
    peak = max(abs(x) for x in data) / 32768.0
    rms = math.sqrt(sum(power) / max(1, frames))
    window = int(0.05 * rate)
    loudest = 0.0
    for start in range(0, max(1, frames - window + 1), window // 4):
        part = power[start:start + window]
        loudest = max(loudest, math.sqrt(sum(part) / len(part)))
    return frames / rate, db(peak), db(rms), db(loudest)


def main():
    print(f"{'clip':<20} {'seconds':>8} {'peak':>7} {'RMS':>7} {'RMS 50ms':>9}")
    for path in sys.argv[1:]:
        name = path.rsplit("/", 1)[-1].rsplit(".", 1)[0]
        seconds, peak, rms, loudest = levels(path)
        print(f"{name:<20} {seconds:8.3f} {peak:7.1f} {rms:7.1f} {loudest:9.1f}")


if __name__ == "__main__":
    main()
