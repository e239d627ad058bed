#!/usr/bin/env python3
"""Writes a realistic Vexal document of about N lines to standard output.

    make_document.py LINES [SHEETS]

The lines come in blocks like a household or project budget: a group
header, amounts in currencies, declarations and their uses (plain and
silent), a declared function and its calls, built-in functions, lengths and
speeds with conversions, percentages, line references, comments, titles,
subtotals per group and a total at the end of each sheet.
"""
import sys

BLOCK = [
    "# Budget {i}",
    "rent_{i} = 800 EUR",
    "food_{i} = 350.5 EUR + 12.3 EUR",
    "travel_{i} = 120 USD",
    "&bonus_{i} = 5%",
    "salary_{i} = 3200 EUR * (1 + bonus_{i})",
    "Costs: rent_{i} + food_{i} + travel_{i}",
    "net_{i} = salary_{i} - rent_{i} - food_{i}",
    "~~1 * 12 // a year",
    "&tax_{i} = 21%",
    "net_{i} * tax_{i}",
    "200 USD in EUR",
    "Savings: subtotal",
    "# Trip {i}",
    "distance_{i} = 12 km + 300 m",
    "distance_{i} in mi",
    "500 m",
    "Distance: subtotal",
    "time_{i} = 2.5 h",
    "distance_{i} / time_{i} in kmh",
    "rect(3, {i}) + max(net_{i} / 7, 100) - sqrt(144)",
    "round(net_{i} / 12, 2)",
    "",
]

HEADER = [
    "// Generated budget",
    "rect(width, height) = width * height",
    "base = 1000",
    "",
]


def sheet_lines(count, first_block):
    lines = list(HEADER)
    i = first_block
    while len(lines) + len(BLOCK) + 1 <= count:
        lines.extend(line.format(i=i) for line in BLOCK)
        i += 1
    lines.append("count")
    while len(lines) < count:
        lines.append("base * 2")
    return lines, i


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    total = int(sys.argv[1])
    sheets = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    out = ["[~]", "activeSheet=0", "refDate=", "showTotal=total"]
    block = 1
    for s in range(sheets):
        lines, block = sheet_lines(total // sheets, block)
        out.append("")
        out.append("[Sheet %d]" % (s + 1))
        out.extend(lines)
    sys.stdout.write("\r\n".join(out) + "\r\n")


if __name__ == "__main__":
    main()
