#!/usr/bin/env bash
# Installs the build into a temporary prefix, makes the prefix read-only and
# runs both installed programs from it with temporary XDG folders: the
# calculator on a document, the window off screen. Nothing may change inside
# the prefix; the window's settings come from the XDG configuration folder.
set -u
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix="$work/pre fix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
for f in bin/vexal bin/vexal-calc share/vexal/skins share/vexal/library share/vexal/docs/samples \
  share/applications/org.vexal.Vexal.desktop share/mime/packages/vexal.xml \
  share/icons/hicolor/scalable/apps/vexal.svg share/icons/hicolor/16x16/apps/vexal.png \
  share/icons/hicolor/256x256/mimetypes/application-x-vexal.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/share/vexal/vexal" ] || fail "a program was installed into the data folder"
[ ! -e "$prefix/share/vexal/temp" ] || fail "the build's temporary folder was installed"
entry="$prefix/share/applications/org.vexal.Vexal.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qxF "Exec=\"$prefix/bin/vexal\" %f" "$entry" || fail "Exec line: $(grep ^Exec= "$entry")"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME/vexal"
# The window checks for no update: no test reaches a host outside this one.
printf '[misc]\ncheckUpdates=0\nupdatesBaseUrl=http://127.0.0.1:9/\n' >"$XDG_CONFIG_HOME/vexal/vexal.ini"
printf 'a = 6\na * 7\n' >"$work/doc.vxlx"

chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort); }
snapshot >"$work/before"

"$prefix/bin/vexal" --version | head -1 | grep -qE '^vexal [0-9]+\.[0-9]+' || fail "vexal --version"
"$prefix/bin/vexal-calc" --version | head -1 | grep -qE '^vexal-calc [0-9]' || fail "vexal-calc --version"
"$prefix/bin/vexal" --help | grep -q '^Usage: vexal' || fail "vexal --help"
out=$("$prefix/bin/vexal-calc" --offline "$work/doc.vxlx") || fail "vexal-calc on a document"
grep -q '= 42' <<<"$out" || fail "vexal-calc gave: $out"

# Exchange rates the installed calculator downloads from a rates service on
# 127.0.0.1 land in the user's data folder, and a later run offline uses
# them before the shipped rates of the same day.
online="$work/online/rates/latest/currencies"
mkdir -p "$online"
python3 - "$prefix/share/vexal/library/__currencies/exchange-rates/__default.vxlr" \
  >"$online/usd.json" <<'PY' || fail "making the rates answer"
import json, sys
rates = {}
for line in open(sys.argv[1], encoding="utf-8"):
    code, _, value = line.strip().partition("=")
    if code.startswith("USD|"):
        rates[code[4:].lower()] = float(value)
rates["eur"] = 0.5
print(json.dumps({"date": "2024-03-06", "usd": rates}))
PY
coproc server { exec python3 -I "$(dirname "$0")/../core/http_test_server.py" "$work/online"; }
read -r word port <&"${server[0]}" && [ "$word" = PORT ] || fail "the test server did not start"
user_rates="$XDG_DATA_HOME/vexal/library/__currencies/exchange-rates"
calc() { "$prefix/bin/vexal-calc" --today 2024-03-06 --set misc.useCurrencies=1 "$@"; }
out=$(calc --set "misc.ratesBaseUrl=http://127.0.0.1:$port/rates/" --update-rates 2>&1) ||
  fail "vexal-calc --update-rates: $out"
[ "$out" = "vexal-calc: exchange rates of 2024-03-06 obtained" ] || fail "the update said: $out"
kill "$server_PID"
[ -f "$user_rates/2024-03-06.vxlr" ] || fail "no rates file in $user_rates"
grep -qxF 'USD|EUR=0.5' "$user_rates/2024-03-06.vxlr" || fail "the downloaded rates were not kept"
out=$(calc --offline -e '2 USD in EUR') || fail "vexal-calc offline with the downloaded rates"
grep -qF '= 1.00 EUR' <<<"$out" || fail "the downloaded rates did not serve offline: $out"

# The window runs until it is stopped; it has started when it still runs
# after three seconds and has read its samples from the data folder.
timeout 3 "$prefix/bin/vexal" "$work/doc.vxlx" >"$work/window.log" 2>&1
rc=$?
[ $rc -eq 124 ] || { cat "$work/window.log"; fail "the window ended with $rc"; }

snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "something changed inside the prefix"
echo "installed, read-only and untouched: $prefix"
