# zsh_completion_check.zsh FOLDER: types each case below after "vexal-calc "
# into an interactive zsh whose completion functions include FOLDER's,
# presses Tab and compares the command line after it with the case's, in
# the current folder.
zmodload zsh/zpty
folder=$1
lines=$(mktemp)
zpty shell zsh -f -i
zpty -w shell "PS1=''; fpath=($folder \$fpath); autoload -Uz compinit; compinit -u -D"
# Ctrl+X writes down the command line and empties it.
zpty -w shell "record() { print -r -- \"\$BUFFER\" >>$lines; BUFFER=''; }; zle -N record; bindkey '^X' record"

integer count=0 failed=0
while IFS='|' read -r words want; do
  zpty -w -n shell "vexal-calc $words"$'\t\x18'
  (( count++ ))
  for i in {1..50}; do
    (( $(wc -l <$lines) >= count )) && break
    sleep 0.1
  done
  got=$(sed -n "${count}p" $lines)
  if [[ $got != "vexal-calc $want" ]]; then
    print -r -- "zsh: vexal-calc $words<Tab> gave '$got', wanted 'vexal-calc $want'" >&2
    failed=1
  fi
done <<'CASES'
--for|--format=
--format=j|--format=json 
--set misc.useU|--set misc.useUnits=
--set charts.valueL|--set charts.valueLables=
--strict --upd|--strict --update-rates 
-e 1 --du|-e 1 --du
--dump |--dump b.vxlx 
--export |--export a.xlsx 
--print |--print 
CASES
zpty -d shell
rm -f $lines
exit $failed
