// File names that are not UTF-8: a text cannot carry their bytes, so a scan skips them and
// says so in the log (with the bytes shown as \xNN), and counts them for the window.
#include "liste_yardim.h"

#include "u_zelvaro_gunluk.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Creates the file or folder whose name is the bytes AYol.
void BaytAdiylaYap(const QByteArray& AYol, bool AKlasor)
{
    if (AKlasor) {
        ASSERT_EQ(::mkdir(AYol.constData(), 0755), 0) << AYol.toStdString();
        return;
    }
    const int Fd = ::open(AYol.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(Fd, 0) << AYol.toStdString();
    ::close(Fd);
}

QString GunlukSonu(qint64 ABoy)
{
    QFile Gunluk(QString::fromStdString(GunlukDosyasi()));
    if (!Gunluk.open(QIODevice::ReadOnly))
        return {};
    if (Gunluk.size() >= ABoy)
        Gunluk.seek(ABoy);
    return QString::fromUtf8(Gunluk.readAll());
}

} // namespace

TEST(DosyaAdi, KorunurMuVeGosterim)
{
    const struct {
        QByteArray Ad;
        bool Korunur;
        const char* Gosterim;
    } durumlar[] = {
        {"düz.mp3", true, "düz.mp3"},
        {"a\xff"
         "b.mp3",
         false, "a\\xFFb.mp3"},
        {"\xc3(.mp3", false, "\\xC3(.mp3"},
        // An overlong "/" and a lone surrogate: not UTF-8 either.
        {"\xc0\xaf.mp3", false, "\\xC0\\xAF.mp3"},
        {"\xed\xa0\x80.ogg", false, "\\xED\\xA0\\x80.ogg"},
        {"son\xe2\x82", false, "son\\xE2\\x82"},
        {"\xf0\x9f\x8e\xb5.flac", true, "\xf0\x9f\x8e\xb5.flac"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Gosterim);
        EXPECT_EQ(TCalmaListesi::AdKorunurMu(d.Ad), d.Korunur);
        EXPECT_EQ(TCalmaListesi::AdGoster(d.Ad), QString::fromUtf8(d.Gosterim));
    }
}

TEST(DosyaAdi, TaramaUtf8OlmayaniGunlugeYazarAtlar)
{
    QTemporaryDir Kok;
    ASSERT_TRUE(Kok.isValid());
    const QByteArray K = QFile::encodeName(Kok.path());
    DosyaYaz(Kok.path() + "/iyi.mp3");
    BaytAdiylaYap(K + "/k\xf6t\xfc.mp3", false);
    BaytAdiylaYap(K + "/alt\xfe", true);
    BaytAdiylaYap(K + "/alt\xfe/ic.mp3", false);
    const qint64 Boy = QFileInfo(QString::fromStdString(GunlukDosyasi())).size();
    TCalmaListesi L;
    EXPECT_EQ(L.KlasorEkle(Kok.path()), 1);
    EXPECT_EQ(Yollar(L), QStringList{Kok.path() + "/iyi.mp3"});
    EXPECT_EQ(L.AtlananAdSayisi(), 2);
    const QString Yeni = GunlukSonu(Boy);
    EXPECT_TRUE(Yeni.contains("tarama: dosya adi UTF-8 degil, atlandi: " + Kok.path() +
                              "/k\\xF6t\\xFC.mp3"))
        << Yeni.toStdString();
    EXPECT_TRUE(
        Yeni.contains("tarama: dosya adi UTF-8 degil, atlandi: " + Kok.path() + "/alt\\xFE"))
        << Yeni.toStdString();
}
