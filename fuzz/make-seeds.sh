#!/usr/bin/env bash
# Regenerates the seed corpora in fuzz/corpus/ from the sample school: its two
# documents (the planning one cut to its first teachers, to keep seeds small), the
# working tables its export leaves, and a SOLUC the timetable stand-in makes.
#   fuzz/make-seeds.sh [build folder with transtesmora and tempolix-simulado]
# (default build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build-fuzz}/bin
sample=data/sample
corpus=fuzz/corpus
teachers=8  # teachers kept from the planning document
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The planning document with its first $teachers teachers only.
awk -v keep="$teachers" '
  /^    <grupo_datos seq="PROFESOR_/ { n++ }
  /^  <\/BLOQUE_DATOS>/ { n = 0 }
  n <= keep { print }
' "$sample/planificacion.xml" >"$work/planificacion.xml"
cp "$sample/seneca.xml" "$work/seneca.xml"
mkdir "$work/KTEMP"

"$bin/transtesmora" exportar --ktemp "$work/KTEMP" --seneca "$work/seneca.xml" \
  --planificacion "$work/planificacion.xml" --senematerias "$bin/SENEMATERIAS.DBF" \
  --niveles "$sample/niveles.txt" --marcos "$(tr -d ' \r\n' <"$sample/marcos.txt")" >/dev/null
"$bin/tempolix-simulado" --ktemp "$work/KTEMP" --sin-colocar-cada 11 >/dev/null

# Two small planning documents with what a reader of the text content must get
# right: CDATA, comments and instructions in values, references, whitespace beside
# inner elements, nested records, namespaces, and (second) a DOCTYPE with entities.
cat >"$work/rarezas.xml" <<'XML'
<?xml version="1.0" encoding="ISO-8859-1"?>
<SERVICIO><BLOQUE_DATOS>
 <grupo_datos seq="PROFESOR_1"><dato> 9001 </dato><dato/><dato>x</dato><dato>a@b.es</dato>
  <grupo_datos><dato>0</dato><dato> <![CDATA[M<1]]> </dato><dato>O&#x31;</dato><dato/>
   <dato>&#32;U<!--c--> <b/>&#10;</dato><dato><?pi x?>5</dato><dato/><dato>2&amp;2</dato>
   <grupo_datos><dato>anidado</dato></grupo_datos><p:dato xmlns:p="u">p</p:dato>
   <dato/><dato/><dato>R</dato><dato/><dato>1</dato></grupo_datos>
 </grupo_datos>
 <grupo_datos seq="PROFESOR_&#50;"><dato>9002</dato></grupo_datos>
</BLOQUE_DATOS></SERVICIO>
XML
cat >"$work/entidades.xml" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE SERVICIO [<!ENTITY m " M1 "><!ENTITY g "<b>G</b> ">]>
<SERVICIO><BLOQUE_DATOS><grupo_datos seq="PROFESOR_1"><dato>9001</dato>
<grupo_datos><dato>0</dato><dato>&m;</dato><dato>&g;</dato></grupo_datos>
</grupo_datos></BLOQUE_DATOS></SERVICIO>
XML

rm -rf "$corpus"
mkdir -p "$corpus"/{dbf_reader,document,import,export}
cp "$work/seneca.xml" "$work/planificacion.xml" "$work/rarezas.xml" "$work/entidades.xml" \
  "$corpus/document/"
for seed in rarezas entidades; do
  { printf 1; cat "$work/$seed.xml"; } >"$corpus/export/$seed.xml"
done
# The export's first byte chooses the fuzzed document: '0' Séneca, '1' planning.
{ printf 0; cat "$work/seneca.xml"; } >"$corpus/export/seneca.xml"
{ printf 1; cat "$work/planificacion.xml"; } >"$corpus/export/planificacion.xml"
cp "$work/KTEMP/SOLUC.DBF" "$corpus/import/"
for table in SOLUC DIASHORAST GRUPOST ASIGT CURSOST AULAT PROFT; do
  [ -f "$work/KTEMP/$table.DBF" ] && cp "$work/KTEMP/$table.DBF" "$corpus/dbf_reader/"
done
find "$corpus" -type f -size +100k -printf 'Aviso: semilla de más de 100 KB: %p\n' >&2
ls -l "$corpus"/*
