"""Starts Debian's Orca with its debug log written line by line, so that a test can wait
on what it speaks; Orca's own --debug-file is block-buffered and shows its last lines
only when Orca ends.

usage: orca_logged.py LOG [orca options...]
Other Orcas of the same user elsewhere (a desktop session, another test) are not this
one's business: this one runs on its own display and buses.
"""
import sys

from orca import debug

ORCA = "/usr/bin/orca"


def main():
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(sys.argv[1], "w", buffering=1)
    sys.argv = ["orca"] + sys.argv[2:]
    with open(ORCA) as launcher:
        code = compile(launcher.read(), ORCA, "exec")
    scope = {"__name__": "orca_launcher", "__file__": ORCA}
    exec(code, scope)
    scope["otherOrcas"] = lambda: []
    sys.exit(scope["main"]())


if __name__ == "__main__":
    main()
