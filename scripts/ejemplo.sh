#!/usr/bin/env bash
# The main job on the bundled sample school, end to end: export the two documents
# to the working tables, let the timetable stand-in compute SOLUC, and import it
# back into a Séneca document. Works in a fresh temporary working folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bin=build/bin
work=$(mktemp -d /tmp/transtesmora-ejemplo.XXXXXX)
mkdir -p "$work/seneca"
cp data/sample/seneca.xml data/sample/planificacion.xml "$work/seneca/"

echo "== Exportación (Séneca + Planificación -> tablas de Tempolix) en $work"
"$bin/transtesmora" exportar --ktemp "$work" \
  --seneca "$work/seneca/seneca.xml" --planificacion "$work/seneca/planificacion.xml" \
  --niveles data/sample/niveles.txt --marcos "$(cat data/sample/marcos.txt)"

echo "== Horario calculado por el simulador de Tempolix"
"$bin/tempolix-simulado" --ktemp "$work"

echo "== Importación (SOLUC -> documento para Séneca)"
"$bin/transtesmora" importar --ktemp "$work" --seneca "$work/seneca/seneca.xml"

out="$work/seneca/ResultadoTesmoraseneca.xml"
xmllint --noout "$out"
echo "Documento para Séneca: $out ($(head -c 60 "$out" | head -n1))"
echo "Página de horarios (para ver e imprimir): $work/seneca/ResultadoTesmoraseneca.html"
