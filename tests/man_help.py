#!/usr/bin/env python3
"""Holds each man page (docs/man/*.scd) against its program's --help: both must name
the same options and the same exit statuses, so that neither can drift alone.
psdbands-psd's page is held only where the program is built.

  man_help.py --man DIR --programs BUILD

From a page: the options its OPTIONS section defines (lines such as "*-h*, *--help*")
and the statuses its EXIT STATUS section lists ("*64*"). From --help: the options its
option list gives (indented lines opening with "-h, --help" or "--units TEXT") and the
statuses its "Exit status:" paragraph gives, one at the start of each clause
("Exit status: 0 ...; 2 ..."). psdbands-profile(5), the file psdbands-check reads,
must hold every keyword of the tolerance lines psdbands-check --help shows.
Exit status 0 when all agree, 1 otherwise, with each difference on a line.
"""
import argparse
import os
import re
import subprocess
import sys

PROGRAMS = ["psdbands", "psdbands-plot", "psdbands-check", "psdbands-envelope"]
# Built only where its libraries are found (FFTW3, libsndfile): its page is held
# against it where it is built, and skipped with a line where it is not.
OPTIONAL_PROGRAMS = ["psdbands-psd"]


def built_program(build, program):
    """The path of program in the build folder, where every program is linked, or None."""
    path = os.path.join(build, program)
    return path if os.path.exists(path) else None


OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
HELP_OPTION_LINE = re.compile(r"^\s+(-[^\s,]+(?:\s*,\s*-[^\s,]+)*)")
HELP_STATUS = re.compile(r"(?:Exit status:|;)\s*(\d+)\b")
PAGE_SECTION = re.compile(r"^# (.+?)\s*$", re.M)
PAGE_OPTION_LINE = re.compile(r"^\*-.*$", re.M)
PAGE_STATUS = re.compile(r"^\*(\d+)\*\s*$", re.M)


def sections(page):
    """The page's sections by name: {"OPTIONS": text, ...}."""
    marks = list(PAGE_SECTION.finditer(page))
    return {mark.group(1): page[mark.end():marks[i + 1].start() if i + 1 < len(marks) else len(page)]
            for i, mark in enumerate(marks)}


def page_words(page):
    parts = sections(page)
    options = set()
    for line in PAGE_OPTION_LINE.findall(parts.get("OPTIONS", "")):
        options.update(OPTION.findall(" ".join(re.findall(r"\*([^*]+)\*", line))))
    statuses = set(PAGE_STATUS.findall(parts.get("EXIT STATUS", "")))
    return options, statuses


def help_words(text):
    options = set()
    for line in text.splitlines():
        listed = HELP_OPTION_LINE.match(line)
        if listed:
            options.update(OPTION.findall(listed.group(1)))
    paragraph = text[text.find("Exit status:"):]
    paragraph = paragraph[:paragraph.find("\n\n")] if "\n\n" in paragraph else paragraph
    statuses = set(HELP_STATUS.findall(paragraph)) if "Exit status:" in text else set()
    return options, statuses


def differences(name, page_set, help_set, kind):
    said = []
    for word in sorted(page_set - help_set):
        said.append("%s: the man page names the %s %s, which --help does not" % (name, kind, word))
    for word in sorted(help_set - page_set):
        said.append("%s: --help names the %s %s, which the man page does not" % (name, kind, word))
    return said


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--man", required=True)
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    said = []
    helps = {}
    programs = list(PROGRAMS)
    for program in OPTIONAL_PROGRAMS:
        if built_program(args.programs, program):
            programs.append(program)
        else:
            print("man_help: %s is not built here; its page is not held against it" % program)
    for program in programs:
        page_path = os.path.join(args.man, program + ".1.scd")
        with open(page_path, encoding="utf-8") as f:
            page_options, page_statuses = page_words(f.read())
        path = built_program(args.programs, program) or os.path.join(args.programs, program)
        done = subprocess.run([path, "--help"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        helps[program] = done.stdout.decode("utf-8")
        help_options, help_statuses = help_words(helps[program])
        if not help_options or not help_statuses or not page_options or not page_statuses:
            said.append("%s: found no options or no statuses (page %d and %d, --help %d and %d)"
                        % (program, len(page_options), len(page_statuses), len(help_options),
                           len(help_statuses)))
        said += differences(program, page_options, help_options, "option")
        said += differences(program, page_statuses, help_statuses, "exit status")

    # The tolerance lines' keywords psdbands-check --help shows, in psdbands-profile(5).
    with open(os.path.join(args.man, "psdbands-profile.5.scd"), encoding="utf-8") as f:
        profile_page = f.read()
    syntax = [line for line in helps["psdbands-check"].splitlines()
              if re.match(r"\s+(tolerance|rms)\b", line)]
    keywords = {word for line in syntax for word in re.findall(r"\b[a-z]{3,}\b", line)}
    if not keywords:
        said.append("psdbands-check: --help shows no tolerance lines")
    for word in sorted(keywords - set(re.findall(r"\b[a-z]+\b", profile_page))):
        said.append("psdbands-profile(5): --help's tolerance line has '%s', which the page does not"
                    % word)

    for line in said:
        print(line)
    print("man_help: %d pages held against --help, %d differences" % (len(programs) + 1, len(said)))
    return 1 if said else 0


if __name__ == "__main__":
    sys.exit(main())
