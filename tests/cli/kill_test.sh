#!/usr/bin/env bash
# A run killed at any moment (SIGKILL: no handler, no clean-up) leaves the working
# folder with exactly the tables it had before, or exactly the new ones, and the
# next runs succeed; the same for the import's output document.
#
#   kill_test.sh TRANSTESMORA SCHOOLGEN STANDIN SAMPLE_DIR
#
# The kill moments are fractions of how long a whole run lasts on this machine, so
# the test means the same on a fast build and on a sanitizer build. The school is
# large enough that the few milliseconds in which an export moves its tables into
# place stay a small part of the run. A kill inside them leaves the folder for the
# next run to put back: when the folder holds neither set, a dry run (comprobar),
# which changes no table of its own, must leave it with one of the two.
set -euo pipefail
tool=$1 schoolgen=$2 standin=$3 sample=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fractions=(0.05 0.15 0.3 0.45 0.6 0.75 0.9)

fail() { echo "FALLO: $*" >&2; exit 1; }

# The tables of a folder, each with a digest of its bytes after the header date.
# CURSOST2 holds the codings confirmed in the course dialog, which are kept even
# when the run does not complete; it is not part of the set a run replaces.
tables() {
  local f
  for f in "$1"/*.DBF; do
    [ -e "$f" ] || continue
    case "$(basename "$f")" in CURSOST2.DBF) continue ;; esac
    printf '%s %s\n' "$(basename "$f")" "$(tail -c +5 "$f" | md5sum | cut -d' ' -f1)"
  done
}

big_school=(--seneca "$work/big/seneca.xml" --planificacion "$work/big/planificacion.xml"
  --niveles "$work/big/niveles.txt" --marcos 8101)

# The generated school's export into FOLDER; exec, so that a background call's
# process id is the tool's own and the kill reaches it.
export_big() { exec "$tool" exportar --ktemp "$1" "${big_school[@]}" >/dev/null 2>&1; }

# check_big FOLDER: claims the folder, repairs it, replaces nothing.
check_big() { "$tool" comprobar --ktemp "$1" "${big_school[@]}" >/dev/null 2>&1; }

export_sample() {  # export_sample FOLDER
  "$tool" exportar --ktemp "$1" --seneca "$sample/seneca.xml" \
    --planificacion "$sample/planificacion.xml" --niveles "$sample/niveles.txt" \
    --marcos "$(cat "$sample/marcos.txt")" >/dev/null 2>&1
}

seconds() { date +%s.%N; }
# calc EXPRESSION: floating-point arithmetic without bc.
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }

"$schoolgen" --escala 20 --salida "$work/big" >/dev/null

# The two sets: the sample school's (before) and the generated school's (after).
mkdir "$work/old" "$work/new"
export_sample "$work/old" || fail "exportación del centro de ejemplo"
cp -r "$work/old" "$work/new-from-old"
start=$(seconds)
(export_big "$work/new-from-old") || fail "exportación completa del centro grande"
export_seconds=$(calc "$(seconds) - $start")
old_set=$(tables "$work/old")
new_set=$(tables "$work/new-from-old")
[ "$old_set" != "$new_set" ] || fail "los dos conjuntos de tablas son iguales"

for fraction in "${fractions[@]}"; do
  folder="$work/export-$fraction"
  cp -r "$work/old" "$folder"
  export_big "$folder" &
  pid=$!
  sleep "$(calc "$export_seconds * $fraction")"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  now=$(tables "$folder")
  if [ "$now" != "$old_set" ] && [ "$now" != "$new_set" ]; then
    check_big "$folder" || fail "comprobación después de matar una exportación al $fraction"
    now=$(tables "$folder")
  fi
  if [ "$now" != "$old_set" ] && [ "$now" != "$new_set" ]; then
    diff <(echo "$old_set") <(echo "$now") >&2 || true
    fail "exportación matada al $fraction: la carpeta mezcla tablas"
  fi
  (export_big "$folder") || fail "exportación después de matar una al $fraction"
  [ "$(tables "$folder")" = "$new_set" ] || fail "la exportación siguiente no dejó las tablas nuevas"
  [ -z "$(find "$folder" -maxdepth 1 -name '.transtesmora-*')" ] ||
    fail "queda la carpeta provisional de la exportación matada al $fraction"
  "$standin" --ktemp "$folder" >/dev/null || fail "horario después de matar una exportación"
  "$tool" importar --ktemp "$folder" --seneca "$work/big/seneca.xml" >/dev/null 2>&1 ||
    fail "importación después de matar una exportación al $fraction"
done

# The import: the output document is the earlier one or a whole new one.
output="$work/big/ResultadoTesmoraseneca.xml"
without_date() { sed 's/fecha="[^"]*"//' "$1" | md5sum | cut -d' ' -f1; }
folder="$work/export-0.9"
printf '<?xml version="1.0"?><anterior/>\n' >"$output"
old_output=$(md5sum <"$output" | cut -d' ' -f1)
cp "$output" "$work/old-output.xml"
start=$(seconds)
"$tool" importar --ktemp "$folder" --seneca "$work/big/seneca.xml" >/dev/null 2>&1 ||
  fail "importación completa"
import_seconds=$(calc "$(seconds) - $start")
new_output=$(without_date "$output")
for fraction in "${fractions[@]}"; do
  cp "$work/old-output.xml" "$output"
  exec_import() { exec "$tool" importar --ktemp "$folder" --seneca "$work/big/seneca.xml"; }
  exec_import >/dev/null 2>&1 &
  pid=$!
  sleep "$(calc "$import_seconds * $fraction")"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ "$(md5sum <"$output" | cut -d' ' -f1)" != "$old_output" ] &&
    [ "$(without_date "$output")" != "$new_output" ]; then
    fail "importación matada al $fraction: el documento de salida está a medias"
  fi
  "$tool" importar --ktemp "$folder" --seneca "$work/big/seneca.xml" >/dev/null 2>&1 ||
    fail "importación después de matar una al $fraction"
  [ "$(without_date "$output")" = "$new_output" ] || fail "la importación siguiente difiere"
done
leftovers=$(find "$work/big" -name '*.tmp' | wc -l)
[ "$leftovers" = 0 ] || fail "quedan $leftovers ficheros provisionales junto al documento"
echo "Exportación: ${export_seconds}s; importación: ${import_seconds}s; ${#fractions[@]} muertes de cada una: bien."
