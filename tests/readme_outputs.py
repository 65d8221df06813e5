#!/usr/bin/env python3
"""Runs the commands the documents mark and compares what they print with what they show.

Two marks, each an HTML comment at the start of a line (Markdown shows neither):

  <!-- output: COMMAND -->       the fenced block right after it is COMMAND's
                                 standard output, line for line
  <!-- figures: COMMAND -->      each line COMMAND prints stands in the paragraph
                                 right after it (line breaks there count as spaces)

COMMAND is a bash script, on one line or several, run in a fresh empty folder with
the built programs first on PATH (psdbands, psdbands-plot, psdbands-check,
psdbands-envelope, psdbands_tolerance_table, psdbands-psd), $src the source tree, and
the Python module on PYTHONPATH where it was built (a command that imports it is
skipped where it was not, as is one that names psdbands-psd or psdbands.welch where
they are not), with python3 on PATH a Python that imports it and NumPy. CR LF in the
output counts as LF, as a block shows it.

  readme_outputs.py --all SOURCE --programs BUILD [--module DIR] [--update]
  readme_outputs.py --readme FILE [--readme FILE...] --programs BUILD [--module DIR] [--update]

--all checks every document of the source tree SOURCE: README.md, HACKING.md,
bench/README.md and each page under docs/. $src is SOURCE, or the folder of the
first --readme.

--update writes each output block anew from what its command prints; figures are
never rewritten. Exit status 0 when everything matches (or was updated), 1 otherwise.
"""
import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAMS = ["psdbands", "psdbands-plot", "psdbands-check", "psdbands-envelope",
            "psdbands_tolerance_table", "psdbands-psd"]
MARK = re.compile(r"^<!--\s*(output|figures):(.*?)-->", re.S | re.M)
FENCE = re.compile(r"\n*(```[^\n]*\n)(.*?)(```)", re.S)
COMMAND_SECONDS = 120


def built_program(build, program):
    """The path of program in the build folder, where every program is linked, or None."""
    path = os.path.join(build, program)
    return path if os.path.exists(path) else None


def module_python(module):
    """The first Python that imports the module and NumPy, as a reader's python3 does
    (an interpreter of pyenv's earlier on PATH may lack NumPy), or None."""
    candidates = ["/usr/bin/python3", shutil.which("python3"), sys.executable]
    for python in [candidate for candidate in candidates if candidate]:
        try:
            done = subprocess.run([python, "-c", "import numpy, psdbands"], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  env=dict(os.environ, PYTHONPATH=module, PYTHONDONTWRITEBYTECODE="1"))
        except OSError:
            continue
        if done.returncode == 0:
            return python
    return None


def run(command, programs, module, source, python=None):
    with tempfile.TemporaryDirectory() as folder:
        bin_folder = os.path.join(folder, ".bin")
        os.mkdir(bin_folder)
        for program in PROGRAMS:
            built = built_program(programs, program)
            if built:
                os.symlink(built, os.path.join(bin_folder, program))
        if python:
            os.symlink(python, os.path.join(bin_folder, "python3"))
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


# The documents of a source tree that may hold marks, beside every page under docs/.
TOP_DOCUMENTS = ["README.md", "HACKING.md", os.path.join("bench", "README.md")]


def documents_of(source):
    found = [os.path.join(source, name) for name in TOP_DOCUMENTS
             if os.path.exists(os.path.join(source, name))]
    for folder, subfolders, names in os.walk(os.path.join(source, "docs")):
        subfolders.sort()
        found += [os.path.join(folder, name) for name in sorted(names) if name.endswith(".md")]
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readme", action="append", default=[])
    parser.add_argument("--all")
    parser.add_argument("--programs", required=True)
    parser.add_argument("--module")
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    if not args.readme and not args.all:
        parser.error("name the documents: --all SOURCE or --readme FILE")
    documents = args.readme + (documents_of(args.all) if args.all else [])
    source = os.path.abspath(args.all or os.path.dirname(os.path.abspath(args.readme[0])))
    programs = os.path.abspath(args.programs)
    module = os.path.abspath(args.module) if args.module and os.path.isdir(args.module) else None
    python = module_python(module) if module else None
    if python is None:
        module = None
    totals = [0, 0, 0]
    for document in documents:
        for i, count in enumerate(check_document(document, args.update, programs, module, source, python)):
            totals[i] += count
    print("readme_outputs: %d documents, %d marks run, %d skipped, %d differences"
          % (len(documents), totals[0], totals[1], totals[2]))
    return 1 if totals[2] else 0


def check_document(document, update, programs, module, source, python):
    """Runs the marks of one document: (marks run, skipped, differences)."""
    with open(document, encoding="utf-8") as f:
        text = f.read()
    failures = 0
    checked = 0
    skipped = 0
    updated = text
    shift = 0  # how far updated's offsets have moved from text's
    for mark in MARK.finditer(text):
        kind, command = mark.group(1), mark.group(2).strip()
        where = "%s:%d" % (os.path.relpath(document, source), line_of(text, mark.start()))
        if "import psdbands" in command and module is None:
            print("skipped %s: the Python module is not built, or no Python imports it" % where)
            skipped += 1
            continue
        if ("psdbands-psd" in command or "psdbands.welch" in command) and not built_program(
                programs, "psdbands-psd"):
            print("skipped %s: psdbands-psd is not built here (FFTW3 or libsndfile missing)" % where)
            skipped += 1
            continue
        if "strace" in command and not strace_works():
            print("skipped %s: strace is missing or may not trace here" % where)
            skipped += 1
            continue
        out, err = run(command, programs, module, source, python)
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
            if update:
                start, end = fence.start(2) + shift, fence.end(2) + shift
                updated = updated[:start] + out + updated[end:]
                shift += len(out) - len(shown)
                print("updated %s" % where)
                continue
            failures += 1
            print("FAILED %s: the block is not what the command prints" % where)
            sys.stdout.writelines(difflib.unified_diff(
                shown.splitlines(True), out.splitlines(True), os.path.basename(document), "printed"))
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
    if update and updated != text:
        with open(document, "w", encoding="utf-8") as f:
            f.write(updated)
    return checked, skipped, failures


if __name__ == "__main__":
    sys.exit(main())
