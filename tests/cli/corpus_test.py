#!/usr/bin/env python3
"""Calculates the everyday corpus as one document with vexal-calc and checks
every line against the value written beside it.

Usage: corpus_test.py VEXAL_CALC CORPUS.tsv INI
"""
import json
import math
import os
import subprocess
import sys
import tempfile


def read_corpus(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            raw = raw.rstrip("\n")
            if not raw or raw.startswith("#"):
                continue
            parts = raw.split("\t")
            if len(parts) != 3:
                sys.exit(f"{path}:{number}: expected three tab-separated columns")
            rows.append((number, parts[0], parts[1], parts[2]))
    return rows


def check(expected, line):
    """An empty text when the calculated line gives what is expected."""
    shown = line["line"].split("\t", 1)
    result = shown[1].lstrip("= ").strip() if len(shown) > 1 else ""
    if expected == "heading":
        ok = line["kind"] == "viGroup" and result == ""
        return "" if ok else f"not a heading: {line['kind']} {result!r}"
    if expected == "none":
        return "" if result == "" else f"shows {result!r}"
    if expected.startswith("date "):
        want = expected[5:]
        return "" if result == want else f"shows {result!r}, expected {want}"
    if line["resultKind"] != "vrValue" or line["text"]:
        return f"shows {result!r}"
    value, _, unit = expected.partition(" ")
    want = float(value)
    got = float(line["value"])
    if not math.isclose(got, want, rel_tol=1e-6, abs_tol=1e-9):
        return f"value {got!r}, expected {want!r} ({result!r})"
    if line["unit"] != unit:
        return f"unit {line['unit']!r}, expected {unit!r}"
    return ""


def main():
    calc, corpus, ini = sys.argv[1:4]
    rows = read_corpus(corpus)
    with tempfile.TemporaryDirectory() as folder:
        document = os.path.join(folder, "corpus.txt")
        with open(document, "w", encoding="utf-8") as f:
            f.write("\n".join(row[1] for row in rows) + "\n")
        run = subprocess.run(
            [calc, "--offline", "--today", "2025-01-10", "--ini", ini, "--format", "json",
             document],
            capture_output=True, text=True, encoding="utf-8", timeout=120)
    lines = json.loads(run.stdout)["sheets"][0]["lines"]
    failures = []
    for (number, text, expected, source), line in zip(rows, lines):
        problem = check(expected, line)
        if problem:
            failures.append(f"{corpus}:{number}: {text!r}: {problem} [{source}]")
    if len(lines) < len(rows):
        failures.append(f"only {len(lines)} of {len(rows)} lines were calculated")
    for failure in failures:
        print(failure)
    print(f"{len(rows) - len(failures)} of {len(rows)} everyday lines as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
