#!/usr/bin/env python3
"""Checks that the sessions and files the README shows are those of the
end-to-end cases under cases/readme/, which run them, so the README cannot go
stale.

A block of the README is tied to a case by an HTML comment on the line before
it (blank lines may come between), naming a path below cases/:

    <!-- case: readme/first-session/files/family.flp -->
    ```
    ...the file's text...
    ```

A path ending in "transcript" shows the session as it looks at the prompt:
every statement after "?- " and its output, the comments left out. Any other
path shows the file as it is. @PID@ and @SECONDS@ of a case match any process
id and any time in the README. Every transcript, input file and expected file
of the readme cases must be shown.

usage: check_readme.py SOURCE_DIR
"""
import os, re, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_case  # noqa: E402

MARKER = re.compile(r"^<!-- case: (\S+) -->$")


def shown_blocks(readme):
    """The README's blocks tied to cases: {path: text}."""
    blocks, lines, i = {}, readme.splitlines(True), 0
    while i < len(lines):
        marker = MARKER.match(lines[i].strip())
        i += 1
        if not marker:
            continue
        while i < len(lines) and not lines[i].strip():
            i += 1
        if i >= len(lines) or not lines[i].startswith("```"):
            raise SystemExit(f"README: no block after the marker of {marker.group(1)}")
        i += 1
        start = i
        while i < len(lines) and not lines[i].startswith("```"):
            i += 1
        blocks[marker.group(1)] = "".join(lines[start:i])
        i += 1
    return blocks


def pattern(text):
    parts = re.split(r"(@PID@|@SECONDS@)", text)
    return "".join(r"\d+" if p == "@PID@" else run_case.SECONDS_PATTERN if p == "@SECONDS@" else re.escape(p)
                   for p in parts)


def main():
    source = sys.argv[1]
    cases = os.path.join(source, "tests", "e2e", "cases")
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        blocks = shown_blocks(f.read())
    failures = []
    wanted = set()
    for case in sorted(os.listdir(os.path.join(cases, "readme"))):
        folder = os.path.join(cases, "readme", case)
        if os.path.exists(os.path.join(folder, "transcript")):
            wanted.add(f"readme/{case}/transcript")
        for sub in ("files", "expected.files"):
            for top, _, names in os.walk(os.path.join(folder, sub)):
                wanted.update(os.path.relpath(os.path.join(top, n), cases) for n in names)
    for path in sorted(wanted - blocks.keys()):
        failures.append(f"{path}: not shown in the README")
    for path, shown in sorted(blocks.items()):
        text = run_case.read(os.path.join(cases, path))
        if text is None:
            failures.append(f"{path}: shown in the README, but no such file")
            continue
        if os.path.basename(path) == "transcript":
            text = "".join(f"?- {statement}\n{output}" for statement, output in run_case.parse_transcript(text))
        if not re.fullmatch(pattern(text), shown):
            failures.append(f"{path}: the README shows\n{shown}\nbut the case holds\n{text}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
