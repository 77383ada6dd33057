#!/usr/bin/env python3
"""Sync check: for the first beat of each section, finds the frame where the
music's kick begins and the frame where the picture changes most, and says
whether they are the same frame.

    tools/sync-check.py [--fps N] [--bars 9,17,...]

A bar is two seconds (120 BPM). Frames are captured around each bar line
(numbered PNG frames, 320x180); the kick's onset is read from the song itself
(build/content/resources/music/halvane.ogg, decoded by ffmpeg). Frame n shows
demo time n / fps and stays on screen until the next one, so the kick belongs
to the frame whose interval holds its onset. Needs a built tree
(tools/build.sh), ffmpeg and ImageMagick; runs under Xvfb when there is no
display. Exits with 1 when a bar misses.
"""
import argparse
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
SONG = os.path.join(BUILD, "content", "resources", "music", "halvane.ogg")
SECTION_BARS = "9,17,33,41,49,57,73,79"
BAR_SECONDS = 2.0
RATE = 48000
# How far around the bar line to look, in seconds.
WINDOW = 0.1
# Width of a frame in pixels for the comparison.
WIDTH, HEIGHT = 320, 180


def clock(seconds):
    ms = int(round(seconds * 1000))
    return "%d:%02d:%03d" % (ms // 60000, ms // 1000 % 60, ms % 1000)


def song_window(start, length):
    """Mono samples of the song from start for length seconds."""
    raw = subprocess.run(
        ["ffmpeg", "-v", "error", "-ss", "%.6f" % start, "-t", "%.6f" % length, "-i", SONG,
         "-ac", "1", "-ar", str(RATE), "-f", "s16le", "-"],
        check=True, stdout=subprocess.PIPE).stdout
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def kick_onset(line):
    """Time of the kick's onset nearest the bar line: where the low end's
    energy in the next 4 ms rises most over the 20 ms before."""
    start = line - WINDOW - 0.02
    samples = song_window(start, 2 * WINDOW + 0.04)
    # A one-pole low pass near 150 Hz keeps the kick and drops hats and pads.
    a = math.exp(-2.0 * math.pi * 150.0 / RATE)
    low, level = [], 0.0
    for s in samples:
        level = a * level + (1.0 - a) * s
        low.append(level * level)
    before, after, step = int(0.02 * RATE), int(0.004 * RATE), int(0.0005 * RATE)
    best, best_at = 0.0, None
    for i in range(before, len(low) - after, step):
        past = sum(low[i - before:i]) / before + 1.0
        coming = sum(low[i:i + after]) / after
        if coming / past > best:
            best, best_at = coming / past, i
    return start + best_at / RATE


def frames_around(line, fps, directory):
    """Captures the frames around the bar line; returns (first frame's time, paths)."""
    first = math.floor((line - WINDOW) * fps) / fps
    last = first + 2 * WINDOW
    command = ["./halvane", "--capture", directory, "--fps", str(fps), "--size", "%dx%d" % (WIDTH, HEIGHT),
               "--from", clock(first), "--to", clock(last)]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
    subprocess.run(command, cwd=BUILD, env=env, check=True, stdout=subprocess.DEVNULL)
    return first, sorted(os.path.join(directory, f) for f in os.listdir(directory) if f.endswith(".png"))


def grey(path):
    raw = subprocess.run(["convert", path, "-colorspace", "gray", "-depth", "8", "gray:-"], check=True,
                         stdout=subprocess.PIPE).stdout
    return raw


def hit_frame(paths):
    """Index of the frame that differs most from the one before it."""
    pictures = [grey(p) for p in paths]
    changes = [sum(abs(x - y) for x, y in zip(pictures[i], pictures[i - 1])) for i in range(1, len(pictures))]
    return 1 + max(range(len(changes)), key=changes.__getitem__)


def frame_rate(text):
    if not text.isdigit() or not 1 <= int(text) <= 1000:
        raise argparse.ArgumentTypeError("'%s' is not a whole number of frames per second from 1 to 1000" % text)
    return int(text)


def bar_list(text):
    """Bar 1 has no frames before its line, so the first bar to check is 2."""
    items = text.split(",")
    if not all(item.strip().isdigit() and int(item) >= 2 for item in items):
        raise argparse.ArgumentTypeError(
            "'%s' is not a list of bar numbers from 2, separated by commas (for example %s)" % (text, SECTION_BARS))
    return [int(item) for item in items]


def song_seconds():
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", SONG],
                           check=True, stdout=subprocess.PIPE, text=True).stdout
    return float(probe)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fps", type=frame_rate, default=60, help="frames per second of the capture (default 60)")
    parser.add_argument("--bars", type=bar_list, default=bar_list(SECTION_BARS),
                        help="comma-separated bar numbers, 1 is the first (default %s)" % SECTION_BARS)
    args = parser.parse_args()
    for tool in ("ffmpeg", "ffprobe", "convert"):
        if not shutil.which(tool):
            sys.exit("%s is needed" % tool)
    if not os.path.exists(os.path.join(BUILD, "halvane")) or not os.path.exists(SONG):
        sys.exit("No build/halvane or song: run tools/build.sh first")
    last_bar = int((song_seconds() - WINDOW - 0.02) // BAR_SECONDS) + 1
    beyond = [bar for bar in args.bars if bar > last_bar]
    if beyond:
        sys.exit("Bar %d lies beyond the song: the bars to check go from 2 to %d" % (beyond[0], last_bar))
    try:
        sys.exit(check_bars(args.bars, args.fps))
    except subprocess.CalledProcessError as failure:
        sys.exit("%s failed with exit status %d" % (failure.cmd[0], failure.returncode))


def check_bars(bars, fps):
    """Prints a line per bar; 1 when a bar misses, else 0."""
    missed = 0
    print("bar  line       kick onset  kick frame  picture's hit  verdict")
    for bar in bars:
        line = (bar - 1) * BAR_SECONDS
        onset = kick_onset(line)
        with tempfile.TemporaryDirectory() as directory:
            first, paths = frames_around(line, fps, directory)
            hit = hit_frame(paths)
        # The frame whose interval holds the onset, read to within 2 ms.
        kick = math.floor((onset + 0.002 - first) * fps)
        same = kick == hit
        missed += not same
        print("%3d  %s  %s   %s   %s      %s" % (bar, clock(line), clock(onset), clock(first + kick / fps),
                                                 clock(first + hit / fps),
                                                 "same frame" if same else "off by %+d" % (hit - kick)))
    return 1 if missed else 0


if __name__ == "__main__":
    main()
