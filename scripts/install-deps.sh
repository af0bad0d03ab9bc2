#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Extra package names on the command line are installed the same way.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libxml2-dev libxml2-utils
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev libxcb1-dev
  libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core
  chromium poppler-utils
  clang-format
  dpkg-dev lintian desktop-file-utils
  locales
  fp-compiler fp-units-db
)
packages+=("$@")
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Instalando: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run the programs as on a Spanish desktop, whose locale writes numbers
# with a decimal comma: the locale must exist. --keep-existing leaves the locales
# already built alone, for programs that are using them right now.
if ! locale -a 2>/dev/null | grep -qix 'es_ES\.utf-\?8'; then
  echo "Generando la configuración regional es_ES.UTF-8"
  if grep -qx '# *es_ES\.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *\(es_ES\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  elif ! grep -qx 'es_ES\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'es_ES.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen --keep-existing >/dev/null
fi
