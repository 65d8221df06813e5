#!/usr/bin/env python3
"""Runs the commands the README marks and compares what they print with what it shows.

Two marks, each an HTML comment at the start of a line (Markdown shows neither):

  <!-- output: COMMAND -->       the fenced block right after it is COMMAND's
                                 standard output, line for line
  <!-- figures: COMMAND -->      each line COMMAND prints stands in the paragraph
                                 right after it (line breaks there count as spaces)

COMMAND is a bash script, on one line or several, run in a fresh empty folder with
the built programs first on PATH (psdbands, psdbands-plot, psdbands-check,
psdbands-envelope, psdbands_tolerance_table), $src the source tree, and the Python
module on PYTHONPATH where it was built (a command that imports it is skipped
where it was not). CR LF in the output counts as LF, as a block shows it.

  readme_outputs.py --readme README.md --programs BUILD [--module DIR] [--update]

--update writes each output block anew from what its command prints; figures are
never rewritten. Exit status 0 when everything matches (or was updated), 1 otherwise.
"""
import argparse
import difflib
import os
import re
import subprocess
import sys
import tempfile

PROGRAMS = ["psdbands", "psdbands-plot", "psdbands-check", "psdbands-envelope",
            "psdbands_tolerance_table"]
MARK = re.compile(r"^<!--\s*(output|figures):(.*?)-->", re.S | re.M)
FENCE = re.compile(r"\n*(```[^\n]*\n)(.*?)(```)", re.S)
COMMAND_SECONDS = 120


def run(command, programs, module, source):
    with tempfile.TemporaryDirectory() as folder:
        bin_folder = os.path.join(folder, ".bin")
        os.mkdir(bin_folder)
        for program in PROGRAMS:
            built = os.path.join(programs, program)
            if os.path.exists(built):
                os.symlink(built, os.path.join(bin_folder, program))
        work = os.path.join(folder, "work")
        os.mkdir(work)
        environment = dict(os.environ, PATH=bin_folder + os.pathsep + os.environ["PATH"],
                           src=source, LC_ALL="C", PYTHONDONTWRITEBYTECODE="1")
        if module:
            environment["PYTHONPATH"] = module
        done = subprocess.run(["bash", "-c", "set -o pipefail\n" + command], cwd=work,
                              env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=COMMAND_SECONDS)
        out = done.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        return out, done.stderr.decode("utf-8", "replace")


def strace_works():
    try:
        return subprocess.run(["strace", "-o", os.devnull, "true"], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    except OSError:
        return False


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readme", required=True)
    parser.add_argument("--programs", required=True)
    parser.add_argument("--module")
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    source = os.path.dirname(os.path.abspath(args.readme))
    programs = os.path.abspath(args.programs)
    module = os.path.abspath(args.module) if args.module and os.path.isdir(args.module) else None
    with open(args.readme, encoding="utf-8") as f:
        text = f.read()

    failures = 0
    checked = 0
    skipped = 0
    updated = text
    shift = 0  # how far updated's offsets have moved from text's
    for mark in MARK.finditer(text):
        kind, command = mark.group(1), mark.group(2).strip()
        where = "%s:%d" % (args.readme, line_of(text, mark.start()))
        if "import psdbands" in command and module is None:
            print("skipped %s: the Python module is not built" % where)
            skipped += 1
            continue
        if "strace" in command and not strace_works():
            print("skipped %s: strace is missing or may not trace here" % where)
            skipped += 1
            continue
        out, err = run(command, programs, module, source)
        checked += 1
        if kind == "output":
            fence = FENCE.match(text, mark.end())
            if fence is None:
                print("FAILED %s: no fenced block follows the mark" % where)
                failures += 1
                continue
            shown = fence.group(2)
            if out == shown:
                continue
            if args.update:
                start, end = fence.start(2) + shift, fence.end(2) + shift
                updated = updated[:start] + out + updated[end:]
                shift += len(out) - len(shown)
                print("updated %s" % where)
                continue
            failures += 1
            print("FAILED %s: the block is not what the command prints" % where)
            sys.stdout.writelines(difflib.unified_diff(
                shown.splitlines(True), out.splitlines(True), "README", "printed"))
            print("   its standard error:\n" + err.rstrip())
        else:
            paragraph_end = text.find("\n\n", mark.end())
            paragraph = " ".join(text[mark.end():paragraph_end].split())
            figures = [" ".join(line.split()) for line in out.splitlines() if line.strip()]
            missing = [figure for figure in figures if figure not in paragraph]
            if not figures or missing:
                failures += 1
                print("FAILED %s: the paragraph does not say %r" % (where, missing or "anything"))
                print("   its standard error:\n" + err.rstrip())
    if args.update and updated != text:
        with open(args.readme, "w", encoding="utf-8") as f:
            f.write(updated)
    print("readme_outputs: %d marks run, %d skipped, %d differences" % (checked, skipped, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
