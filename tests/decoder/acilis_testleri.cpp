// Opening a session: stream information, error texts, paths, the version, null sessions.
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Opens sessions through the function table from ZlvYukle() and checks what callers get back:
// stream data for files that open, a null session and an exact text for those that don't. Expected
// values stand in tables whose rows each run against a session or buffer of their own. The path
// tests build UTF-8 names, convert them with Utf16 and hand them to Ac. Some cases first put files
// in the test folder, which can outlive a run, so the helpers reuse or overwrite what they find.
struct TBilgiDurumu {
    const char* Dosya;
    int32_t VideoVar, Genislik, Yukseklik, SesVar, Hz, Kanal;
    int64_t SureEnAz, SureEnCok; // ms
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is shown by its file name
// instead of as raw bytes.
void PrintTo(const TBilgiDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Dosya;
}

class BilgiTablosu : public ::testing::TestWithParam<TBilgiDurumu> {};

TEST_P(BilgiTablosu, AkisBilgisiDosyayaUyar)
{
    const TBilgiDurumu& d = GetParam();
    std::string Hata;
    TOturum o(MedyaAc(d.Dosya, &Hata));
    ASSERT_TRUE(o) << Hata;
    TBilgi b = BilgiAl(o.get());
    EXPECT_EQ(b.VideoVar, d.VideoVar);
    EXPECT_EQ(b.Genislik, d.Genislik);
    EXPECT_EQ(b.Yukseklik, d.Yukseklik);
    EXPECT_EQ(b.SesVar, d.SesVar);
    EXPECT_EQ(b.Hz, d.Hz);
    EXPECT_EQ(b.Kanal, d.Kanal);
    // A range, since the length differs a little by container. A row with 0 and 0, such as
    // no_duration.mkv, demands exactly 0.
    EXPECT_GE(b.SureMs, d.SureEnAz);
    EXPECT_LE(b.SureMs, d.SureEnCok);
    // No row expects -7, so a call that writes nothing fails even in the 0 x 0 rows.
    int32_t w = -7, h = -7;
    // No HedefBoyut call has been made on this session, so the output size must still be the
    // stream's own, and 0 x 0 without video.
    ZlvYukle()->CiktiBoyut(o.get(), &w, &h);
    EXPECT_EQ(w, d.Genislik);
    EXPECT_EQ(h, d.Yukseklik);
    EXPECT_STREQ(ZlvYukle()->Hata(o.get()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Medya, BilgiTablosu,
    ::testing::Values(TBilgiDurumu{"av.mkv", 1, 320, 240, 1, 48000, 2, 1950, 2100},
                      TBilgiDurumu{"av.mp4", 1, 320, 240, 1, 48000, 2, 1950, 2100},
                      TBilgiDurumu{"video_only.mkv", 1, 320, 240, 0, 0, 0, 1950, 2100},
                      TBilgiDurumu{"mono.wav", 0, 0, 0, 1, 44100, 1, 990, 1010},
                      TBilgiDurumu{"stereo.wav", 0, 0, 0, 1, 48000, 2, 1990, 2010},
                      TBilgiDurumu{"audio.mp3", 0, 0, 0, 1, 48000, 2, 1990, 2100},
                      // 5.1 is mixed down to two channels.
                      TBilgiDurumu{"surround51.mkv", 0, 0, 0, 1, 48000, 2, 990, 1100},
                      // The cover picture of an mp3 is not a video.
                      TBilgiDurumu{"cover.mp3", 0, 0, 0, 1, 44100, 2, 1990, 2100},
                      // Only a cover: opens, with neither stream in use.
                      TBilgiDurumu{"cover_only.mp4", 0, 0, 0, 0, 0, 0, 0, 1000},
                      TBilgiDurumu{"no_duration.mkv", 1, 160, 120, 1, 48000, 2, 0, 0},
                      TBilgiDurumu{"start_1400.ts", 1, 320, 240, 1, 48000, 2, 2900, 3100},
                      TBilgiDurumu{"size_change.ts", 1, 320, 240, 1, 48000, 2, 1900, 2200},
                      TBilgiDurumu{"hd_1080p.mp4", 1, 1920, 1080, 1, 48000, 2, 9950, 10100},
                      // The size a picture is meant to be seen at: sample aspect applied, turned by
                      // the display matrix.
                      TBilgiDurumu{"dvd_64x45.mp4", 1, 1024, 576, 0, 0, 0, 950, 1100},
                      TBilgiDurumu{"sekil_0.mp4", 1, 320, 240, 0, 0, 0, 950, 1100},
                      TBilgiDurumu{"sekil_90.mp4", 1, 240, 320, 0, 0, 0, 950, 1100},
                      TBilgiDurumu{"sekil_180.mp4", 1, 320, 240, 0, 0, 0, 950, 1100},
                      TBilgiDurumu{"sekil_270.mp4", 1, 240, 320, 0, 0, 0, 950, 1100}),
    [](const auto& ABilgi) {
        // The suffix must be unique within the suite. Keeping the extension does that: av.mkv
        // gives av_mkv and av.mp4 gives av_mp4.
        std::string Ad = ABilgi.param.Dosya;
        for (char& c : Ad)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return Ad;
    });

TEST(ZlvBilgi, BosCiktilarYazilmaz)
{
    TOturum o(MedyaAc("av.mkv"));
    ASSERT_TRUE(o);
    EXPECT_EQ(
        ZlvYukle()->Bilgi(o.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        0);
    // One real pointer among nulls: the skipped outputs must not keep the width from being
    // written.
    int32_t Genislik = -7;
    EXPECT_EQ(
        ZlvYukle()->Bilgi(o.get(), nullptr, &Genislik, nullptr, nullptr, nullptr, nullptr, nullptr),
        0);
    EXPECT_EQ(Genislik, 320);
}

// A file that holds nothing but a subtitle stream.
std::string YalnizAltyazi()
{
    std::string Klasor = TestKlasoru();
    std::string Srt = Klasor + "/altyazi.srt";
    if (!fs::exists(Srt)) {
        // The process id keeps test processes running side by side from writing the same temporary
        // file. The rename then puts the finished file in place in one step, so none of them sees
        // half a subtitle file.
        std::string Gecici = Srt + "." + std::to_string(getpid());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the rename.
        std::ofstream(Gecici) << "1\n00:00:00,000 --> 00:00:01,000\nMerhaba\n";
        fs::rename(Gecici, Srt);
    }
    std::string Mkv = Klasor + "/yalniz_altyazi.mkv";
    // ASSERT_TRUE can't be used in a function that returns a value, so a failure is recorded here
    // and the path is returned all the same.
    EXPECT_TRUE(FfmpegUret(Mkv, "-i '" + Srt + "' -c:s srt"));
    return Mkv;
}

struct THataDurumu {
    const char* Ad;
    std::u16string Yol;
    std::string Beklenen; // the whole text
};

TEST(ZlvAc, HataMetinleri)
{
    const THataDurumu Durumlar[] = {
        // With an FFmpeg code: its description follows the base text.
        {"yok", Utf16(Medya("olmayan_dosya.mp4")), "dosya acilamadi: No such file or directory"},
        {"klasor", Utf16(Medya("")), "dosya acilamadi: Is a directory"},
        // Without a code: the bare base text.
        {"akissiz", Utf16(YalnizAltyazi()), "ne video ne ses akisi var"},
        {"bos yol", u"", "dosya acilamadi: No such file or directory"},
    };
    for (const THataDurumu& d : Durumlar) {
        SCOPED_TRACE(d.Ad);
        char Metin[256];
        // Non-zero filling makes sure that the terminator comes from Ac and not from a buffer that
        // was zero already.
        std::memset(Metin, 'x', sizeof Metin);
        EXPECT_EQ(ZlvYukle()->Ac(d.Yol.c_str(), Metin, sizeof Metin), nullptr);
        EXPECT_EQ(std::string(Metin), d.Beklenen);
    }
}

TEST(ZlvAc, HataTamponununBoyutunaUyulur)
{
    const std::u16string Yol = Utf16(Medya("olmayan_dosya.mp4"));
    // 42 characters, so 43 bytes hold it whole with its terminator, 42 bytes keep 41 characters,
    // and 8 bytes keep "dosya a".
    const std::string Tam = "dosya acilamadi: No such file or directory";
    struct {
        int32_t Boyut;
        std::string Beklenen;
    } const Durumlar[] = {{256, Tam}, {43, Tam}, {42, Tam.substr(0, 41)}, {8, "dosya a"}, {1, ""}};
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(d.Boyut);
        TKorumaliTampon t(static_cast<std::size_t>(d.Boyut));
        t.Doldur('x');
        EXPECT_EQ(ZlvYukle()->Ac(Yol.c_str(), reinterpret_cast<char*>(t.Veri()), d.Boyut), nullptr);
        // In the 256-byte case the text ends at index 42, yet the last byte must be 0 too, so this
        // checks more than the terminator.
        EXPECT_EQ(t.Veri()[d.Boyut - 1], 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(t.Veri())), d.Beklenen);
        EXPECT_TRUE(t.KorumaSaglam());
    }
    // Size 0, or no buffer at all: nothing is written.
    TKorumaliTampon t(0);
    EXPECT_EQ(ZlvYukle()->Ac(Yol.c_str(), reinterpret_cast<char*>(t.Veri()), 0), nullptr);
    EXPECT_TRUE(t.KorumaSaglam());
    EXPECT_EQ(ZlvYukle()->Ac(Yol.c_str(), nullptr, 256), nullptr);
    EXPECT_EQ(ZlvYukle()->Ac(Yol.c_str(), nullptr, 0), nullptr);
    EXPECT_EQ(ZlvYukle()->Ac(nullptr, nullptr, 0), nullptr);
}

// Makes ABoyut bytes of UTF-8 path (without terminator) below the test folder out of
// two-byte letters where it can, so the limit is met at a letter boundary.
std::u16string UzunYol(std::size_t ABoyut, std::string* AUtf8 = nullptr)
{
    std::string Yol = TestKlasoru() + "/";
    // With a 20-byte prefix and ABoyut 2047 this adds 1013 letters, reaching 2046, and the next
    // loop adds a single "a". A prefix already longer than ABoyut is returned as it is.
    while (Yol.size() + 2 <= ABoyut)
        Yol += "\xC4\x9F"; // ğ
    while (Yol.size() < ABoyut)
        Yol += "a";
    if (AUtf8)
        *AUtf8 = Yol;
    return Utf16(Yol);
}

TEST(ZlvAc, UzunYolKesilmedenReddedilir)
{
    // The limit counts UTF-8 bytes with the terminator: 2047 still fits, 2048 does not. The UTF-16
    // text has only about half as many units, so counting those would let too much through.
    const std::string Ret = "yol cevrilemedi (gecersiz UTF-16 ya da 2048 bayttan uzun)";
    struct {
        std::size_t Bayt;
        bool Reddedilir;
    } const Durumlar[] = {{2047, false}, {2048, true}, {2049, true}, {5000, true}};
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(d.Bayt);
        char Metin[256] = {};
        EXPECT_EQ(ZlvYukle()->Ac(UzunYol(d.Bayt).c_str(), Metin, sizeof Metin), nullptr);
        // A path of 2047 bytes passes the conversion and fails only on opening. Just the start of
        // that text is compared, as the rest is the system's reason.
        if (d.Reddedilir)
            EXPECT_EQ(std::string(Metin), Ret);
        else
            EXPECT_EQ(std::string(Metin).rfind("dosya acilamadi: ", 0), 0u) << Metin;
    }
    // An unpaired surrogate is no path either.
    const char16_t Yarim[] = {u'/', u't', 0xD83C, u'x', 0};
    char Metin[256] = {};
    EXPECT_EQ(ZlvYukle()->Ac(Yarim, Metin, sizeof Metin), nullptr);
    EXPECT_EQ(std::string(Metin), Ret);
}

TEST(ZlvAc, SiniraYakinUzunYolDosyayiAcar)
{
    // Folders of 200-byte names down to a file whose path takes about 2040 bytes.
    std::string Yol = TestKlasoru() + "/uzun";
    std::string Parca;
    // 200 bytes stay below the usual limit of 255 bytes for one name.
    for (int i = 0; i < 100; ++i)
        Parca += "\xC3\xBC"; // ü
    // Each round adds 201 bytes and stops while at least 20 are left for the file name, which
    // comes to between 20 and 220 bytes, ".mkv" included.
    while (Yol.size() + 1 + Parca.size() + 20 < 2040)
        Yol += "/" + Parca;
    // Must run before the file name is appended, or that name would become a folder.
    fs::create_directories(Yol);
    Yol += "/";
    while (Yol.size() < 2040 - 4)
        Yol += "k";
    Yol += ".mkv";
    // Fails if the test folder's own path is too long for the steps above.
    ASSERT_EQ(Yol.size(), 2040u);
    fs::copy_file(Medya("av.mkv"), Yol, fs::copy_options::overwrite_existing);
    char Metin[256] = {};
    TOturum o(ZlvYukle()->Ac(Utf16(Yol).c_str(), Metin, sizeof Metin));
    ASSERT_TRUE(o) << Metin;
    EXPECT_EQ(BilgiAl(o.get()).Genislik, 320);
}

TEST(ZlvAc, TurkceVeEmojiliAdlar)
{
    // The first literal is split because a hex escape takes every hex digit that follows, and the
    // "a" of "ark" is one. The emoji in the second name lies beyond U+FFFF, so it reaches Ac as a
    // surrogate pair.
    const std::string Adlar[] = {"\xC5\x9F"
                                 "ark\xC4\xB1 \xC4\x9F\xC3\xBC\xC4\xB0\xC3\xB6.mkv",
                                 "m\xC3\xBCzik \xF0\x9F\x8E\xB5.mkv"};
    for (const std::string& Ad : Adlar) {
        SCOPED_TRACE(Ad);
        std::string Yol = TestKlasoru() + "/" + Ad;
        fs::copy_file(Medya("av.mkv"), Yol, fs::copy_options::overwrite_existing);
        char Metin[256] = {};
        TOturum o(ZlvYukle()->Ac(Utf16(Yol).c_str(), Metin, sizeof Metin));
        ASSERT_TRUE(o) << Metin;
        EXPECT_EQ(BilgiAl(o.get()).VideoVar, 1);
    }
}

TEST(ZlvAc, IkiNoktaliGoreliAdDosyadir)
{
    // "kolon:..." would otherwise be read as a protocol name.
    const std::string Ad = "kolon:deneme.mkv";
    // Copied to the current folder because the name must be passed without any slash before the
    // colon.
    fs::copy_file(Medya("av.mkv"), fs::current_path() / Ad, fs::copy_options::overwrite_existing);
    char Metin[256] = {};
    TOturum o(ZlvYukle()->Ac(Utf16(Ad).c_str(), Metin, sizeof Metin));
    // EXPECT rather than ASSERT, so that the copy is removed even when opening fails.
    EXPECT_TRUE(o) << Metin;
    fs::remove(fs::current_path() / Ad);
}

TEST(ZlvOturum, BosOturumHerCagridaGuvenli)
{
    const TZlv* z = ZlvYukle();
    int32_t i = -7;
    int64_t l = -7;
    uint8_t Tampon[16] = {};
    EXPECT_EQ(z->Bilgi(nullptr, &i, &i, &i, &i, &i, &i, &l), -1);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(l, -7);
    EXPECT_EQ(z->Oku(nullptr, Tampon, &l, Tampon, sizeof Tampon, &i, &l), -1);
    EXPECT_EQ(z->Ara(nullptr, 0), -1);
    EXPECT_EQ(z->HedefBoyut(nullptr, 10, 10), -1);
    z->CiktiBoyut(nullptr, &i, &i);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(l, -7);
    // A null session gives an empty text, not a null pointer, so the result can be printed without
    // a check.
    ASSERT_NE(z->Hata(nullptr), nullptr);
    EXPECT_STREQ(z->Hata(nullptr), "");
    z->Kapat(nullptr);
}

// Returns the version word from the first line the ffmpeg tool prints, or an empty string if the
// tool can't be run or the line starts otherwise.
std::string FfmpegSurumu()
{
    std::string Satir;
    if (FILE* p = popen("ffmpeg -hide_banner -version 2>/dev/null", "r")) {
        char Tampon[512] = {};
        if (std::fgets(Tampon, sizeof Tampon, p))
            Satir = Tampon;
        pclose(p);
    }
    // "ffmpeg version 5.1.x-... Copyright ..."
    const std::string On = "ffmpeg version ";
    if (Satir.rfind(On, 0) != 0)
        return {};
    Satir = Satir.substr(On.size());
    return Satir.substr(0, Satir.find(' '));
}

TEST(ZlvSurum, KutuphaneVeFfmpegSurumu)
{
    const char* s = ZlvYukle()->Surum();
    ASSERT_NE(s, nullptr);
    std::string Metin = s;
    const std::string On = "zelvaro_ff 0.1+KV745 / ffmpeg ";
    ASSERT_EQ(Metin.rfind(On, 0), 0u) << Metin;
    EXPECT_LE(Metin.size(), 126u);
    std::string Ffmpeg = FfmpegSurumu();
    ASSERT_FALSE(Ffmpeg.empty());
    // The prefix takes 30 of the 126 characters, so a version longer than 96 is expected to be cut
    // there.
    EXPECT_EQ(Metin.substr(On.size()), Ffmpeg.substr(0, 126 - On.size()));
    // Compares the pointers, not the characters.
    EXPECT_EQ(ZlvYukle()->Surum(), s) << "one static buffer";
}

} // namespace
