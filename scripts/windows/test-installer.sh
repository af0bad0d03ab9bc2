#!/usr/bin/env bash
# Tries the installer made by package.sh under Wine, silently: into a fake
# timetabling program's folder (its Tempolix.ini and other files must come out
# byte-identical) and into the default folder, each time followed by the
# uninstaller, which must leave exactly what was there before.
#   scripts/windows/test-installer.sh OUT_DIR VERSION
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "Uso: $0 CARPETA_PAQUETES VERSIÓN" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(cd "$1" && pwd)
version=$2
installer=$out/transtesmora-$version-instalador.exe
zip=$out/transtesmora-$version-windows.zip
for f in "$installer" "$zip"; do
  [ -f "$f" ] || { echo "Falta $f (scripts/windows/package.sh lo hace)" >&2; exit 1; }
done

fail() {
  echo "FALLO: $*" >&2
  exit 1
}
t0=$(date +%s)
step() { echo "== [$(($(date +%s) - t0)) s] $*"; }

# The installer's stub is a 32-bit program: Wine needs its 32-bit half, which
# comes from the i386 architecture. install-deps.sh refreshes the package
# lists whenever something is missing, so the new architecture's lists come
# with it.
step "Wine de 32 bits"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
bash "$root/scripts/install-deps.sh" wine64 wine32:i386

wine64=/usr/lib/wine/wine64
export WINEDEBUG=-all
# Mono and Gecko are never needed here; without them wineboot does not look
# for them either.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${XDG_CACHE_HOME:-$HOME/.cache}/transtesmora-windows/wineprefix-instalador
drive=$WINEPREFIX/drive_c

# A prefix made while only wine64 was installed has an empty syswow64 and
# cannot run 32-bit programs: such a prefix is made again.
if [ ! -f "$drive/windows/syswow64/kernel32.dll" ]; then
  step "Prefijo de Wine nuevo: $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$wine64" wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w
  [ -f "$drive/windows/syswow64/kernel32.dll" ] || fail "el prefijo $WINEPREFIX no tiene la parte de 32 bits"
fi

work=$(mktemp -d)
trap 'rm -rf "$work" "$drive/windows/temp/tt-"*-$$.*' EXIT

# The zip is the reference: the installer must put exactly its files in place.
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
ours=$(cd "$work/zip" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
[ -f "$work/zip/transtesmora.exe" ] || fail "el zip no tiene transtesmora.exe"

uninst_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\transtesmora'
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/TransTesmora"
uninstaller=desinstalar-transtesmora.exe

# Every path and the checksum of every file below a folder.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# What an earlier run that failed half-way may have left.
cleanup_prefix() {
  rm -rf "$drive/Programa de horarios" "$drive/Tempolix" "$menu"
  for view in 32 64; do "$wine64" reg delete "$uninst_key" /f /reg:$view >/dev/null 2>&1 || true; done
}

# Runs a Windows command line as it stands. Wine quotes every argument with a
# space when it builds the command line, and NSIS reads /D= and _?= only
# unquoted (up to the end of the line), so a batch file carries the line; a
# batch file also waits for the programs it starts.
run_line() {
  local bat=$drive/windows/temp/tt-run-$$.bat
  printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$1" >"$bat"
  local rc=0
  "$wine64" cmd /c "C:\\windows\\temp\\tt-run-$$.bat" || rc=$?
  /usr/lib/wine/wineserver -w
  rm -f "$bat"
  return "$rc"
}

# Runs the installer silently; with a Windows folder, into that one.
cp "$installer" "$drive/windows/temp/tt-instalador-$$.exe"
install() {
  local line="C:\\windows\\temp\\tt-instalador-$$.exe /S"
  [ -z "${1:-}" ] || line+=" /D=$1"
  run_line "$line" || fail "el instalador terminó con el código $?"
}

# The uninstaller copies itself to TEMP, starts the copy and returns at once,
# and the copy could not remove the original if it ran in place. So it is
# copied by hand and the copy runs with _?=, which makes it work on the given
# folder and keeps it in the foreground; the copy is removed afterwards.
uninstall() {
  local win=$1 unix=$2
  [ -f "$unix/$uninstaller" ] || fail "no está $uninstaller en $win"
  cp "$unix/$uninstaller" "$drive/windows/temp/tt-desinstalar-$$.exe"
  local rc=0
  run_line "C:\\windows\\temp\\tt-desinstalar-$$.exe /S _?=$win" || rc=$?
  rm -f "$drive/windows/temp/tt-desinstalar-$$.exe"
  [ "$rc" -eq 0 ] || fail "el desinstalador terminó con el código $rc"
}

# The installed files are those of the zip, byte for byte, plus the uninstaller.
check_installed() {
  local win=$1 unix=$2
  while IFS= read -r rel; do
    if [ -d "$work/zip/$rel" ]; then
      [ -d "$unix/$rel" ] || fail "no se instaló la carpeta $rel"
    else
      cmp -s "$work/zip/$rel" "$unix/$rel" || fail "$rel falta o no es igual al del zip"
    fi
  done <<<"$ours"
  [ -f "$unix/$uninstaller" ] || fail "no se instaló $uninstaller"
  [ -f "$menu/TransTesmoraPlanif.lnk" ] || fail "falta el acceso del menú Inicio a TransTesmoraPlanif"
  [ -f "$menu/Desinstalar TransTesmora.lnk" ] || fail "falta el acceso del menú Inicio al desinstalador"
  local location
  location=$("$wine64" reg query "$uninst_key" /v InstallLocation /reg:64 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *InstallLocation *REG_SZ *//p') || true
  [ "$location" = "$win" ] ||
    fail "Agregar o quitar programas no lo registra en $win (InstallLocation: '$location')"
  "$wine64" reg query "$uninst_key" /v DisplayVersion /reg:64 2>/dev/null | grep -q "REG_SZ *$version" ||
    fail "la versión registrada no es $version"
  local said
  said=$("$wine64" "$win\\transtesmora.exe" --version 2>&1 | tr -d '\r') ||
    fail "transtesmora.exe --version falló: $said"
  [ "$said" = "transtesmora $version" ] || fail "transtesmora.exe --version dice '$said'"
  echo "   $win: los archivos del zip, el desinstalador, el menú Inicio, el registro; '$said'"
}

check_uninstalled() {
  [ ! -e "$menu" ] || fail "queda la carpeta del menú Inicio"
  ! "$wine64" reg query "$uninst_key" /reg:64 >/dev/null 2>&1 || fail "queda la entrada de Agregar o quitar programas"
}

cleanup_prefix

# The timetabling program's folder: its result file, its program, a data
# folder and a help folder of its own, which shares its name with ours.
step "Carpeta de un programa de horarios de prueba"
host_win='C:\Programa de horarios'
host=$drive/Programa\ de\ horarios
mkdir -p "$host/datos" "$host/help"
printf '[General]\r\nCentro=IES de prueba\r\nCurso=2024-2025\r\n\r\n[Transformadores]\r\nTransformado=-1\r\n\r\n[Rutas]\r\nTrabajo=C:\\KTEMP\r\n' >"$host/Tempolix.ini"
head -c 70000 /dev/urandom >"$host/TEMPOLIX.EXE"
head -c 3000 /dev/urandom >"$host/datos/HORARIO.DBF"
printf '<html><body>Ayuda del programa de horarios</body></html>\r\n' >"$host/help/horarios.html"
snapshot "$host" >"$work/before"
(cd "$host" && find . -type f -print0 | xargs -0 sha256sum) >"$work/theirs"

step "Instalación silenciosa en $host_win"
install "$host_win"
check_installed "$host_win" "$host"
(cd "$host" && sha256sum --quiet -c "$work/theirs") >&2 ||
  fail "la instalación cambió archivos del programa de horarios (Tempolix.ini u otros)"
echo "   Tempolix.ini, TEMPOLIX.EXE, datos\\HORARIO.DBF y help\\horarios.html siguen iguales"

step "Desinstalación silenciosa de $host_win"
uninstall "$host_win" "$host"
check_uninstalled
[ -f "$host/Tempolix.ini" ] || fail "el desinstalador borró Tempolix.ini"
snapshot "$host" >"$work/after"
diff "$work/before" "$work/after" >&2 ||
  fail "tras desinstalar, la carpeta del programa de horarios no es la de antes"
echo "   solo quedan los archivos del programa de horarios, iguales"

# The default folder, which did not exist: after the uninstaller it is gone.
step "Instalación silenciosa en la carpeta por omisión"
[ ! -e "$drive/Tempolix" ] || fail "C:\\Tempolix ya existía"
install ""
check_installed 'C:\Tempolix' "$drive/Tempolix"

step "Desinstalación silenciosa de C:\\Tempolix"
uninstall 'C:\Tempolix' "$drive/Tempolix"
check_uninstalled
[ ! -e "$drive/Tempolix" ] || fail "queda C:\\Tempolix: $(cd "$drive/Tempolix" && find . -mindepth 1 | head)"
echo "   C:\\Tempolix ya no existe"

cleanup_prefix
step "Instalador y desinstalador correctos"
