#!/usr/bin/env python3
"""coloured_pixels.py WIDTH HEIGHT < RGB: how many pixels of a picture of text (raw 8-bit
RGB on stdin) have their colour channels covered unevenly, as subpixel antialiasing covers
them; grey antialiasing covers all three alike and leaves none. The background is the
picture's commonest colour, the text's colour the one furthest from it."""
import collections
import sys

width, height = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
if len(data) != width * height * 3:
    sys.exit(f"expected {width * height * 3} bytes, got {len(data)}")
pixels = [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]
paper = collections.Counter(pixels).most_common(1)[0][0]
ink = max(pixels, key=lambda p: sum(abs(a - b) for a, b in zip(p, paper)))
channels = [c for c in range(3) if abs(ink[c] - paper[c]) >= 64]
coloured = 0
for pixel in pixels:
    cover = [(pixel[c] - paper[c]) / (ink[c] - paper[c]) for c in channels]
    if cover and max(cover) - min(cover) > 0.1:
        coloured += 1
print(coloured)
