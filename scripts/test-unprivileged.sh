#!/usr/bin/env bash
# After a CTest run as root: runs again, as an unprivileged user, every test that skipped
# itself (tests of unreadable files and folders skip as root, who reads everything) and
# every test labelled `yetki`; fails when any test of either run skipped or failed.
#   test-unprivileged.sh BUILD_DIR CTEST_OUTPUT
# CTEST_OUTPUT is what the root run printed. Disabled tests are not skipped ones: the
# DISABLED_ cases of the *Cocuk suites are the bodies of child processes their parent tests
# start, and run there; a disabled case of any other suite fails the check.
set -euo pipefail
dir=$(cd "$1" && pwd)
cikti=$2
kullanici=zelvaro-test

# Names listed under "The following tests did not run:" with the given reason.
Listele() { sed -nE "s/^[[:space:]]+[0-9]+ - (.+) \\($2\\)\$/\\1/p" "$1"; }

mapfile -t engelli < <(Listele "$cikti" Disabled | grep -vE '^[^.]*Cocuk\.' || true)
if [ ${#engelli[@]} -gt 0 ]; then
    echo "disabled tests that are no child-process case:" >&2
    printf '  %s\n' "${engelli[@]}" >&2
    exit 1
fi

mapfile -t adlar < <({
    Listele "$cikti" Skipped
    (cd "$dir" && ctest -N -L yetki) | sed -nE 's/^[[:space:]]*Test +#[0-9]+: (.+)$/\1/p'
} | sort -u)
if [ ${#adlar[@]} -eq 0 ]; then
    echo "no test skipped, none labelled yetki"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    if ! id "$kullanici" >/dev/null 2>&1; then
        useradd --system --create-home --home-dir "/var/tmp/$kullanici" --shell /bin/sh \
            "$kullanici"
    fi
    calistir=(runuser -u "$kullanici" --)
    ev=$(getent passwd "$kullanici" | cut -d: -f6)
else
    calistir=()
    ev=$HOME
fi
Olarak() { "${calistir[@]}" env HOME="$ev" "$@"; }

# The user reads the build tree and the sources in place; CTest writes its logs into a copy
# of the test files only (the tests themselves name the build tree by absolute paths).
kaynak=$(sed -nE 's/^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$/\1/p' "$dir/CMakeCache.txt")
for yol in "$dir/bin" "$kaynak/tests/test_ortami.sh"; do
    if ! Olarak test -r "$yol" -a -x "$yol"; then
        echo "$kullanici cannot read $yol: make the build tree and the sources readable" >&2
        exit 1
    fi
done
kopya=$(mktemp -d)
trap 'rm -rf "$kopya"' EXIT
(cd "$dir" && find . -name CTestTestfile.cmake -exec cp --parents {} "$kopya" \;)
chown -R "$kullanici" "$kopya" 2>/dev/null || true

# One pattern that matches exactly these names.
desen=$(printf '%s\n' "${adlar[@]}" | sed -E 's/[][\\.^$*+?(){}|]/\\&/g' | paste -sd'|')
echo "as $(Olarak id -un): ${#adlar[@]} tests"
kayit=$kopya/cikti.txt
set +e
(cd "$kopya" && Olarak ctest --output-on-failure --timeout 600 -FS '.*' -FC '.*' \
    -R "^($desen)\$") 2>&1 | tee "$kayit"
sonuc=${PIPESTATUS[0]}
set -e
[ "$sonuc" -eq 0 ] || exit "$sonuc"
calisan=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$kayit" || true)
if [ "$calisan" -ne ${#adlar[@]} ]; then
    echo "expected ${#adlar[@]} tests to run as $kullanici, ran $calisan" >&2
    exit 1
fi
mapfile -t atlanan < <(Listele "$kayit" Skipped)
if [ ${#atlanan[@]} -gt 0 ]; then
    echo "skipped also as $kullanici:" >&2
    printf '  %s\n' "${atlanan[@]}" >&2
    exit 1
fi
