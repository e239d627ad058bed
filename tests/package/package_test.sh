#!/usr/bin/env bash
# Makes the Debian package from the build with CPack and checks it as Debian
# does (lintian, dpkg-deb, desktop-file-validate, appstreamcli, groff), then
# unpacks it into a temporary root and runs both programs from there: the
# calculator calculating, exporting and printing to PDF, the window off
# screen opening a document and closing on SIGTERM. The bash and zsh
# completions are asked as the shells ask them.
set -u
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$build/bin/vexal" ] && [ -x "$build/bin/vexal-calc" ] || fail "build both programs first"

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb="$work/out/vexal_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

# lintian: no error and no warning.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian"; }

# The control data: libraries found from the programs, the programs Vexal
# starts, and no maintainer scripts (the triggers of the desktop's tools
# update their databases).
depends=$(dpkg-deb -f "$deb" Depends)
for want in libqt6widgets6 libxlsxwriter curl; do
  grep -q "$want" <<<"$depends" || fail "Depends lacks $want: $depends"
done
grep -q wkhtmltopdf <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "wkhtmltopdf is not recommended"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm' &&
  fail "the package has maintainer scripts"

dpkg-deb --contents "$deb" >"$work/contents"
for f in bin/vexal bin/vexal-calc share/vexal/library/__files.lst share/vexal/skins/Light.html \
  share/vexal/xdg/vexal.desktop.in share/applications/org.vexal.Vexal.desktop \
  share/mime/packages/vexal.xml share/icons/hicolor/scalable/apps/vexal.svg \
  share/icons/hicolor/48x48/mimetypes/application-x-vexal.png share/man/man1/vexal.1.gz \
  share/man/man1/vexal-calc.1.gz share/bash-completion/completions/vexal-calc \
  share/zsh/vendor-completions/_vexal-calc \
  share/metainfo/org.vexal.Vexal.metainfo.xml share/doc/vexal/copyright \
  share/doc/vexal/changelog.gz; do
  grep -qE " \./usr/$f$" "$work/contents" || fail "not in the package: /usr/$f"
done
# Nothing the build's runs leave beside the programs, and all owned by root.
grep -E '/share/vexal/(vexal|vexal-calc|vexal\.ini|temp/.*|docs/__last\.vxlx)$' "$work/contents" &&
  fail "the package holds files of the build's runs"
awk '$2 != "root/root"' "$work/contents" | grep . && fail "files not owned by root"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
usr="$root/usr"
desktop-file-validate "$usr/share/applications/org.vexal.Vexal.desktop" ||
  fail "desktop-file-validate"
grep -qxF 'Exec="/usr/bin/vexal" %f' "$usr/share/applications/org.vexal.Vexal.desktop" ||
  fail "the entry does not start /usr/bin/vexal"
appstreamcli validate --no-net "$usr/share/metainfo/org.vexal.Vexal.metainfo.xml" ||
  fail "appstreamcli validate"
grep -qF "<release version=\"$version\"" "$usr/share/metainfo/org.vexal.Vexal.metainfo.xml" ||
  fail "the AppStream release is not $version"

# The manual pages render without a warning, and every option the
# calculator's help names is in its page.
for page in vexal vexal-calc; do
  warnings=$(zcat "$usr/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z 2>&1)
  [ -z "$warnings" ] || fail "groff -ww on $page.1: $warnings"
done
calc="$usr/bin/vexal-calc"
options=$("$calc" --help | grep -oE '(^|[ |])(-e|--[a-z-]+)' | tr -d ' |' | sort -u)
[ "$(wc -l <<<"$options")" -ge 15 ] || fail "vexal-calc --help names too few options: $options"
# The tag of each item (the line after ".TP"), as it reads.
tags=$(zcat "$usr/share/man/man1/vexal-calc.1.gz" | sed 's/\\-/-/g' | awk 'prev == ".TP" { print } { prev = $0 }')
for option in $options; do
  grep -qE "^\.B[IR]? $option( |$)" <<<"$tags" || fail "vexal-calc.1 does not describe $option"
done

# The programs run from the unpacked root, with their data from
# usr/share/vexal and the user's files in temporary XDG folders.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME/vexal"
# No test reaches a host outside this one; numbers without grouping.
printf '[misc]\ncheckUpdates=0\nupdatesBaseUrl=http://127.0.0.1:9/\n[viewing]\nthousandsSep=\n' \
  >"$XDG_CONFIG_HOME/vexal/vexal.ini"
doc="$work/budget.vxlx"
printf 'rent = 800\nrent * 12\n' >"$doc"

[ "$("$calc" --version | head -1)" = "vexal-calc $version" ] || fail "vexal-calc --version"
out=$("$calc" --offline "$doc") || fail "vexal-calc on a document"
grep -q '= 9600.00' <<<"$out" || fail "vexal-calc gave: $out"
"$calc" --offline "$doc" --export "$work/budget.xlsx" || fail "vexal-calc --export"
# openpyxl is the Debian package of the system's Python.
/usr/bin/python3 - "$work/budget.xlsx" <<'PY' || fail "the exported workbook"
import sys, openpyxl
cells = [row for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True)]
assert any(9600 in row for row in cells), cells
PY
"$calc" --offline "$doc" --print "$work/budget.pdf" || fail "vexal-calc --print"
pdftotext "$work/budget.pdf" - | grep -q '9600.00' || fail "the printed PDF lacks the result"

# The window opens the document; once its SIGTERM handler is in place (the
# window exists), SIGTERM closes it as the user would: the document is the
# last state and the settings name it.
"$usr/bin/vexal" "$doc" >"$work/window.log" 2>&1 &
window=$!
# Running, and not yet a zombie waiting to be reaped.
running() { ! grep -qs '^State:[[:space:]]*Z' "/proc/$window/status" && [ -e "/proc/$window" ]; }
# The program's SIGTERM handler is in place: the process is the window's
# (not the shell that starts it, which may catch the signal itself) and
# catches SIGTERM.
caught() {
  local mask
  [ "$(readlink "/proc/$window/exe")" = "$usr/bin/vexal" ] &&
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$window/status") && (((0x$mask >> 14) & 1))
}
waited=0
until caught 2>/dev/null; do
  running || { cat "$work/window.log"; fail "the window ended at its start"; }
  ((waited++ < 300)) || { kill -KILL "$window"; fail "the window did not start in 30 s"; }
  sleep 0.1
done
kill -TERM "$window"
waited=0
while running && ((waited++ < 300)); do sleep 0.1; done
kill -KILL "$window" 2>/dev/null
wait "$window"
rc=$?
[ $rc -eq 0 ] || { cat "$work/window.log"; fail "the window ended with $rc on SIGTERM"; }
grep -qF 'rent * 12' "$XDG_DATA_HOME/vexal/docs/__last.vxlx" ||
  fail "the last state does not hold the document"
grep -q '^lastFileName=.*budget\.vxlx$' "$XDG_CONFIG_HOME/vexal/vexal.ini" ||
  fail "the settings do not name the document"

# The bash completion, asked as bash asks it after Tab, in a folder of
# documents and export targets; it offers every option of the help.
mkdir -p "$work/files/sub" && touch "$work/files/"{a.xlsx,b.vxlx,c.png,d.pdf}
(cd "$work/files" && bash --norc --noprofile "$here/completion_check.bash" \
  "$usr/share/bash-completion/completions/vexal-calc" $options) || fail "the bash completion"
# The zsh completion, asked the same way in an interactive zsh.
mkdir -p "$work/zfiles" && touch "$work/zfiles/"{a.xlsx,b.vxlx,c.png}
(cd "$work/zfiles" && zsh -f "$here/zsh_completion_check.zsh" "$usr/share/zsh/vendor-completions") ||
  fail "the zsh completion"
echo "package checked: $(basename "$deb")"
