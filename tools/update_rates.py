#!/usr/bin/env python3
"""Regenerates the shipped currency list and exchange-rate files.

The rates come from the npm package @fawazahmed0/currency-api, which publishes
one version per day; its file v1/currencies/usd.json holds the value of one US
dollar in every currency it knows. Each chosen version becomes a dated rates
file "yyyy-mm-dd.vxlr"; the version given with --default also becomes
"__default.vxlr", the rates used for every date without a file of its own.

The currency list is every ISO 4217 code (Debian's iso-codes package) that the
default snapshot carries, plus BTC and ETH. Other crypto tokens are left out:
every listed code becomes a word the calculator reads as a currency, and many
token codes are ordinary words.

Not run by the build or the tests. Usage, from the repository root:

    tools/update_rates.py --default 2026.9.29 2024.3.6 2024.12.31 ...
"""

import argparse
import json
import re
import subprocess
import sys
import tarfile
import tempfile
from decimal import Decimal
from pathlib import Path

PACKAGE = "@fawazahmed0/currency-api"
ISO_4217 = Path("/usr/share/iso-codes/json/iso_4217.json")
EXTRA_CODES = ["BTC", "ETH"]
CODE_RE = re.compile(r"^[A-Z0-9]{1,12}$")


def fetch_snapshot(version, workdir):
    """Returns (date, {CODE: Decimal}) of one published version."""
    out = subprocess.run(
        ["npm", "pack", f"{PACKAGE}@{version}", "--pack-destination", str(workdir)],
        check=True, capture_output=True, text=True)
    tarball = workdir / out.stdout.strip().splitlines()[-1]
    with tarfile.open(tarball) as tar:
        member = tar.extractfile("package/v1/currencies/usd.json")
        data = json.load(member, parse_float=Decimal, parse_int=Decimal)
    rates = {}
    for code, value in data["usd"].items():
        code = code.upper()
        if CODE_RE.match(code) and isinstance(value, Decimal) and value > 0:
            rates[code] = value
    return data["date"], rates


def rates_lines(rates):
    return [f"USD|{code}={format(value, 'f')}" for code, value in sorted(rates.items())]


def write_lines(path, lines):
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {path} ({len(lines)} lines)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--default", required=True, help="version for __default.vxlr")
    parser.add_argument("versions", nargs="*", help="further versions to ship as dated files")
    parser.add_argument("--library", default="data/library", help="library folder")
    args = parser.parse_args()

    currencies = Path(args.library) / "__currencies"
    rates_dir = currencies / "exchange-rates"
    rates_dir.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory() as tmp:
        workdir = Path(tmp)
        default_date, default_rates = fetch_snapshot(args.default, workdir)
        # The first line names the day of the default rates, which a result
        # converted with them reports.
        write_lines(rates_dir / "__default.vxlr",
                    [f"DATE={default_date}"] + rates_lines(default_rates))
        write_lines(rates_dir / f"{default_date}.vxlr", rates_lines(default_rates))
        for version in args.versions:
            date, rates = fetch_snapshot(version, workdir)
            write_lines(rates_dir / f"{date}.vxlr", rates_lines(rates))

    iso = {c["alpha_3"] for c in json.loads(ISO_4217.read_text(encoding="utf-8"))["4217"]}
    write_lines(currencies / "iso4217.vxlc", sorted(iso & default_rates.keys()))
    write_lines(currencies / "crypto.vxlc", [c for c in EXTRA_CODES if c in default_rates])
    print(f"snapshot of __default.vxlr: {default_date}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
