"""Whether a screen reader spoke some phrases together, however its release words them.

usage: spoken_together.py PHRASE...
reads utterances on standard input, one a line (as lib.sh's spoken_since prints them), and
exits 0 when some of them in a row, taken together, are the phrases in some order and
nothing else: in one utterance ("Speed 1 spin button.") or in several ("Right.",
"selected radio button"), the phrases in the order that release speaks them. Spaces
around an utterance and its closing full stop do not count. A phrase "role:NAME" is the
word the accessibility library has for the role pyatspi calls ROLE_NAME, which is the one
Orca speaks ("push button" in libatspi 2.46, "button" in 2.56).
"""
import itertools
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def phrase(word):
    if word.startswith("role:"):
        return Atspi.role_get_name(getattr(Atspi.Role, word[len("role:"):]))
    return word


def plain(utterance):
    text = " ".join(utterance.split())
    return text[:-1].rstrip() if text.endswith(".") else text


def spoken_together(utterances, phrases):
    wanted = {" ".join(order) for order in itertools.permutations(phrases)}
    for start in range(len(utterances)):
        for end in range(start + 1, min(start + len(phrases), len(utterances)) + 1):
            if " ".join(utterances[start:end]) in wanted:
                return True
    return False


def main():
    phrases = [plain(phrase(word)) for word in sys.argv[1:]]
    utterances = [text for text in (plain(line) for line in sys.stdin) if text]
    sys.exit(0 if phrases and spoken_together(utterances, phrases) else 1)


if __name__ == "__main__":
    main()
