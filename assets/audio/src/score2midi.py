#!/usr/bin/env python3
"""Writes a General MIDI file (type 1) from a score in our small text notation.

The score (see store-theme.score) names a tempo, the chord of every bar, how each chord is
voiced, a melody written bar by bar and per-bar rhythm patterns for the accompaniment. The whole
piece can be written several times in a row (--repeat), so that a renderer's tails of one round
ring into the next and any single round but the first is a seamless loop.

Usage: score2midi.py SCORE OUT.mid [--repeat N] [--round-frames RATE]
"""
import argparse
import re
import struct
import sys

TICKS_PER_BEAT = 480
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def fail(message):
    sys.exit(f"score2midi: {message}")


def midi_note(name):
    """C4 is 60; sharps with '#', flats with 'b'; a bare number is a MIDI note (drums)."""
    if name.isdigit():
        return int(name)
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        fail(f"not a note: {name}")
    step, accidental, octave = m.groups()
    offset = {"#": 1, "b": -1}.get(accidental, 0)
    return 12 * (int(octave) + 1) + NOTE_NAMES[step] + offset


def read_score(path):
    sections = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            # A '#' after a note letter is a sharp, not a comment: only ' #' starts one.
            line = raw.split(" #", 1)[0].strip()
            if not line or line.startswith("#"):
                continue
            header = re.fullmatch(r"\[(\w+)\]", line)
            if header:
                current = header.group(1)
                sections.setdefault(current, [])
            elif current is None:
                fail(f"text before the first section: {line}")
            else:
                sections[current].append(line)
    for needed in ("piece", "voicings", "chords", "melody", "patterns", "tracks"):
        if needed not in sections:
            fail(f"no [{needed}] section")
    return sections


def key_values(lines):
    out = {}
    for line in lines:
        key, _, value = line.partition("=")
        out[key.strip()] = value.strip()
    return out


class Track:
    def __init__(self, name, channel, program, volume, pan):
        self.name, self.channel, self.program = name, channel, program
        self.volume, self.pan = volume, pan
        self.notes = []  # (start tick, length ticks, note, velocity)

    def add(self, start_beats, length_beats, note, velocity):
        start = round(start_beats * TICKS_PER_BEAT)
        length = max(1, round(length_beats * TICKS_PER_BEAT))
        self.notes.append((start, length, note, velocity))


def build(sections, repeat):
    piece = key_values(sections["piece"])
    tempo = float(piece.get("tempo", "120"))
    beats_per_bar = int(piece.get("beats", "4"))

    voicings = {}
    for name, notes in key_values(sections["voicings"]).items():
        upper, _, bass = notes.partition("|")
        bass_notes = [midi_note(n) for n in bass.split()]
        if len(bass_notes) != 2:
            fail(f"voicing {name}: give the bass root and fifth after '|'")
        voicings[name] = ([midi_note(n) for n in upper.split()], bass_notes)

    bars = []  # per bar, a list of (start beat in bar, chord name)
    for line in sections["chords"]:
        for bar in line.split("|"):
            bar = bar.strip()
            if not bar:
                continue
            chords = [c.strip() for c in bar.split(",")]
            share = beats_per_bar / len(chords)
            bars.append([(i * share, c) for i, c in enumerate(chords)])
    for bar in bars:
        for _, chord in bar:
            if chord not in voicings:
                fail(f"chord {chord} has no voicing")

    melody = sections["melody"]
    if len(melody) != len(bars):
        fail(f"{len(melody)} melody bars for {len(bars)} chord bars")

    tracks = {}
    for line in sections["tracks"]:
        name, *fields = line.split()
        opts = dict(f.split("=") for f in fields)
        tracks[name] = Track(name, int(opts["channel"]), int(opts.get("program", 0)),
                             int(opts.get("volume", 100)), int(opts.get("pan", 64)))
    for needed in ("melody", "piano", "bass", "drums"):
        if needed not in tracks:
            fail(f"no track named {needed}")

    patterns = key_values(sections["patterns"])

    def chord_at(bar, beat):
        current = bar[0][1]
        for start, chord in bar:
            if beat + 1e-9 >= start:
                current = chord
        return current

    bar_beats = beats_per_bar
    piece_beats = bar_beats * len(bars)
    for round_index in range(repeat):
        for b, bar in enumerate(bars):
            at = round_index * piece_beats + b * bar_beats
            # Melody: "note:beats" or "note:beats@velocity", r for a rest.
            beat = 0.0
            for token in melody[b].split():
                note, _, rest = token.partition(":")
                length_text, _, vel = rest.partition("@")
                length = float(length_text)
                if note != "r":
                    tracks["melody"].add(at + beat, length * 0.92, midi_note(note), int(vel or 84))
                beat += length
            if abs(beat - bar_beats) > 1e-6:
                fail(f"melody bar {b + 1} holds {beat} beats, not {bar_beats}")
            # Piano: "start:length" chord hits.
            for hit in patterns["piano"].split():
                start, length = (float(x) for x in hit.split(":"))
                upper, _ = voicings[chord_at(bar, start)]
                for n in upper:
                    tracks["piano"].add(at + start, length, n, 62)
            # Bass: "root|fifth:start:length".
            for hit in patterns["bass"].split():
                which, start, length = hit.split(":")
                _, (root, fifth) = voicings[chord_at(bar, float(start))]
                tracks["bass"].add(at + float(start), float(length) * 0.9, root if which == "root" else fifth, 92)
            # Drums: "note@velocity:start,start,...".
            for hit in patterns["drums"].split(";"):
                hit = hit.strip()
                if not hit:
                    continue
                head, _, starts = hit.partition(":")
                note, _, vel = head.partition("@")
                for start in starts.split(","):
                    tracks["drums"].add(at + float(start), 0.25, midi_note(note.strip()), int(vel or 80))
    return tempo, piece_beats, list(tracks.values())


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events):
    events.sort(key=lambda e: (e[0], e[1]))
    data = bytearray()
    last = 0
    for tick, _, payload in events:
        data += var_len(tick - last) + payload
        last = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, tempo, tracks):
    chunks = []
    microseconds = round(60_000_000 / tempo)
    chunks.append(track_chunk([(0, 0, b"\xff\x51\x03" + microseconds.to_bytes(3, "big")),
                               (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")]))
    for t in tracks:
        ch = t.channel
        events = [(0, 0, bytes([0xB0 | ch, 7, t.volume])), (0, 0, bytes([0xB0 | ch, 10, t.pan]))]
        if ch != 9:
            events.append((0, 0, bytes([0xC0 | ch, t.program])))
        for start, length, note, vel in t.notes:
            # Note-offs sort before note-ons at the same tick, so repeated notes restrike.
            events.append((start + length, 1, bytes([0x80 | ch, note, 0])))
            events.append((start, 2, bytes([0x90 | ch, note, vel])))
        chunks.append(track_chunk([(tick, order + 1, p) for tick, order, p in events]))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_BEAT)
    with open(path, "wb") as f:
        f.write(header + b"".join(chunks))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("score")
    parser.add_argument("out")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--round-frames", type=int, metavar="RATE",
                        help="print how many sample frames at RATE one round lasts")
    args = parser.parse_args()
    tempo, beats, tracks = build(read_score(args.score), args.repeat)
    write_midi(args.out, tempo, tracks)
    if args.round_frames:
        frames = beats * 60 / tempo * args.round_frames
        if abs(frames - round(frames)) > 1e-6:
            fail(f"one round lasts {frames} frames: no whole number, so it cannot loop exactly")
        print(round(frames))


if __name__ == "__main__":
    main()
