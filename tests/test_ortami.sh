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
# Sanitizer builds: a report ends the test, a leak at exit too. What outside libraries keep
# for the life of the process (GLib, Qt) is suppressed in lsan.supp.
: "${ASAN_OPTIONS:=detect_leaks=1:abort_on_error=1}"
: "${LSAN_OPTIONS:=suppressions=${0%/*}/lsan.supp:print_suppressions=0}"
: "${UBSAN_OPTIONS:=print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM SDL_AUDIODRIVER GST_REGISTRY_UPDATE ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
exec "$@"
