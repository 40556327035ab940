#!/bin/sh
# Runs a test program (also when CTest lists its cases) with headless defaults: no display, no
# sound card. A value the test itself sets (an end-to-end test choosing xcb) wins.
: "${QT_QPA_PLATFORM:=offscreen}"
: "${SDL_AUDIODRIVER:=dummy}"
: "${GST_REGISTRY_UPDATE:=no}"
# Sanitizer builds: a report ends the test. Leaks are not checked by default (GLib, GStreamer
# and fontconfig keep process-lifetime allocations); a test may ask for it in its own options.
: "${ASAN_OPTIONS:=detect_leaks=0:abort_on_error=1}"
: "${UBSAN_OPTIONS:=print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM SDL_AUDIODRIVER GST_REGISTRY_UPDATE ASAN_OPTIONS UBSAN_OPTIONS
exec "$@"
