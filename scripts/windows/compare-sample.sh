#!/usr/bin/env bash
# The sample school through both editions: export, the timetable stand-in and
# import, with the Linux programs and with the Windows ones under Wine, in a plain
# folder and in one whose name, like the documents', holds "Año" and "Ωmega".
# The working tables, the output document and what the programs print must be the
# same byte for byte, apart from the dates (dBase header, the document's fecha, the
# report's date and times) and the spelling of the folder.
#   scripts/windows/compare-sample.sh LINUX_BIN WINDOWS_BIN
set -euo pipefail
linux_bin=$1
windows_bin=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
sample=$root/data/sample
wine=${TT_WINE64:-/usr/lib/wine/wine64}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A Linux path as Wine's Z: drive shows it.
windows_path() {
  local path=$1
  printf 'Z:%s' "${path//\//\\}"
}

# run EDITION FOLDER SENECA PLANIFICACION
run() {
  local edition=$1 folder=$2 seneca=$3 planificacion=$4
  mkdir -p "$folder/documentos"
  cp "$sample/seneca.xml" "$folder/documentos/$seneca"
  cp "$sample/planificacion.xml" "$folder/documentos/$planificacion"
  local marcos
  marcos=$(cat "$sample/marcos.txt")
  if [ "$edition" = linux ]; then
    "$linux_bin/transtesmora" exportar --ktemp "$folder" --seneca "$folder/documentos/$seneca" \
      --planificacion "$folder/documentos/$planificacion" --niveles "$sample/niveles.txt" \
      --marcos "$marcos" >"$folder.export" 2>&1
    "$linux_bin/tempolix-simulado" --ktemp "$folder" >"$folder.standin" 2>&1
    "$linux_bin/transtesmora" importar --ktemp "$folder" --seneca "$folder/documentos/$seneca" \
      >"$folder.import" 2>&1
  else
    local f
    f=$(windows_path "$folder")
    "$wine" "$windows_bin/transtesmora.exe" exportar --ktemp "$f" \
      --seneca "$f\\documentos\\$seneca" --planificacion "$f\\documentos\\$planificacion" \
      --niveles "$(windows_path "$sample/niveles.txt")" --marcos "$marcos" >"$folder.export" 2>&1
    "$wine" "$windows_bin/tempolix-simulado.exe" --ktemp "$f" >"$folder.standin" 2>&1
    "$wine" "$windows_bin/transtesmora.exe" importar --ktemp "$f" \
      --seneca "$f\\documentos\\$seneca" >"$folder.import" 2>&1
  fi
}

# What a program printed, with the folder written the same way for both editions.
printed() {
  local file=$1 folder=$2
  sed -e "s|$(windows_path "$folder" | sed 's/\\/\\\\/g')|CARPETA|g" -e "s|$folder|CARPETA|g" \
    -e 's|\\|/|g' -e 's|[0-9][0-9]/[0-9][0-9]/[0-9]\{4\} [0-9][0-9]:[0-9][0-9]:[0-9][0-9]|FECHA|g' \
    "$file"
}

status=0
compare() {
  local a=$1 b=$2
  local name
  while IFS= read -r name; do
    case "$name" in
      *.DBF | *.dbf)
        # Byte 0, then everything after the date of bytes 1-3.
        if ! cmp -s <(head -c 1 "$a/$name") <(head -c 1 "$b/$name") ||
          ! cmp -s <(tail -c +5 "$a/$name") <(tail -c +5 "$b/$name"); then
          echo "DISTINTO: $name" >&2
          status=1
        fi
        ;;
      *.txt)
        # The run's report: the same but for its dates and the way to write the folder.
        if ! diff <(printed "$a/$name" "$a") <(printed "$b/$name" "$b") >&2; then
          echo "DISTINTO: $name" >&2
          status=1
        fi
        ;;
      *.xml)
        if ! cmp -s <(sed 's/<fecha>[^<]*<\/fecha>//; s/fecha="[^"]*"//' "$a/$name") \
          <(sed 's/<fecha>[^<]*<\/fecha>//; s/fecha="[^"]*"//' "$b/$name"); then
          echo "DISTINTO: $name" >&2
          status=1
        fi
        ;;
    esac
  done < <(cd "$a" && find . -type f | sort)
  if ! diff <(cd "$a" && find . | sort) <(cd "$b" && find . | sort) >&2; then
    echo "DISTINTO: los archivos de la carpeta" >&2
    status=1
  fi
  local log
  for log in export standin import; do
    if ! diff <(printed "$a.$log" "$a") <(printed "$b.$log" "$b") >&2; then
      echo "DISTINTO: lo que escribe la orden ($log)" >&2
      status=1
    fi
  done
}

export WINEDEBUG=-all
for pair in "muestra|seneca.xml|planificacion.xml" "Año Ωmega|Séneca Ωmega.xml|Planificación Año.xml"; do
  IFS='|' read -r folder seneca planificacion <<<"$pair"
  run linux "$work/linux/$folder" "$seneca" "$planificacion"
  run windows "$work/windows/$folder" "$seneca" "$planificacion"
  compare "$work/linux/$folder" "$work/windows/$folder"
  ls "$work/linux/$folder/documentos" | grep -q "^ResultadoTesmora" ||
    { echo "FALTA el documento de salida en $folder" >&2; status=1; }
  [ $status = 0 ] && echo "Muestra en \"$folder\": las dos ediciones dan los mismos archivos."
done
exit $status
