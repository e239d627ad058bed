"""Reads back the CSV files vexal-calc exported from tests/golden/export/budget.vxlx
with Python's csv reader, as a spreadsheet imports them: every result of a number
is a number in its own cell (so the cells add up to the totals), its unit is in
the next cell, a date reads as a date, and texts keep their quotes and commas.

    csv_check.py FILE.csv ,|;
"""
import csv
import datetime
import sys


def fail(message):
    print(message)
    sys.exit(1)


def main(path, separator):
    decimal = "," if separator == ";" else "."
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=separator, strict=True))
    if any(len(row) != 3 for row in rows):
        fail(f"rows of other than three cells: {[r for r in rows if len(r) != 3]}")
    results = {row[0]: (row[1], row[2]) for row in rows}

    def number(line):
        text = results[line][0]
        if decimal == "," and "." in text:
            fail(f"{line}: a decimal point in {text!r}")
        try:
            return float(text.replace(decimal, "."))
        except ValueError:
            fail(f"{line}: {text!r} is no number")

    parts = ["rent = 500", "Food: 320 + 45.5", "energy = 92.40 // estimate",
             'phone & "net" <fast>: 39.99']
    if abs(sum(number(p) for p in parts) - number("subtotal")) > 1e-9:
        fail(f"the parts do not add up to the subtotal {results['subtotal']}")
    if abs(number("total") - 1242.09) > 1e-9 or number("rent * period") != 6000:
        fail(f"total {results['total']}, savings {results['rent * period']}")
    if results["fee = 12.5 EUR"] != (f"12{decimal}5", "EUR"):
        fail(f"fee: {results['fee = 12.5 EUR']}")
    due = results['due = date("2024-02-29")']
    if due[1] or datetime.date.fromisoformat(due[0]) != datetime.date(2024, 2, 29):
        fail(f"due: {due}")
    if results["Tip: 15%"] != ("15%", ""):
        fail(f"tip: {results['Tip: 15%']}")


main(sys.argv[1], sys.argv[2])
