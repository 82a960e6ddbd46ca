#!/usr/bin/env python3
"""lint_cached.py BUILD_DIR SOURCE_DIR TOOL PATTERN: runs one lint tool (clang-tidy or clazy)
over every file of the build's compile commands whose path matches PATTERN, two at a time
(one per core), and prints what it finds. Exits 1 on any finding.

A file the tool found clean is remembered by everything the tool read to say so, as ccache's
direct mode remembers a compile: the tool's version, program and libraries; its command and
its settings (each .clang-tidy and .clang-format above a file it read, clazy's checks and
CLAZY_* variables); the compile command; and the file and every header the tool's own
preprocessor opened for it, byte for byte as written (comments, macro definitions and
NOLINT marks included), with the folders it searched for them. The same file, headers and
settings are not linted again, so a run after a one-line change lints only what that line
reaches.

A run counts as clean only when the tool exits 0, prints no finding and no crash report, and
prints its result (clang's statistics for the file, which come after every check has seen the
whole file). Any other run is a finding and is never remembered, nor is a clean run during
which a file it read changed. scripts/lint runs it."""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

CLAZY_CHECKS = "level1,connect-by-name,old-style-connect"
# The memory's layout; a change of what goes into a key changes this.
MEMORY_VERSION = "2"
# What the tool is asked to print besides its findings: each header as the preprocessor
# opens it (-H), the folders it searches (-v), and its statistics once the file is done.
REPORT_ARGS = ["-H", "-v", "-Xclang", "-print-stats"]
SETTINGS_FILES = (".clang-tidy", ".clang-format", "_clang-format")
PROGRAMS = {"clang-tidy": "clang-tidy", "clazy": "clazy-standalone"}
# A finding: clang's diagnostic, with or without a place.
FINDING = re.compile(r"^(\S.*:\d+:\d+: )?(warning|error|fatal error): ")
# LLVM's report of a crash, which a tool can print and still exit 0.
CRASH = re.compile(r"^(PLEASE submit a bug report|Stack dump:)")


def tool_command(tool, build, path):
    if tool == "clang-tidy":
        return ([PROGRAMS[tool], "-p", build, "--quiet"]
                + ["--extra-arg=" + arg for arg in REPORT_ARGS] + [path])
    return ([PROGRAMS[tool], "-p", os.path.join(build, "compile_commands.json"),
             "-checks=" + CLAZY_CHECKS] + ["-extra-arg=" + arg for arg in REPORT_ARGS] + [path])


def compiler_words(entry):
    """The compile command, without a compiler cache in front of it."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    return words[1:] if os.path.basename(words[0]) == "ccache" else words


def file_stamp(path):
    """The program or library at PATH as installed: where it is, its size and its time."""
    real = os.path.realpath(path)
    try:
        info = os.stat(real)
    except OSError:
        return f"{real} missing"
    return f"{real} {info.st_size} {info.st_mtime_ns}"


def tool_identity(tool):
    """The tool's version, and its program and every library it loads as installed: a
    rebuilt package of the same version counts as another tool."""
    program = shutil.which(PROGRAMS[tool])
    if program is None:
        sys.exit(f"error: {PROGRAMS[tool]} not found")
    version = subprocess.run([program, "--version"], capture_output=True, text=True)
    libraries = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    stamps = [file_stamp(program)]
    stamps += [file_stamp(m.group(1)) for m in re.finditer(r"=> (/\S+)", libraries)]
    clazy = [f"{k}={v}" for k, v in sorted(os.environ.items()) if k.startswith("CLAZY_")]
    return "\n".join([version.stdout, str(version.returncode)] + stamps + clazy)


class Memory:
    """What the tool read for a file, and the files found clean by it."""

    def __init__(self, root, source):
        self.root = root
        self.source = source
        self.contents = {}
        self.listings = {}
        self.settings = {}
        (root / "manifests").mkdir(parents=True, exist_ok=True)
        (root / "clean").mkdir(parents=True, exist_ok=True)

    def relative(self, path):
        """Paths in the checkout count as relative, so that another clone finds them."""
        return path.replace(self.source, "<source>")

    def absolute(self, path):
        return path.replace("<source>", self.source)

    def content(self, path):
        if path not in self.contents:
            try:
                self.contents[path] = hashlib.sha256(Path(path).read_bytes()).hexdigest()
            except OSError:
                self.contents[path] = "missing"
        return self.contents[path]

    def listing(self, folder):
        """The names in a folder the preprocessor searched: a header added to it may hide
        the one read before."""
        if folder not in self.listings:
            try:
                self.listings[folder] = "/".join(sorted(os.listdir(folder)))
            except OSError:
                self.listings[folder] = "missing"
        return self.listings[folder]

    def settings_of(self, folder):
        """The settings files of a folder and of every folder above it."""
        if folder not in self.settings:
            own = [f"{name}:{self.content(os.path.join(folder, name))}"
                   for name in SETTINGS_FILES if os.path.isfile(os.path.join(folder, name))]
            parent = os.path.dirname(folder)
            above = self.settings_of(parent) if parent != folder else []
            self.settings[folder] = [f"{self.relative(folder)} {s}" for s in own] + above
        return self.settings[folder]

    def folders_searched(self, read):
        """The folders searched for headers (from -v, existing or not) and the folders of
        the files read; outside the checkout, each with the folder above it too, where a
        new version of a compiler's headers appears beside the old."""
        folders = set()
        for folder in read["search"] + [os.path.dirname(f) for f in read["files"]]:
            folder = os.path.normpath(self.absolute(folder))
            folders.add(folder)
            parent = os.path.dirname(folder)
            if not folder.startswith(self.source + "/") and parent != "/":
                folders.add(parent)
        return sorted(folders)

    def key(self, first, read):
        """FIRST (the tool, its command, the compile command) and the current state of
        everything in READ, the record of what the tool read."""
        files = [self.absolute(f) for f in read["files"]]
        parts = [first]
        parts += [f"{self.relative(f)} {self.content(f)}" for f in files]
        parts += [f"{self.relative(d)} {self.listing(d)}" for d in self.folders_searched(read)]
        parts += sorted({s for f in files for s in self.settings_of(os.path.dirname(f))})
        return hashlib.sha256("\0".join(parts).encode()).hexdigest()

    def manifest(self, first):
        try:
            return json.loads((self.root / "manifests" / first).read_text())
        except (OSError, ValueError):
            return None

    def remembers(self, first):
        read = self.manifest(first)
        return read is not None and (self.root / "clean" / self.key(first, read)).exists()

    def remember(self, first, read, started):
        """Remembers a clean file by what the tool read, as it is now: unless a file it read
        changed while it ran (or a moment before, within the clock's step)."""
        for path in read["files"]:
            try:
                info = os.stat(self.absolute(path))
            except OSError:
                return
            if max(info.st_mtime_ns, info.st_ctime_ns) >= started - 1_000_000_000:
                return
        now = Memory(self.root, self.source)
        write(self.root / "manifests" / first, json.dumps(read))
        write(self.root / "clean" / now.key(first, read), "")


def write(path, text):
    """Writes whole or not at all: clones and sessions share the memory."""
    handle, temporary = tempfile.mkstemp(dir=path.parent)
    with os.fdopen(handle, "w") as stream:
        stream.write(text)
    os.replace(temporary, path)


HEADER = re.compile(r"^\.+ (.*)$")
SEARCHED = re.compile(r'^ (/.*)$|^ignoring nonexistent directory "(.*)"$')


def what_was_read(path, directory, output, memory):
    """The file and every header the preprocessor opened (-H), and the folders it searched
    (-v), from the tool's output."""
    files = {path}
    search = set()
    for line in output.splitlines():
        header = HEADER.match(line)
        if header:
            files.add(os.path.join(directory, header.group(1)))
        folder = SEARCHED.match(line)
        if folder:
            search.add(os.path.join(directory, folder.group(1) or folder.group(2)))
    return {"files": sorted(memory.relative(f) for f in files),
            "search": sorted(memory.relative(f) for f in search)}


def last_words(output):
    """What the tool said before its statistics, without what it was asked to print: from
    its crash report on, if any, or its last lines."""
    said = []
    for line in output.splitlines():
        if line == "STATISTICS:":
            break
        if not (HEADER.match(line) or SEARCHED.match(line) or line.startswith(' "')):
            said.append("    " + line)
    crash = next((i for i, line in enumerate(said) if CRASH.match(line.strip())), None)
    return said[crash:crash + 8] if crash is not None else said[-12:]


def main():
    build, source, tool, pattern = sys.argv[1:5]
    build = os.path.abspath(build)
    source = os.path.abspath(source)
    entries = json.loads(Path(build, "compile_commands.json").read_text())
    wanted = re.compile(pattern)
    files = sorted({e["file"]: e for e in entries if wanted.search(e["file"])}.items())
    cache = Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache"), "marquee-lint")
    memory = Memory(cache / MEMORY_VERSION / tool, source)
    identity = tool_identity(tool)
    template = " ".join(tool_command(tool, "<build>", "<file>"))

    def lint(item):
        path, entry = item
        command = memory.relative(" ".join(compiler_words(entry)))
        first = hashlib.sha256("\0".join([MEMORY_VERSION, identity, template, command,
                                          memory.relative(path),
                                          memory.relative(entry["directory"])]).encode())
        first = first.hexdigest()
        if memory.remembers(first):
            return path, "", True
        started = time.time_ns()
        result = subprocess.run(tool_command(tool, build, path), capture_output=True,
                                text=True, errors="replace")
        output = result.stdout + result.stderr
        lines = output.splitlines()
        findings = [line for line in lines if FINDING.match(line)]
        crashed = any(CRASH.match(line) for line in lines)
        finished = f"STATISTICS FOR '{path}':" in lines
        if not findings and (result.returncode != 0 or crashed or not finished):
            how = (f"crashed (exit status {result.returncode})" if crashed
                   else f"exited with status {result.returncode}" if result.returncode != 0
                   else "printed no result")
            findings = [f"{path}: error: {tool} {how} and named no finding"] + last_words(output)
        if not findings:
            memory.remember(first, what_was_read(path, entry["directory"], output, memory),
                            started)
        return path, "\n".join(findings), False

    found = False
    remembered = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, findings, cached in pool.map(lint, files):
            remembered += cached
            if findings:
                found = True
                print(findings, flush=True)
    print(f"{tool}: {len(files)} files, {remembered} found clean before and unchanged")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
