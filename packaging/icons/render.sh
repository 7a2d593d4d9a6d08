#!/usr/bin/env bash
# Renders the program icon's PNG sizes from its one source, combat-power.svg.
# To change the icon, edit the SVG, run this script and commit the PNGs with
# it: the program compiles the PNGs in, and the package installs both.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 24 32 48 256; do
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "combat-power-$size.png" combat-power.svg
done
