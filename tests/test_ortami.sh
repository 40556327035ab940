#!/bin/sh
# Runs a test program (also when CTest lists its cases) with headless defaults: no display, no
# sound card. A value the test itself sets (an end-to-end test choosing xcb) wins.
: "${QT_QPA_PLATFORM:=offscreen}"
: "${SDL_AUDIODRIVER:=dummy}"
: "${GST_REGISTRY_UPDATE:=no}"
export QT_QPA_PLATFORM SDL_AUDIODRIVER GST_REGISTRY_UPDATE
exec "$@"
