#!/usr/bin/env bash
# sahipsiz_ipler.sh itself: each way of leaving a thread without an owner, planted in a small
# tree, fails it; the owned forms and a mention in a comment pass.
#   sahipsiz_ipler_denetimi.sh SCRIPT
set -uo pipefail
betik=$1
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
durum=0
# Dene EXPECTED(0 pass, 1 fail) FILE LINE
Dene() {
    rm -rf "$gecici/agac"
    mkdir -p "$gecici/agac/decoder" "$gecici/agac/player/playback"
    printf '#include <thread>\nvoid Sahipli() { std::thread t([] {}); t.join(); }\n' \
        > "$gecici/agac/decoder/temiz.cpp"
    printf 'void F()\n{\n    %s\n}\n' "$3" > "$gecici/agac/$2"
    "$betik" "$gecici/agac" > "$gecici/cikti" 2>&1
    local sonuc=$?
    if [ "$sonuc" -ne "$1" ]; then
        echo "HATA: '$3' ($2): cikis $sonuc, beklenen $1"
        cat "$gecici/cikti"
        durum=1
    elif [ "$1" -eq 1 ] && ! grep -q "$2:3:" "$gecici/cikti"; then
        echo "HATA: '$3' ($2): dosya ve satir soylenmedi"
        cat "$gecici/cikti"
        durum=1
    fi
}
Dene 1 player/playback/a.cpp 'std::thread([] { Ac(); }).detach();'
Dene 1 player/playback/a.cpp 'FIp.detach ();'
Dene 1 decoder/b.c 'pthread_detach(ip);'
Dene 1 decoder/b.c 'pthread_attr_setdetachstate(&nitelik, PTHREAD_CREATE_DETACHED);'
Dene 1 player/playback/c.h 'QThreadPool::globalInstance()->start([] { Ac(); });'
Dene 1 player/playback/c.h 'QtConcurrent::run([] { Ac(); });'
Dene 1 player/playback/c.h 'g_thread_unref(g_thread_new("ac", Ac, nullptr));'
Dene 0 player/playback/a.cpp 'std::thread ip([] { Ac(); }); ip.join();'
Dene 0 player/playback/a.cpp '// never std::thread(...).detach(): the destructor joins'
Dene 0 player/playback/a.cpp 'FHavuz.start([] { Ac(); }); // a member pool, waited for'
[ $durum -eq 0 ] && echo "sahipsiz_ipler.sh her ekilen sahipsiz ipi buldu"
exit $durum
