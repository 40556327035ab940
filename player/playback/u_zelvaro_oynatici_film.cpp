// TOynatici: sound tracks, subtitles and chapters of the open medium: the defaults chosen
// when an item opens, the user's choices (kept with the resume point), the subtitle delay and
// moving by chapter.
#include "u_zelvaro_oynatici.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// "Previous chapter" more than this far into a chapter goes to its own start.
constexpr std::int64_t BolumBasiEsigiMs = 5000;

// Keys are lower case, so IzAdi lowers the code before the lookup. Languages with two three-letter
// codes have an entry for each, such as "deu" and "ger".
const QHash<QString, QString>& DilAdlari()
{
    static const QHash<QString, QString> adlar = {
        {QStringLiteral("tur"), QStringLiteral("Türkçe")},
        {QStringLiteral("eng"), QStringLiteral("İngilizce")},
        {QStringLiteral("deu"), QStringLiteral("Almanca")},
        {QStringLiteral("ger"), QStringLiteral("Almanca")},
        {QStringLiteral("fra"), QStringLiteral("Fransızca")},
        {QStringLiteral("fre"), QStringLiteral("Fransızca")},
        {QStringLiteral("spa"), QStringLiteral("İspanyolca")},
        {QStringLiteral("ita"), QStringLiteral("İtalyanca")},
        {QStringLiteral("por"), QStringLiteral("Portekizce")},
        {QStringLiteral("rus"), QStringLiteral("Rusça")},
        {QStringLiteral("ara"), QStringLiteral("Arapça")},
        {QStringLiteral("fas"), QStringLiteral("Farsça")},
        {QStringLiteral("per"), QStringLiteral("Farsça")},
        {QStringLiteral("aze"), QStringLiteral("Azerbaycan Türkçesi")},
        {QStringLiteral("kur"), QStringLiteral("Kürtçe")},
        {QStringLiteral("ell"), QStringLiteral("Yunanca")},
        {QStringLiteral("gre"), QStringLiteral("Yunanca")},
        {QStringLiteral("bul"), QStringLiteral("Bulgarca")},
        {QStringLiteral("ron"), QStringLiteral("Rumence")},
        {QStringLiteral("rum"), QStringLiteral("Rumence")},
        {QStringLiteral("ukr"), QStringLiteral("Ukraynaca")},
        {QStringLiteral("pol"), QStringLiteral("Lehçe")},
        {QStringLiteral("ces"), QStringLiteral("Çekçe")},
        {QStringLiteral("cze"), QStringLiteral("Çekçe")},
        {QStringLiteral("hun"), QStringLiteral("Macarca")},
        {QStringLiteral("nld"), QStringLiteral("Felemenkçe")},
        {QStringLiteral("dut"), QStringLiteral("Felemenkçe")},
        {QStringLiteral("swe"), QStringLiteral("İsveççe")},
        {QStringLiteral("nor"), QStringLiteral("Norveççe")},
        {QStringLiteral("dan"), QStringLiteral("Danca")},
        {QStringLiteral("fin"), QStringLiteral("Fince")},
        {QStringLiteral("heb"), QStringLiteral("İbranice")},
        {QStringLiteral("hin"), QStringLiteral("Hintçe")},
        {QStringLiteral("jpn"), QStringLiteral("Japonca")},
        {QStringLiteral("kor"), QStringLiteral("Korece")},
        {QStringLiteral("zho"), QStringLiteral("Çince")},
        {QStringLiteral("chi"), QStringLiteral("Çince")},
    };
    return adlar;
}

} // namespace

// ASira counts from 0 within the tracks of one kind and is used only when the language is missing
// or "und": 0 gives "1. iz". A code not in the table is shown as it is. A track in "tur" titled
// "Yorum" and marked default becomes "Türkçe - Yorum (varsayılan)".
QString TOynatici::IzAdi(const TIz& AIz, std::int32_t ASira)
{
    const QString dil = AIz.Dil.trimmed().toLower();
    QString ad = DilAdlari().value(dil);
    if (ad.isEmpty())
        ad = dil.isEmpty() || dil == QLatin1String("und") ? QStringLiteral("%1. iz").arg(ASira + 1)
                                                          : dil;
    // A title equal to the name found so far is not added, which avoids "Türkçe - Türkçe".
    if (!AIz.Baslik.trimmed().isEmpty() && AIz.Baslik.trimmed() != ad)
        ad += QStringLiteral(" - ") + AIz.Baslik.trimmed();
    QStringList notlar;
    if (AIz.Varsayilan)
        notlar << QStringLiteral("varsayılan");
    if (AIz.Zorunlu)
        notlar << QStringLiteral("zorunlu");
    if (AIz.DisDosya)
        notlar << QStringLiteral("dosya");
    if (!notlar.isEmpty())
        ad += QStringLiteral(" (") + notlar.join(QStringLiteral(", ")) + u')';
    return ad;
}

// The engine's tracks of one kind, in its order. Empty without an engine or while FBekleyen is
// set, so callers need only handle an empty list. A position in this list is not a track's
// identity: that is Kimlik, which IzSec takes.
std::vector<TIz> TOynatici::Izler(TIzTuru ATur) const
{
    std::vector<TIz> izler;
    if (!FMotor || FBekleyen)
        return izler;
    for (const TIz& i : FMotor->Izler())
        if (i.Tur == ATur)
            izler.push_back(i);
    return izler;
}

// Gives -1 when no engine can be asked; for subtitles the same value stands for "off".
std::int32_t TOynatici::SeciliIz(TIzTuru ATur) const
{
    return FMotor && !FBekleyen ? FMotor->SeciliIz(ATur) : -1;
}

std::vector<TBolum> TOynatici::Bolumler() const
{
    return FMotor && !FBekleyen ? FMotor->Bolumler() : std::vector<TBolum>{};
}

// Needs an engine: FMotor is used without a test. FBekleyen must be clear by now too, or Izler
// returns empty lists and no track is found. The choices go straight to the engine and not through
// IzSec, so a default is neither stored as the user's choice nor announced.
void TOynatici::VarsayilanIzleriSec(const TFilmSecimi& AKayitli)
{
    FMotor->AltyaziBoyutuAyarla(FAltyaziBoyut);
    const std::vector<TIz> sesler = Izler(itSes);
    const std::vector<TIz> altyazilar = Izler(itAltyazi);
    const auto var = [](const std::vector<TIz>& AIzler, std::int32_t AKimlik) {
        return std::any_of(AIzler.begin(), AIzler.end(),
                           [&](const TIz& i) { return i.Kimlik == AKimlik; });
    };
    // What the user chose for this item before wins, while the file still has it.
    if (AKayitli.SesIzi >= 0 && var(sesler, AKayitli.SesIzi)) {
        // With a single sound track and no stored choice neither branch runs, and the engine keeps
        // what it has.
        FMotor->IzSec(itSes, AKayitli.SesIzi);
    } else if (sesler.size() > 1) {
        // The track in the language of "ses_dili", else the one marked default, else the first.
        const TIz* secilen = nullptr;
        // The loops run to the end, but the test of secilen keeps the first match. The pointers go
        // into sesler, which must stay unchanged until the choice is made.
        if (!FSesDili.isEmpty())
            for (const TIz& i : sesler)
                if (!secilen && i.Dil.compare(FSesDili, Qt::CaseInsensitive) == 0)
                    secilen = &i;
        for (const TIz& i : sesler)
            if (!secilen && i.Varsayilan)
                secilen = &i;
        if (!secilen)
            secilen = &sesler.front();
        // The engine is asked to switch only when the track differs from the one it already plays.
        if (secilen->Kimlik != FMotor->SeciliIz(itSes))
            FMotor->IzSec(itSes, secilen->Kimlik);
    }
    // AltyaziVar tells "chose off" (Altyazi below 0) from "never chose". A stored track that the
    // file no longer has falls through to the automatic choice.
    if (AKayitli.AltyaziVar && (AKayitli.Altyazi < 0 || var(altyazilar, AKayitli.Altyazi))) {
        FMotor->IzSec(itAltyazi, AKayitli.Altyazi);
        return;
    }
    // Subtitles on for a forced track, a subtitle file beside the medium, a track in the
    // language of "altyazi_dili", or a track marked default; else off.
    const auto ilk = [&](auto AKosul) -> const TIz* {
        for (const TIz& i : altyazilar)
            if (AKosul(i))
                return &i;
        return nullptr;
    };
    const auto dilde = [this](const TIz& i) {
        return !FAltyaziDili.isEmpty() && i.Dil.compare(FAltyaziDili, Qt::CaseInsensitive) == 0;
    };
    // Tried strictly in this order, each step only if the one before found nothing. With a forced
    // track and a subtitle file both present, the forced track wins. Among subtitle files, one in
    // the wanted language goes before the others.
    const TIz* secilen = ilk([](const TIz& i) { return i.Zorunlu; });
    if (!secilen)
        secilen = ilk([&](const TIz& i) { return i.DisDosya && dilde(i); });
    if (!secilen)
        secilen = ilk([](const TIz& i) { return i.DisDosya; });
    if (!secilen)
        secilen = ilk(dilde);
    if (!secilen)
        secilen = ilk([](const TIz& i) { return i.Varsayilan; });
    // With no match -1 is sent, which turns off a subtitle the engine may have started by itself.
    FMotor->IzSec(itAltyazi, secilen ? secilen->Kimlik : -1);
}

// The user's choice of a track. It is stored only after the engine has accepted it, so a refused
// track never replaces the stored one. For subtitles an AKimlik of -1 is a choice as well and is
// kept as "off".
void TOynatici::IzSec(TIzTuru ATur, std::int32_t AKimlik)
{
    if (!FMotor || FBekleyen || !FMotor->IzSec(ATur, AKimlik))
        return;
    // Kept for this item, with its resume point.
    if (ATur == itSes)
        FFilmSecimi.SesIzi = AKimlik;
    else {
        FFilmSecimi.AltyaziVar = true;
        FFilmSecimi.Altyazi = AKimlik;
    }
    emit IzlerDegisti();
    IzBildir(ATur);
    KayitIste();
}

// Reads the selection back from the engine instead of taking it as a parameter, so the message
// names what is really on. If no track matches, it says "kapalı" for subtitles and "yok" for
// sound.
void TOynatici::IzBildir(TIzTuru ATur)
{
    const std::vector<TIz> izler = Izler(ATur);
    const std::int32_t secili = SeciliIz(ATur);
    QString ad = ATur == itAltyazi ? QStringLiteral("kapalı") : QStringLiteral("yok");
    for (std::size_t i = 0; i < izler.size(); ++i)
        if (izler[i].Kimlik == secili)
            ad = IzAdi(izler[i], static_cast<std::int32_t>(i));
    const QString metin =
        (ATur == itSes ? QStringLiteral("Ses: ") : QStringLiteral("Altyazı: ")) + ad;
    emit KisaBildirim(metin);
    DurumYaz(metin);
}

// Moves to the next track and wraps round; IzSec then stores and announces it.
void TOynatici::SonrakiIz(TIzTuru ATur)
{
    const std::vector<TIz> izler = Izler(ATur);
    if (izler.empty()) {
        const QString metin =
            ATur == itSes ? QStringLiteral("Ses: başka iz yok") : QStringLiteral("Altyazı: iz yok");
        emit KisaBildirim(metin);
        DurumYaz(metin);
        return;
    }
    // The cycle: each track in turn; subtitles also pass through "off".
    std::vector<std::int32_t> dongu;
    for (const TIz& i : izler)
        dongu.push_back(i.Kimlik);
    if (ATur == itAltyazi)
        dongu.push_back(-1);
    // Subtitles 3 and 5 give the cycle 3, 5, -1. From 5 (place 1) the next place is 2 % 3 = 2, so
    // off; from off it is 3 % 3 = 0, so track 3. A selection not in the cycle starts at its first
    // entry. The cycle is never empty here, so the remainder is defined.
    const auto yer = std::find(dongu.begin(), dongu.end(), SeciliIz(ATur));
    const std::size_t sonraki = yer == dongu.end() ? 0 : (yer - dongu.begin() + 1) % dongu.size();
    IzSec(ATur, dongu[sonraki]);
}

// One status line for all skipped files, so that several do not overwrite each other's message.
void TOynatici::AtlananAltyazilariBildir()
{
    const std::vector<QString> atlanan =
        FMotor ? FMotor->AtlananAltyazilar() : std::vector<QString>{};
    if (atlanan.empty())
        return;
    QStringList adlar;
    for (const QString& a : atlanan)
        adlar << a;
    DurumYaz((atlanan.size() == 1 ? QStringLiteral("Altyazı dosyası atlandı: ")
                                  : QStringLiteral("Altyazı dosyaları atlandı: ")) +
             adlar.join(QStringLiteral("; ")));
}

// Returns false without a message when there is no usable engine, and with the engine's reason
// when the file cannot be opened.
bool TOynatici::AltyaziDosyasiEkle(const QString& ADosya)
{
    if (!FMotor || FBekleyen)
        return false;
    if (!FMotor->AltyaziDosyasiEkle(ADosya)) {
        DurumYaz(QStringLiteral("HATA: altyazı dosyası açılamadı: ") + FMotor->SonHata());
        return false;
    }
    FFilmSecimi.AltyaziVar = true;
    // The new track's identity is known only to the engine, so its present selection is stored.
    FFilmSecimi.Altyazi = FMotor->SeciliIz(itAltyazi);
    emit IzlerDegisti();
    IzBildir(itAltyazi);
    KayitIste();
    return true;
}

// AFarkMs is a step added to the total. The total changes even without a usable engine, which is
// then simply not told.
void TOynatici::AltyaziGecikmesiDegistir(std::int64_t AFarkMs)
{
    FAltyaziGecikmesiMs += AFarkMs;
    if (FMotor && !FBekleyen)
        FMotor->AltyaziGecikmesiAyarla(FAltyaziGecikmesiMs);
    // Only a positive delay needs its sign added: 250 shows as "+250", -250 and 0 as they are.
    const QString metin =
        QStringLiteral("Altyazı gecikmesi: %1 ms")
            .arg(FAltyaziGecikmesiMs > 0 ? QStringLiteral("+%1").arg(FAltyaziGecikmesiMs)
                                         : QString::number(FAltyaziGecikmesiMs));
    emit KisaBildirim(metin);
    DurumYaz(metin);
}

// The size is a percentage held to 25..400, the same range IniOku applies. At 390 a step of 25
// gives 400; a further step changes nothing and saves nothing, but still shows the size.
void TOynatici::AltyaziBoyutuDegistir(std::int32_t AFark)
{
    const std::int32_t yeni = std::clamp(FAltyaziBoyut + AFark, 25, 400);
    if (yeni != FAltyaziBoyut) {
        FAltyaziBoyut = yeni;
        // Lets KayitAnligi put the size into the snapshot; until the user changes it, the INI key
        // is left as it was.
        FAltyaziBoyutuDegisti = true;
        if (FMotor && !FBekleyen)
            FMotor->AltyaziBoyutuAyarla(FAltyaziBoyut);
        KayitIste();
    }
    // Only "%1" is replaced, so the first sign stays: 120 shows as "%120".
    const QString metin = QStringLiteral("Altyazı boyutu: %%1").arg(FAltyaziBoyut);
    emit KisaBildirim(metin);
    DurumYaz(metin);
}

// The last chapter that starts at or before AMs, counted from 0; -1 before the first chapter or
// without chapters. The chapters must be in order of their start, as a later match replaces an
// earlier one. With starts at 0, 60000 and 180000, a position of 90000 gives 1.
std::int32_t TOynatici::BolumSirasi(std::int64_t AMs) const
{
    const std::vector<TBolum> bolumler = Bolumler();
    std::int32_t sira = -1;
    for (std::size_t i = 0; i < bolumler.size(); ++i)
        if (bolumler[i].BaslangicMs <= AMs)
            sira = static_cast<std::int32_t>(i);
    return sira;
}

// AFark is the number of chapters to move, negative for back. The target is held to the list, so
// going back from the first chapter, or from before it, leads to the first chapter's start.
void TOynatici::BolumeGit(std::int32_t AFark)
{
    const std::vector<TBolum> bolumler = Bolumler();
    if (bolumler.empty()) {
        DurumYaz(QStringLiteral("bu parçada bölüm yok"));
        return;
    }
    const std::int64_t simdi = KonumMs();
    std::int32_t sira = BolumSirasi(simdi);
    // With a chapter starting at 60 s, "previous" at 90 s returns to 60 s, as 30 s is over the
    // limit; at 63 s it goes to the chapter before.
    if (AFark < 0 && sira >= 0 && simdi - bolumler[sira].BaslangicMs > BolumBasiEsigiMs)
        AFark = 0; // back to the start of the chapter it is in
    const std::int32_t hedef =
        std::clamp<std::int32_t>(sira + AFark, 0, static_cast<std::int32_t>(bolumler.size()) - 1);
    // Without this, "next" in the last chapter would jump back to that chapter's start.
    if (AFark > 0 && hedef == sira)
        return; // already in the last chapter
    KonumaGit(bolumler[hedef].BaslangicMs);
    BolumGoster(hedef, bolumler);
}

// Takes the list from the caller instead of asking the engine again. An index outside it, such as
// the -1 of BolumSirasi, shows nothing. Numbers are shown from 1: index 1 of 12 gives "Bölüm
// 2/12".
void TOynatici::BolumGoster(std::int32_t ASira, const std::vector<TBolum>& ABolumler)
{
    if (ASira < 0 || ASira >= static_cast<std::int32_t>(ABolumler.size()))
        return;
    const QString ad = ABolumler[ASira].Baslik.isEmpty()
                           ? QStringLiteral("%1. bölüm").arg(ASira + 1)
                           : ABolumler[ASira].Baslik;
    const QString metin =
        QStringLiteral("Bölüm %1/%2: %3").arg(ASira + 1).arg(ABolumler.size()).arg(ad);
    emit KisaBildirim(metin);
    DurumYaz(metin);
}
