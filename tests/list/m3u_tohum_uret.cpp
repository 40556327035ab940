// Writes the seed corpus of the list-reader fuzz target into the folder named by argv[1]:
// small lists covering each reader rule, in UTF-8, with a BOM, and in Windows-1254.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "kullanim: %s KLASOR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Klasor(argv[1]);
    std::error_code Hata;
    // The error_code overload reports failure through Hata instead of throwing, and a folder that
    // exists already is no error, so the program can be run again on the same folder.
    std::filesystem::create_directories(Klasor, Hata);
    if (Hata) {
        std::fprintf(stderr, "klasor olusturulamadi: %s\n", Hata.message().c_str());
        return 1;
    }
    // The content is a std::string because two seeds hold NUL bytes: they pass their lengths, 37
    // and 20, as a plain literal would end at its first NUL. Some literals are split so that an
    // escape does not swallow what follows: "\x9E" before "ark" would take the a as a hex digit,
    // and "\0" before "3" would be read as octal 3.
    const std::vector<std::pair<const char*, std::string>> Tohumlar = {
        {"bos.m3u", ""},
        {"yazilan.m3u8",
         "#EXTM3U\r\n#EXTINF:-1,Sanatçı, Şarkı\r\na.mp3\r\n"
         "#EXTINF:-1,\r\nalt/b.flac\r\n#EXTINF:-1,Radyo\r\nhttp://r.example/akis\r\n"},
        {"bomlu.m3u8", "\xEF\xBB\xBF#EXTM3U\r\nşarkı.mp3\r\n"},
        {"etiketler.m3u", "#extinf:12,Ad\n#EXTINF:3\n# yorum\n\n  \t b.mp3 \t\n#EXTINF-1,x\n"
                          "#EXT-X-ENDLIST\n#EXTINF:1,Son"},
        {"yollar.m3u", "../diğer/a.mp3\r..\\x\\y.ogg\r\nC:\\M\\a.mp3\n"
                       "\\\\s\\p\\c.mp3\n/m/./d.mp3\n"
                       "./e//f/../g.wav\n../../../../../h.mp3\nC:goreli.mp3\n#1.mp3\n"},
        {"uri.m3u8", "file:///ev/M%C3%BCzik/a%20b.mp3\nfile://localhost/x.ogg\n"
                     "FILE:///a%0Ab.mp3\nfile://sunucu/p/a.mp3\nfile://\nfile:///a%zz\n"},
        {"win1254.m3u",
         "#EXTINF:-1,Ba\xF0lama \xDE\xFEk\xFDl\r\nda\xF0.mp3\r\n\x81\x8D\x9E.mp3\r\n"},
        {"tek_bayt.m3u8", "#EXTINF:-1,\xC5\x9E"
                          "ark\xC4\xB1\r\na\x80.mp3\r\n"},
        {"kesik.m3u8", "a.mp3\n\xE2\x82"},
        {"cift_bolu.m3u8", std::string("//sunucu/\0\0:\0"
                                       "3/a://\nfile\0:///a%z.mp3\n",
                                       37)},
        {"tanimsiz_karakter.m3u8", "\xEF\xBF\xBFV\x07#H"},
        {"duzlem_disi.m3u8", "\xF7\xBF\xBF\xBF\xF0\xBF\xBF\xBF#\x0B#\n#"},
        {"utf8_kenar.m3u8",
         std::string("\xC0\xAF\n\xED\xA0\x80\n\xF7\xBF\xBF\xBF\na\0b.mp3\n", 20)},
    };
    for (const auto& [Ad, Icerik] : Tohumlar) {
        // Binary mode keeps the CRLF and lone LF endings as they are given above, where text mode
        // could rewrite them.
        std::ofstream Akis(Klasor / Ad, std::ios::binary | std::ios::trunc);
        Akis.write(Icerik.data(), static_cast<std::streamsize>(Icerik.size()));
        // This one test covers the open as well, since a write on a stream that failed to open
        // leaves it failed.
        if (!Akis) {
            std::fprintf(stderr, "yazilamadi: %s\n", Ad);
            return 1;
        }
    }
    std::printf("%zu tohum yazildi: %s\n", Tohumlar.size(), argv[1]);
    return 0;
}
