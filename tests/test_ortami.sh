#!/bin/sh
# Runs a test program (also when CTest lists its cases):
#   test_ortami.sh [NAME=VALUE ...] PROGRAM [ARGS ...]
# The NAME=VALUE words are set as given (the test's own environment); then headless defaults
# fill what is still unset: no display, no sound card. A value the test sets itself (an
# end-to-end test choosing xcb) wins over them.
while [ $# -gt 0 ]; do
    case $1 in
        /*) break ;;
        *=*) export "$1"; shift ;;
        *) break ;;
    esac
done
: "${QT_QPA_PLATFORM:=offscreen}"
: "${SDL_AUDIODRIVER:=dummy}"
: "${GST_REGISTRY_UPDATE:=no}"
# Sanitizer builds: a report ends the test. Leaks are not checked by default (GLib, GStreamer
# and fontconfig keep process-lifetime allocations); a test may ask for it in its own options.
: "${ASAN_OPTIONS:=detect_leaks=0:abort_on_error=1}"
: "${UBSAN_OPTIONS:=print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM SDL_AUDIODRIVER GST_REGISTRY_UPDATE ASAN_OPTIONS UBSAN_OPTIONS
exec "$@"
