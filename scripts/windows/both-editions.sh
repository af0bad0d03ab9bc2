#!/usr/bin/env bash
# The two editions on one working folder, as on a Linux machine where the
# timetabler runs under Wine in the folder the Linux edition uses by default:
#  - a run of either edition that holds the folder keeps a run of the other one
#    out, in both orders, ten tries each; the refused run writes nothing and
#    leaves the holder's staging folder alone;
#  - a Wine program that holds a table open, sharing reading only, keeps the
#    Linux edition's exportar and restaurar out: exit 1, the folder as it was
#    (but for the report, which says why), the message naming table and program.
#   scripts/windows/both-editions.sh LINUX_BIN WINDOWS_BIN
set -euo pipefail
linux_bin=$1
windows_bin=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
sample=$root/data/sample
wine=${TT_WINE64:-/usr/lib/wine/wine64}
tries=10
work=$(mktemp -d)
holder_pid=
cleanup() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export WINEDEBUG=-all

fail() {
  echo "FALLO: $*" >&2
  exit 1
}

# A Linux path as Wine's Z: drive shows it.
windows_path() {
  local path=$1
  printf 'Z:%s' "${path//\//\\}"
}

marcos=$(cat "$sample/marcos.txt")

# export EDITION FOLDER: the sample school's export, its output on stdout.
export_sample() {
  local edition=$1 folder=$2
  if [ "$edition" = linux ]; then
    "$linux_bin/transtesmora" exportar --ktemp "$folder" --seneca "$sample/seneca.xml" \
      --planificacion "$sample/planificacion.xml" --niveles "$sample/niveles.txt" \
      --marcos "$marcos" 2>&1
  else
    "$wine" "$windows_bin/transtesmora.exe" exportar --ktemp "$(windows_path "$folder")" \
      --seneca "$(windows_path "$sample/seneca.xml")" \
      --planificacion "$(windows_path "$sample/planificacion.xml")" \
      --niveles "$(windows_path "$sample/niveles.txt")" --marcos "$marcos" 2>&1
  fi
}

# Every file below FOLDER with a digest of its bytes, but for the staging folders
# of runs and any names given after it.
snapshot() {
  local folder=$1
  shift
  (cd "$folder" && find . -type f ! -path './.transtesmora-*' | sort | while IFS= read -r f; do
    local skip=
    for name in "$@"; do [ "$f" = "./$name" ] && skip=1; done
    [ -n "$skip" ] || printf '%s %s\n' "$f" "$(md5sum <"$f" | cut -d' ' -f1)"
  done)
}

# wait_for WORD FILE: until FILE says WORD, or the program writing it has ended.
wait_for() {
  local word=$1 file=$2 i
  for i in $(seq 1 900); do
    grep -q "$word" "$file" 2>/dev/null && return 0
    kill -0 "$holder_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$file" >&2 || true
  return 1
}

# hold EDITION FOLDER: a run of that edition claims the folder and keeps it.
hold() {
  local edition=$1 folder=$2
  signal=$work/soltar
  rm -f "$signal"
  : >"$work/holder.out"  # nothing of an earlier holder may pass for this one's word
  if [ "$edition" = linux ]; then
    "$linux_bin/tt_folder_claimer" "$folder" "$signal" >"$work/holder.out" 2>&1 &
  else
    "$wine" "$windows_bin/tt_folder_claimer.exe" "$(windows_path "$folder")" \
      "$(windows_path "$signal")" >"$work/holder.out" 2>&1 &
  fi
  holder_pid=$!
  wait_for reservada "$work/holder.out" || fail "la edición de $edition no reserva $folder"
}

release() {
  touch "$signal"
  wait "$holder_pid" || fail "el programa que reservaba la carpeta terminó mal"
  holder_pid=
}

for order in "linux windows" "windows linux"; do
  read -r first second <<<"$order"
  folder=$work/$first-$second
  mkdir -p "$folder"
  export_sample linux "$folder" >/dev/null || fail "exportación previa en $folder"
  before=$(snapshot "$folder")
  for try in $(seq 1 $tries); do
    hold "$first" "$folder"
    staging=$(find "$folder" -maxdepth 1 -name '.transtesmora-*' -type d)
    [ -n "$staging" ] || fail "la reserva de $first no tiene carpeta provisional"
    status=0
    output=$(export_sample "$second" "$folder") || status=$?
    [ "$status" = 1 ] ||
      fail "intento $try: $second exporta (estado $status) mientras $first tiene la carpeta: $output"
    grep -q "está en uso por otra exportación o importación" <<<"$output" ||
      fail "intento $try: $second no dice que la carpeta está en uso: $output"
    [ -d "$staging" ] || fail "intento $try: $second ha borrado la carpeta provisional de $first"
    [ "$(snapshot "$folder")" = "$before" ] || fail "intento $try: $second ha cambiado la carpeta"
    release
  done
  output=$(export_sample "$second" "$folder") ||
    fail "$second no exporta cuando $first ha soltado la carpeta: $output"
  echo "Carpeta reservada por la edición de $first: la de $second se detiene ($tries intentos)."
done

# The timetabler under Wine holds PROFT open while the Linux edition runs.
folder=$work/sostenida
mkdir -p "$folder"
for i in 1 2; do export_sample linux "$folder" >/dev/null || fail "exportación previa $i"; done
before=$(snapshot "$folder" transtesmora-informe.txt)
signal=$work/soltar
rm -f "$signal"
: >"$work/holder.out"
"$wine" "$windows_bin/tt_wine_table_holder.exe" "$(windows_path "$folder/PROFT.DBF")" \
  "$(windows_path "$signal")" >"$work/holder.out" 2>&1 &
holder_pid=$!
wait_for abierta "$work/holder.out" || fail "el programa de Wine no abre PROFT"
message="La tabla PROFT está en uso por otro programa (tt_wine_table_holder.exe)"
for command in exportar restaurar; do
  status=0
  if [ $command = exportar ]; then
    output=$(export_sample linux "$folder") || status=$?
  else
    output=$("$linux_bin/transtesmora" restaurar --ktemp "$folder" 2>&1) || status=$?
  fi
  [ "$status" = 1 ] || fail "$command con PROFT abierta en Wine: estado $status: $output"
  grep -qF "$message" <<<"$output" || fail "$command no dice «$message»: $output"
  [ "$(snapshot "$folder" transtesmora-informe.txt)" = "$before" ] ||
    fail "$command ha cambiado la carpeta con PROFT abierta en Wine"
done
release
output=$(export_sample linux "$folder") || fail "exportación después de soltar PROFT: $output"
echo "Tabla abierta por un programa de Wine: exportar y restaurar de Linux se detienen."
