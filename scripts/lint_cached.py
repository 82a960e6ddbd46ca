#!/usr/bin/env python3
"""lint_cached.py BUILD_DIR SOURCE_DIR TOOL PATTERN: runs one lint tool (clang-tidy or clazy)
over every file of the build's compile commands whose path matches PATTERN, two at a time
(one per core), and prints what it finds. A file the tool found clean is remembered by what
the tool saw: its version and settings, the compile command, and the preprocessed file. The
same file, headers and settings are not linted again (as ccache does for compiles), so a
run after a one-line change lints only what that line reaches. Findings are never
remembered. Exits 1 on any finding. scripts/lint runs it."""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

CLAZY_CHECKS = "level1,connect-by-name,old-style-connect"


def tool_command(tool, build, path):
    if tool == "clang-tidy":
        return ["clang-tidy", "-p", build, "--quiet", path]
    return ["clazy-standalone", "-p", os.path.join(build, "compile_commands.json"),
            "-checks=" + CLAZY_CHECKS, path]


def compiler_words(entry):
    """The compile command, without a compiler cache in front of it."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    return words[1:] if os.path.basename(words[0]) == "ccache" else words


def preprocessed(entry):
    """The file as the compiler sees it, without line markers (which name the checkout)."""
    words = compiler_words(entry)
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word == "-o":
            skip = True
            continue
        if word == "-c":
            continue
        kept.append(word)
    result = subprocess.run(kept + ["-E", "-P"], cwd=entry["directory"], capture_output=True)
    return result.stdout if result.returncode == 0 else None


def main():
    build, source, tool, pattern = sys.argv[1:5]
    build = os.path.abspath(build)
    source = os.path.abspath(source)
    entries = json.loads(Path(build, "compile_commands.json").read_text())
    wanted = re.compile(pattern)
    files = sorted({e["file"]: e for e in entries if wanted.search(e["file"])}.items())
    version = subprocess.run(tool_command(tool, build, "--version")[:1] + ["--version"],
                             capture_output=True, text=True).stdout
    settings = version + Path(source, ".clang-tidy").read_text() + CLAZY_CHECKS
    cache = Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache"), "marquee-lint", tool)
    cache.mkdir(parents=True, exist_ok=True)

    def lint(item):
        path, entry = item
        text = preprocessed(entry)
        key = None
        if text is not None:
            command = " ".join(compiler_words(entry))
            # Paths in the checkout count as relative in the text too (a test names its data
            # files by absolute path): another clone of the same sources finds them clean.
            key = hashlib.sha256("\0".join([settings, command.replace(source, "<source>"),
                                            path.replace(source, "<source>")]).encode()
                                 + b"\0" + text.replace(source.encode(), b"<source>")).hexdigest()
            if (cache / key).exists():
                return path, "", True
        result = subprocess.run(tool_command(tool, build, path), capture_output=True, text=True)
        output = result.stdout + result.stderr
        findings = [line for line in output.splitlines() if re.search(r"(warning|error):", line)]
        if not findings and key is not None:
            (cache / key).touch()
        return path, "\n".join(findings), False

    found = False
    remembered = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, findings, cached in pool.map(lint, files):
            remembered += cached
            if findings:
                found = True
                print(findings)
    print(f"{tool}: {len(files)} files, {remembered} found clean before and unchanged")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
