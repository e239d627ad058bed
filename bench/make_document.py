#!/usr/bin/env python3
"""Writes a realistic Vexal document of about N lines to standard output.

    make_document.py LINES [SHEETS] [--flat] [--ref-date yyyy-mm-dd [--rates FILE]]

The lines come in blocks like a household or project budget: a group
header, amounts in currencies, declarations and their uses (plain and
silent), a declared function and its calls, built-in functions, lengths and
speeds with conversions, percentages, line references, comments, titles,
subtotals per group and a total at the end of each sheet. With --ref-date
the document has that reference date; with --rates it also keeps the
dollar values of the rates FILE it converts with (EUR) in its options.
With --flat the sheet has neither empty lines nor group headers (the
headers become comments), so every subtotal's block reaches to the top of
the sheet.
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


def flat(lines):
    return ["//" + line[1:] if line.startswith("#") else line for line in lines if line]


def sheet_lines(count, first_block, flat_sheet=False):
    header, block = (flat(HEADER), flat(BLOCK)) if flat_sheet else (HEADER, BLOCK)
    lines = list(header)
    i = first_block
    while len(lines) + len(block) + 1 <= count:
        lines.extend(line.format(i=i) for line in block)
        i += 1
    lines.append("count")
    while len(lines) < count:
        lines.append("base * 2")
    return lines, i


def stored_rates(ref_date, rates_file):
    lines = []
    with open(rates_file, encoding="utf-8") as f:
        for line in f:
            name, _, value = line.strip().partition("=")
            if name in ("USD|EUR",):
                lines.append("rate.%s.%s=%s" % (ref_date, name[4:], value))
    return lines


def main():
    args = sys.argv[1:]
    flat_sheet = "--flat" in args
    if flat_sheet:
        args.remove("--flat")
    options = {}
    for flag in ("--ref-date", "--rates"):
        if flag in args:
            at = args.index(flag)
            options[flag] = args[at + 1]
            del args[at:at + 2]
    if not args:
        sys.exit(__doc__)
    total = int(args[0])
    sheets = int(args[1]) if len(args) > 1 else 1
    ref_date = options.get("--ref-date", "")
    out = ["[~]", "activeSheet=0", "refDate=" + ref_date, "showTotal=total"]
    if ref_date and "--rates" in options:
        out.extend(stored_rates(ref_date, options["--rates"]))
    block = 1
    for s in range(sheets):
        lines, block = sheet_lines(total // sheets, block, flat_sheet)
        out.append("")
        out.append("[Sheet %d]" % (s + 1))
        out.extend(lines)
    sys.stdout.write("\r\n".join(out) + "\r\n")


if __name__ == "__main__":
    main()
