# completion_check.bash COMPLETION OPTION...: loads bash-completion and the
# given completion of vexal-calc and asks it, as bash does after Tab, for
# each "words|candidates" case below, in the current folder; "-" as the
# first word must offer every OPTION.
source /usr/share/bash-completion/bash_completion
source "$1"
shift

complete_words() {
  COMP_WORDS=(vexal-calc "$@")
  COMP_CWORD=$#
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  # compopt complains outside a real completion; the candidates count.
  _vexal_calc vexal-calc "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

status=0
while IFS='|' read -r words want; do
  got=$(eval "complete_words $words")
  if [ "$got" != "$want" ]; then
    echo "vexal-calc $words<Tab> gave '$got', wanted '$want'" >&2
    status=1
  fi
done <<'CASES'
--for|--format
--format ''|csv json text
--format=j|json
--set misc.useU|misc.useUnits=
--set charts.|charts.curves= charts.valueLables=
--set=viewing.dec|viewing.decimalSep=
--strict --upd|--update-rates
--du|--dump
-e 1 --du|
''|b.vxlx sub
--export ''|a.xlsx d.pdf sub
--print ''|d.pdf sub
--data ''|sub
-e 1 --sheet ''|
CASES
offered=" $(complete_words -) "
for option in "$@"; do
  if [[ $offered != *" $option "* ]]; then
    echo "vexal-calc -<Tab> does not offer $option" >&2
    status=1
  fi
done
exit $status
