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

# A test program of the build's bin folder runs from a folder of its own, made of hard links to
# it and to the decoder library: the log a program writes beside itself is then its own.
# Programs run side by side would otherwise share one log and empty it for each other at its
# size limit. Where that folder cannot be made (a user who may not write the build tree), the
# program runs where it is.
program=$1
if [ -n "${ZELVARO_BIN:-}" ] && [ "${program%/*}" = "$ZELVARO_BIN" ] &&
    [ -f "$ZELVARO_BIN/libzelvaro_ff.so" ] &&
    calisma=$(mktemp -d "$ZELVARO_BIN/../test_calisma/XXXXXXXX" 2>/dev/null ||
        { mkdir -p "$ZELVARO_BIN/../test_calisma" 2>/dev/null &&
            mktemp -d "$ZELVARO_BIN/../test_calisma/XXXXXXXX" 2>/dev/null; }) &&
    ln "$program" "$calisma/" 2>/dev/null && ln "$ZELVARO_BIN/libzelvaro_ff.so" "$calisma/" 2>/dev/null
then
    shift
    trap 'rm -rf "$calisma"' EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    "$calisma/${program##*/}" "$@"
    exit $?
fi
[ -n "${calisma:-}" ] && rm -rf "$calisma"
exec "$@"
