"""Writes the longest caption the text field takes (32767 characters) in each script.

usage: long_captions.py FOLDER
Each is words with spaces and a dash between them, over and over, so that the strip's
turns carry those neutrals to the line's start, where the script they are drawn in (and
so their font) is the next word's rather than the one before. One file per script,
named after it, UTF-8.
"""
import os
import sys

LONGEST = 32767

PIECES = {
    "latin": "Plovendra - Marquee style text scrooling ",
    "hebrew": "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd - \u05d6\u05d4 "
              "\u05d8\u05e7\u05e1\u05d8 \u05e0\u05e2 ",
    "arabic": "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 - "
              "\u0647\u0630\u0627 \u0646\u0635 \u0645\u062a\u062d\u0631\u0643 ",
    # Arabic punctuation, which the Latin words' font may lack, goes from an Arabic item into
    # a Latin one.
    "arabic-latin": "\u0645\u0631\u062d\u0628\u0627\u060c world - \u0647\u0630\u0627\u061f text ",
}


def main():
    folder = sys.argv[1]
    for script, piece in PIECES.items():
        text = (piece * (LONGEST // len(piece) + 1))[:LONGEST]
        with open(os.path.join(folder, f"caption-{script}.txt"), "w", encoding="utf-8") as f:
            f.write(text)
        print(script)


if __name__ == "__main__":
    main()
