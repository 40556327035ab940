// One folder of many tagged files added to the real main window (offscreen), twice with the
// same data folder: how soon the list is shown, how long until every row has its tags and
// duration, the longest time the window thread did not answer meanwhile, and what the
// second start read again. Prints "name value" lines; etiket_bench.sh compares them with
// ffprobe on the same folder.
//   etiket_olcum FOLDER DATA_FOLDER
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_ana_uygulama.h"
#include "u_zelvaro_oynatici.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct TOlcum {
    double GosterimMs = 0;
    double DolumMs = 0;
    double EnUzunAraMs = 0;
    std::int32_t Satir = 0;
    std::int32_t SureliSatir = 0;
    std::int64_t Okunan = 0;
    std::int64_t Isabet = 0;
};

TOlcum Olc(const QString& AKlasor, const QString& AVeri, const QString& AProgram, bool AEkle)
{
    TOlcum O;
    TFormOrtami Ortam;
    Ortam.ProgramYolu = AProgram;
    Ortam.VeriKlasoru = AVeri;
    QElapsedTimer Saat;
    Saat.start();
    auto Form = std::make_unique<TAnaForm>(Ortam);
    Form->show();
    if (AEkle)
        Form->YollariEkle({AKlasor}, false);
    // The rows exist (the session or the scan is in the model) when this returns; a folder
    // is scanned off the window thread, its rows come when the scan ends.
    QCoreApplication::processEvents();
    QElapsedTimer Tarama;
    Tarama.start();
    while (Form->Oynatici().Taraniyor() && Tarama.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    O.GosterimMs = static_cast<double>(Saat.nsecsElapsed()) / 1e6;
    O.Satir = Form->Liste().Sayi();

    // A 5 ms timer: the gaps between its ticks are how long the window thread was busy.
    QElapsedTimer Ara;
    Ara.start();
    QTimer Nabiz;
    Nabiz.setInterval(5);
    QObject::connect(&Nabiz, &QTimer::timeout, [&] {
        O.EnUzunAraMs = std::max(O.EnUzunAraMs, static_cast<double>(Ara.nsecsElapsed()) / 1e6);
        Ara.restart();
    });
    Nabiz.start();
    TEtiketDoldurucu& D = *Form->Parcalar().ListeModeli->Doldurucu();
    QElapsedTimer Sinir;
    Sinir.start();
    while (!D.Bitti() && Sinir.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    O.DolumMs = static_cast<double>(Saat.nsecsElapsed()) / 1e6;
    Nabiz.stop();
    for (std::int32_t i = 0; i < Form->Liste().Sayi(); ++i)
        if (Form->Liste().GetOge(i).SureSn >= 0)
            ++O.SureliSatir;
    O.Okunan = D.Havuz().Okunan();
    O.Isabet = D.Havuz().Isabet();
    Form.reset();
    return O;
}

void Yaz(const char* AOnek, const TOlcum& AO)
{
    std::printf("%s_satir %d\n%s_sureli_satir %d\n", AOnek, AO.Satir, AOnek, AO.SureliSatir);
    std::printf("%s_gosterim_ms %.1f\n%s_dolum_ms %.1f\n", AOnek, AO.GosterimMs, AOnek, AO.DolumMs);
    std::printf("%s_en_uzun_ara_ms %.1f\n", AOnek, AO.EnUzunAraMs);
    std::printf("%s_okunan %lld\n%s_isabet %lld\n", AOnek, static_cast<long long>(AO.Okunan), AOnek,
                static_cast<long long>(AO.Isabet));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "kullanim: etiket_olcum KLASOR VERI_KLASORU\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    TZelvaroUygulama Uygulama(argc, argv);
    OrtamiBaslat();
    const QString Klasor = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString Veri = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(Veri);
    const QString Program = Veri + QStringLiteral("/program/kelmira_zelvaro");
    // First start: the folder is added, every file is read. Second start: the session comes
    // back, and the cache answers for every file.
    Yaz("ilk", Olc(Klasor, Veri, Program, true));
    Yaz("ikinci", Olc(Klasor, Veri, Program, false));
    OrtamiBitir();
    return 0;
}
