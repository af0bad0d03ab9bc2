#!/usr/bin/env bash
# The timetables page of the sample school in a real browser: headless Chromium
# prints it to PDF, and the PDF must hold one page per teacher and per group, each
# starting with its name, and a known teacher's known lesson in the right cell.
#
#   page_print_test.sh TRANSTESMORA STANDIN SAMPLE_DIR
#
# Chromium and poppler-utils come from scripts/install-deps.sh. On this closed
# network Chromium must be kept from reaching out, or its connections are refused
# at length: hence the flags against background networking.
set -euo pipefail
tool=$1 standin=$2 sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALLO: $*" >&2; exit 1; }
for program in chromium pdfinfo pdftotext xmllint perl; do
  command -v "$program" >/dev/null || fail "falta $program: bash scripts/install-deps.sh lo instala"
done

mkdir -p "$work/ktemp" "$work/seneca"
cp "$sample/seneca.xml" "$sample/planificacion.xml" "$work/seneca/"
"$tool" exportar --ktemp "$work/ktemp" --seneca "$work/seneca/seneca.xml" \
  --planificacion "$work/seneca/planificacion.xml" --niveles "$sample/niveles.txt" \
  --marcos "$(cat "$sample/marcos.txt")" >"$work/exportar.txt" 2>&1 || fail "exportar"
"$standin" --ktemp "$work/ktemp" >/dev/null || fail "simulador"
"$tool" importar --ktemp "$work/ktemp" --seneca "$work/seneca/seneca.xml" \
  >"$work/importar.txt" 2>&1 || fail "importar: $(cat "$work/importar.txt")"
page="$work/seneca/ResultadoTesmoraseneca.html"
document="$work/seneca/ResultadoTesmoraseneca.xml"
grep -q "^Página de horarios: $page\$" "$work/importar.txt" || fail "la herramienta no dice dónde está la página"

mkdir "$work/perfil"
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/perfil" --print-to-pdf="$work/horarios.pdf" --no-pdf-header-footer \
  "file://$page" >"$work/chromium.txt" 2>&1 || fail "chromium: $(tail -5 "$work/chromium.txt")"
[ -s "$work/horarios.pdf" ] || fail "chromium no ha escrito el PDF"
pages=$(pdfinfo "$work/horarios.pdf" | sed -n 's/^Pages: *//p')
pdfinfo "$work/horarios.pdf" | grep -q "^Page size: *841.* x 59[45].* (A4)" ||
  fail "el PDF no es A4 apaisado: $(pdfinfo "$work/horarios.pdf" | grep 'Page size')"

# The headings of the teachers' and groups' pages, in order, as the page has them.
perl -CSD -ne 'print "$1\n" if /<section class="pagina" id="[pg]\d+">/ && ($_ = <>) =~ /^<h2>(.*?) <span/' \
  "$page" >"$work/titulos.txt"
sections=$(wc -l <"$work/titulos.txt")
[ "$sections" -eq 65 ] || fail "la página tiene $sections profesores y grupos, no 45 + 20"
first=$(head -1 "$work/titulos.txt")
front=0
for ((p = 1; p <= pages; p++)); do
  # A teacher's page begins with the name and "ANS · empleado 50041"; the index,
  # which may begin a page too, lists names without that.
  line=$(pdftotext -f "$p" -l "$p" "$work/horarios.pdf" - | head -1)
  if [[ "$line" == "$first "* && "$line" == *" · empleado "* ]]; then
    front=$((p - 1))
    break
  fi
done
[ "$front" -gt 0 ] || fail "no aparece la página de $first"
[ "$pages" -eq $((front + sections)) ] ||
  fail "$pages páginas: se esperaban $front de portada y una por cada uno de los $sections"
k=0
while IFS= read -r title; do
  k=$((k + 1))
  head=$(pdftotext -f $((front + k)) -l $((front + k)) "$work/horarios.pdf" - | head -1)
  [[ "$head" == "$title "* ]] || fail "la página $((front + k)) empieza con «$head», no con «$title»"
done <"$work/titulos.txt"

# A known lesson: the first regular session of employee 50041 in the document,
# named as the Séneca document names its subject, must stand in its day's column
# on the line of its slot.
activity='//grupo_datos[starts-with(@seq,"HORARIO_REGULAR_PROFESOR_")][dato[@nombre_dato="X_EMPLEADO"]="50041"]/grupo_datos[1]'
value() { xmllint --xpath "string($activity/dato[@nombre_dato=\"$1\"])" "$document"; }
day=$(value N_DIASEMANA) start=$(value N_HORINI) end=$(value N_HORFIN) subject=$(value X_MATERIAOMG)
name=$(xmllint --xpath "string(//grupo_datos[@seq=\"MATERIAS\"]/grupo_datos[dato[@nombre_dato=\"X_MATERIAOMG\"]=\"$subject\"]/dato[@nombre_dato=\"D_MATERIAC\"])" \
  "$work/seneca/seneca.xml")
[ -n "$day" ] && [ -n "$name" ] || fail "el empleado 50041 no tiene sesiones con materia"
slot=$(printf '%02d:%02d-%02d:%02d' $((start / 60)) $((start % 60)) $((end / 60)) $((end % 60)))
teacher_page=$(($(grep -n "^Alejandro Núñez Soler\$" "$work/titulos.txt" | cut -d: -f1) + front))
# Where each word stands on the teacher's page. The day columns are of equal
# width and their titles centred, so the middles between titles bound them.
pdftotext -bbox -f "$teacher_page" -l "$teacher_page" "$work/horarios.pdf" "$work/profesor.html"
perl -CSD -Mutf8 -e '
  my ($file, $day, $slot, $name) = @ARGV;
  open my $in, "<:encoding(UTF-8)", $file or die;
  my @words;
  while (<$in>) {
    push @words, {x => $1, y => $2, centre => ($1 + $3) / 2, text => $4}
      if /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">(.*?)<\/word>/;
  }
  my @days = qw(Lunes Martes Miércoles Jueves Viernes);
  my @centre;
  for my $d (@days) {
    my ($w) = grep { $_->{text} eq $d } @words or die "sin la columna $d\n";
    push @centre, $w->{centre};
  }
  my ($label) = grep { $_->{text} eq $slot } @words or die "sin la fila del tramo $slot\n";
  my ($first) = $name =~ /^(\S+)/;
  my $from = $day == 1 ? 0 : ($centre[$day - 2] + $centre[$day - 1]) / 2;
  my $to = $day == 5 ? 1e9 : ($centre[$day - 1] + $centre[$day]) / 2;
  my @row = grep { abs($_->{y} - $label->{y}) < 2 } @words;
  exit 0 if grep { $_->{text} eq $first && $_->{x} >= $from && $_->{x} < $to } @row;
  die "«$name» no está en la columna del día $day de la fila $slot: " .
      join(" ", map { "$_->{text}\@$_->{x}" } @row) . "\n";
' "$work/profesor.html" "$day" "$slot" "$name" || fail "la sesión conocida no está en su celda"
echo "Página de horarios: $pages páginas ($front de portada), una por cada uno de los $sections profesores y grupos; «$name» el día $day a las $slot"
