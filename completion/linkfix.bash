# Bash completion for linkfix, linkcsv, linkjob and zebsim.
# Installed once per program name; each copy registers all four.

# Serial devices of this machine: the stable USB names first, then the
# kernel names; never the kernel's console (a virtual machine's ttyS0, say),
# which the programs use only when it is typed. _hp71link_devroot lets the
# tests point it at a fake root with its own /dev, /sys and /proc.
_hp71link_devices() {
  local root="${_hp71link_devroot:-}" path consoles=" "
  local dev="$root/dev" name
  if [ -r "$root/sys/class/tty/console/active" ]; then
    for name in $(<"$root/sys/class/tty/console/active"); do consoles+="$name "; done
  fi
  if [ -r "$root/proc/consoles" ]; then
    while read -r name _; do consoles+="$name "; done <"$root/proc/consoles"
  fi
  for path in "$dev"/serial/by-id/* "$dev"/ttyUSB* "$dev"/ttyACM* \
    "$dev"/ttyAMA* "$dev"/rfcomm* "$dev"/ttyS*; do
    [ -e "$path" ] || continue
    [[ "$consoles" == *" ${path##*/} "* ]] && continue
    printf '%s\n' "$path"
  done
}

# Sets COMPREPLY to the words of $1 (one a line) that start with $2.
_hp71link_reply() {
  local IFS=$'\n'
  COMPREPLY=($(compgen -W "$1" -- "$2"))
}

_hp71link_files() {
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$1"))
  compopt -o filenames 2>/dev/null
}

_hp71link_pc() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
  case "$prev" in
    --com1 | --com2)
      _hp71link_reply "$(_hp71link_devices)" "$cur"
      return
      ;;
    --printer)
      # "|lp" and "|lpr" are the usual commands; anything else is a file.
      if [[ "$cur" == \|* ]]; then
        _hp71link_reply $'|lp\n|lpr' "$cur"
      else
        _hp71link_files "$cur"
      fi
      return
      ;;
    --trace)
      _hp71link_files "$cur"
      return
      ;;
  esac
  if [[ "$cur" == -* ]]; then
    _hp71link_reply $'--com1\n--com2\n--printer\n--trace\n--verify\n--no-progress\n--list-ports\n--help\n--version\n-h\n-V\n--' "$cur"
  else
    _hp71link_reply "$(_hp71link_devices)" "$cur"
  fi
}

_hp71link_zebsim() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
  case "$prev" in
    --store)
      local IFS=$'\n'
      COMPREPLY=($(compgen -d -- "$cur"))
      compopt -o filenames 2>/dev/null
      return
      ;;
    --link | --log | --trace)
      _hp71link_files "$cur"
      return
      ;;
    --baud)
      _hp71link_reply $'1200\n2400\n4800\n9600' "$cur"
      return
      ;;
    --free-memory | --name-error | --silent-after | --cut-line | --no-line-end | \
      --garbage-line | --quiet-ms | --empty-line-ms | --flip-to-hp71 | --flip-to-pc | \
      --flip-seed | --stop-reading-after | --stop-reading-ms)
      COMPREPLY=()
      return
      ;;
  esac
  _hp71link_reply $'--store\n--read-only\n--link\n--log\n--trace\n--baud\n--free-memory\n--name-error\n--silent\n--silent-after\n--cut-line\n--no-line-end\n--garbage-line\n--stop-reading-after\n--stop-reading-ms\n--quiet-ms\n--empty-line-ms\n--flip-to-hp71\n--flip-to-pc\n--flip-seed\n--numbers\n-h\n--help\n-V\n--version' "$cur"
}

_hp71link_job() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
  case "$prev" in
    --to)
      _hp71link_reply $'fixed\ncsv\ndxf\nlandxml' "$cur"
      return
      ;;
    --layout)
      _hp71link_reply $'PNEZD\nPENZD\nPNEZ\nPENZ' "$cur"
      return
      ;;
    --units)
      _hp71link_reply $'metre\nfoot' "$cur"
      return
      ;;
    --labels)
      _hp71link_reply $'number\ndescription\nboth' "$cur"
      return
      ;;
    --width)
      COMPREPLY=()
      return
      ;;
  esac
  if [[ "$cur" == -* ]]; then
    _hp71link_reply $'--to\n--width\n--layout\n--tab\n--space\n--header\n--units\n--labels\n--force\n-h\n--help\n-V\n--version\n--' "$cur"
  elif [ "$COMP_CWORD" -eq 1 ]; then
    _hp71link_reply $'info\nconvert\nplot' "$cur"
  else
    _hp71link_files "$cur"
  fi
}

complete -F _hp71link_pc linkfix linkcsv
complete -F _hp71link_job linkjob
complete -F _hp71link_zebsim zebsim
