#include "u_zelvaro_motor_ds.h"

#include "u_zelvaro_motor_ds_x11.h"

#include "u_zelvaro_gunluk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

// HRESULT-style codes of this engine's texts, derived from the GStreamer error that stopped
// the medium (domain and code of its GError). Anything not listed is E_FAIL.
//   RESOURCE NOT_FOUND                                  0x80070002 file not found
//   RESOURCE NOT_AUTHORIZED, OPEN_READ(_WRITE) EACCES   0x80070005 access denied
//   STREAM TYPE_NOT_FOUND, CODEC_NOT_FOUND, WRONG_TYPE,
//          NOT_IMPLEMENTED; CORE MISSING_PLUGIN         0x80040265 no demuxer or decoder
//   STREAM DEMUX, FORMAT                                0x8004022F invalid file format
//   the medium did not preroll within the time limit    0x800705B4 time-out
//   playbin cannot be created                           0x80040154 class not registered
namespace {

constexpr std::uint32_t HrDosyaYok = 0x80070002;
constexpr std::uint32_t HrErisimYok = 0x80070005;
constexpr std::uint32_t HrDesteklenmiyor = 0x80040265;
constexpr std::uint32_t HrGecersizBicim = 0x8004022F;
constexpr std::uint32_t HrZamanAsimi = 0x800705B4;
constexpr std::uint32_t HrSinifYok = 0x80040154;
constexpr std::uint32_t HrBasarisiz = 0x80004005;
constexpr std::uint32_t HrIptal = 0x800704C7;
// The preroll's waits look at the caller's cancel this often.
constexpr GstClockTime IptalAraligi = 20 * GST_MSECOND;

// The longest Ac waits for the medium to preroll (a stream that never answers).
constexpr GstClockTime OnYuklemeSiniri = 5 * GST_SECOND;
// How long a live source (no preroll) is given to fail to connect in Ac.
constexpr GstClockTime CanliDenemeSuresi = 1500 * GST_MSECOND;
// Element names in Bilgi are cut to this many characters.
constexpr qsizetype FiltreAdiSiniri = 128;

std::uint32_t HataKodu(const GError* AHata)
{
    if (!AHata)
        return HrBasarisiz;
    if (AHata->domain == GST_RESOURCE_ERROR) {
        if (AHata->code == GST_RESOURCE_ERROR_NOT_FOUND)
            return HrDosyaYok;
        if (AHata->code == GST_RESOURCE_ERROR_NOT_AUTHORIZED)
            return HrErisimYok;
    } else if (AHata->domain == GST_STREAM_ERROR) {
        switch (AHata->code) {
        case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        case GST_STREAM_ERROR_CODEC_NOT_FOUND:
        case GST_STREAM_ERROR_WRONG_TYPE:
        case GST_STREAM_ERROR_NOT_IMPLEMENTED:
            return HrDesteklenmiyor;
        case GST_STREAM_ERROR_DEMUX:
        case GST_STREAM_ERROR_FORMAT:
            return HrGecersizBicim;
        default:
            break;
        }
    } else if (AHata->domain == GST_CORE_ERROR && AHata->code == GST_CORE_ERROR_MISSING_PLUGIN) {
        return HrDesteklenmiyor;
    }
    return HrBasarisiz;
}

QString HrMetni(const char* ABicim, std::uint32_t AHr)
{
    return QString::asprintf(ABicim, static_cast<unsigned>(AHr));
}

// The code of an ERROR message, and its details for the log ("" when there are none).
std::uint32_t MesajHatasi(GstMessage* AMesaj, QString* AAyrinti)
{
    GError* hata = nullptr;
    gchar* ayiklama = nullptr;
    gst_message_parse_error(AMesaj, &hata, &ayiklama);
    std::uint32_t hr = HataKodu(hata);
    // A file that exists but may not be read: the source reports it as an open failure, with
    // the system's reason in the details only.
    if (hr == HrBasarisiz && hata && hata->domain == GST_RESOURCE_ERROR &&
        (hata->code == GST_RESOURCE_ERROR_OPEN_READ ||
         hata->code == GST_RESOURCE_ERROR_OPEN_READ_WRITE) &&
        ayiklama && std::strstr(ayiklama, std::strerror(EACCES)) != nullptr)
        hr = HrErisimYok;
    if (AAyrinti) {
        *AAyrinti =
            QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(AMesaj))) + QStringLiteral(": ") +
            QString::fromUtf8(hata ? hata->message : "") +
            (ayiklama ? QStringLiteral(" (") + QString::fromUtf8(ayiklama) + QStringLiteral(")")
                      : QString());
    }
    g_clear_error(&hata);
    g_free(ayiklama);
    if (AAyrinti)
        *AAyrinti = AAyrinti->simplified();
    return hr;
}

QString IstisnaMetni(const std::exception& AIstisna)
{
    const char* ad = typeid(AIstisna).name();
    int durum = 0;
    char* acik = abi::__cxa_demangle(ad, nullptr, nullptr, &durum);
    QString sonuc = QString::fromUtf8(durum == 0 && acik ? acik : ad);
    std::free(acik);
    return sonuc + QStringLiteral(": ") + QString::fromUtf8(AIstisna.what());
}

// The picture sink: ximagesink draws into a foreign X11 window without Xv or GL, and
// reports the window's size, so playbin's own converter scales the picture to it (with
// borders that keep its shape). glimagesink drew nothing a screen grab of Xvfb could see.
constexpr const char* VideoCikisi = "ximagesink";

GstElement* SahteCikis()
{
    GstElement* cikis = gst_element_factory_make("fakesink", nullptr);
    if (cikis)
        g_object_set(cikis, "sync", TRUE, nullptr);
    return cikis;
}

// The picture window the video sink draws into. Mouse and keys go to the parent (the video
// widget): the window takes no input, and whatever X11 still delivers to it is passed up.
// Holds its own reference to the pipeline until Birak: every repaint (expose, resize) asks
// the sink to redraw, and a window destroyed with its parent first stops the pipeline, so the
// sink never draws into a window that is gone.
class TDsVideoPenceresi : public QWidget {
public:
    TDsVideoPenceresi(QWidget* AEbeveyn, GstElement* AGrafik)
        : QWidget(AEbeveyn), FGrafik(GST_ELEMENT(gst_object_ref(AGrafik)))
    {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(false);
    }
    ~TDsVideoPenceresi() override
    {
        if (FGrafik)
            gst_element_set_state(FGrafik, GST_STATE_NULL);
        Birak();
    }
    // The engine has stopped the pipeline and takes the window down itself.
    void Birak()
    {
        if (FGrafik)
            gst_object_unref(FGrafik);
        FGrafik = nullptr;
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FGrafik)
            gst_video_overlay_expose(GST_VIDEO_OVERLAY(FGrafik));
    }
    void mousePressEvent(QMouseEvent* AOlay) override { Ilet(AOlay); }
    void mouseReleaseEvent(QMouseEvent* AOlay) override { Ilet(AOlay); }
    void mouseMoveEvent(QMouseEvent* AOlay) override { Ilet(AOlay); }
    void wheelEvent(QWheelEvent* AOlay) override
    {
        if (QWidget* ebeveyn = parentWidget()) {
            QWheelEvent kopya(mapTo(ebeveyn, AOlay->position().toPoint()), AOlay->globalPosition(),
                              AOlay->pixelDelta(), AOlay->angleDelta(), AOlay->buttons(),
                              AOlay->modifiers(), AOlay->phase(), AOlay->inverted());
            QCoreApplication::sendEvent(ebeveyn, &kopya);
        }
    }

private:
    GstElement* FGrafik;

    QElapsedTimer FSonBasis;
    QPoint FSonBasisYeri;

    // Only where the window server ignores the empty input region: presses reach this window
    // and Qt makes no double click of them here, so a second quick press near the first
    // also goes to the parent as a double click.
    void Ilet(QMouseEvent* AOlay)
    {
        QWidget* ebeveyn = parentWidget();
        if (!ebeveyn)
            return;
        const QPointF yer = mapTo(ebeveyn, AOlay->position().toPoint());
        QMouseEvent kopya(AOlay->type(), yer, AOlay->globalPosition(), AOlay->button(),
                          AOlay->buttons(), AOlay->modifiers());
        QCoreApplication::sendEvent(ebeveyn, &kopya);
        if (AOlay->type() != QEvent::MouseButtonPress)
            return;
        const QPoint burasi = AOlay->globalPosition().toPoint();
        const bool cift =
            FSonBasis.isValid() &&
            FSonBasis.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
            (burasi - FSonBasisYeri).manhattanLength() <=
                QGuiApplication::styleHints()->mouseDoubleClickDistance();
        if (cift) {
            FSonBasis.invalidate();
            QMouseEvent ciftTik(QEvent::MouseButtonDblClick, yer, AOlay->globalPosition(),
                                AOlay->button(), AOlay->buttons(), AOlay->modifiers());
            QCoreApplication::sendEvent(ebeveyn, &ciftTik);
        } else {
            FSonBasis.start();
            FSonBasisYeri = burasi;
        }
    }
};

// What the bus sync handlers may reach, by the number of their medium: the receiver of
// WM_MOTOR_OLAY and the window for the sink. Handlers run on GStreamer's streaming threads;
// engines add, change and remove entries on the thread of the call (the window thread, or the
// opener thread during Ac), the video widget's watch on the window thread. A handler whose
// entry is gone posts nothing. Never destroyed, so a late handler cannot outlive it.
// Grafik: a reference of the entry's own to the pipeline, so that the video widget going
// away (on the window thread, maybe while Ac still runs elsewhere) can stop it.
struct TDsKayit {
    QObject* Alici = nullptr;
    WId Pencere = 0;
    GstElement* Grafik = nullptr;
};
struct TDsDefter {
    std::mutex Kilit;
    // Kilit altında.
    std::unordered_map<std::uintptr_t, TDsKayit> Kayitlar;
    std::uintptr_t SonOturum = 0;
};

TDsDefter& Defter()
{
    static TDsDefter* const defter = new TDsDefter;
    return *defter;
}

// Streaming thread (any thread that posts on the bus). Answers the sink's request for a
// window and posts WM_MOTOR_OLAY for a queued message; never touches the engine.
GstBusSyncReply DsSenkronIsleyici(GstBus*, GstMessage* AMesaj, gpointer AVeri)
{
    const auto oturum = reinterpret_cast<std::uintptr_t>(AVeri);
    TDsDefter& defter = Defter();
    const bool pencereIstegi = gst_is_video_overlay_prepare_window_handle_message(AMesaj);
    WId pencere = 0;
    {
        std::lock_guard kilit(defter.Kilit);
        const auto kayit = defter.Kayitlar.find(oturum);
        if (kayit != defter.Kayitlar.end()) {
            pencere = kayit->second.Pencere;
            if (!pencereIstegi && kayit->second.Alici)
                QCoreApplication::postEvent(kayit->second.Alici, new QEvent(MotorOlayTuru));
        }
    }
    if (!pencereIstegi)
        return GST_BUS_PASS;
    // The window outlives this call: the engine stops the pipeline, which waits for this
    // thread, before it destroys the window.
    if (pencere) {
        GstVideoOverlay* kaplama = GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(AMesaj));
        gst_video_overlay_handle_events(kaplama, FALSE);
        gst_video_overlay_set_window_handle(kaplama, static_cast<guintptr>(pencere));
    }
    gst_message_unref(AMesaj);
    return GST_BUS_DROP;
}

} // namespace

// GStreamer is started by the first Ac (gst_init_check), not here: the program starts
// without the framework's registry scan while the FFmpeg engine plays.
void TDirectShowMotor::SistemiBaslat() {}

TDirectShowMotor::TDirectShowMotor() = default;

TDirectShowMotor::~TDirectShowMotor()
{
    Kapat();
}

QString TDirectShowMotor::Ad()
{
    return QStringLiteral("DirectShow (sistem)");
}

namespace {

// A local path (no "://", or a file: URI) that names something other than a regular file or a
// folder, after links: a FIFO or a device would hold the pipeline's start for good (no writer)
// or read without end. A folder or a missing file is left to the framework's own error.
bool NormalDosyaDegil(const QString& ADosya)
{
    QByteArray yol;
    if (!ADosya.contains(QStringLiteral("://"))) {
        yol = QFile::encodeName(ADosya);
    } else if (ADosya.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive)) {
        gchar* ad = g_filename_from_uri(ADosya.toUtf8().constData(), nullptr, nullptr);
        if (ad == nullptr)
            return false;
        yol = ad;
        g_free(ad);
    } else {
        return false;
    }
    struct stat durum {};
    return !yol.isEmpty() && stat(yol.constData(), &durum) == 0 && !S_ISREG(durum.st_mode) &&
           !S_ISDIR(durum.st_mode);
}

} // namespace

// Starts GStreamer when nobody has (thread-safe), makes the playbin and gives it the medium.
// False when the framework or playbin is missing.
bool TDirectShowMotor::GrafikYarat(const QString& ADosya)
{
    GError* ilkHata = nullptr;
    GstElement* grafik = gst_init_check(nullptr, nullptr, &ilkHata)
                             ? gst_element_factory_make("playbin", nullptr)
                             : nullptr;
    g_clear_error(&ilkHata);
    if (!grafik)
        return false;
    FGrafik = GST_ELEMENT(gst_object_ref_sink(grafik));

    // A stream address goes as it is; a path in the file system's encoding becomes an
    // escaped file URI (relative paths against the current folder).
    const bool adres = ADosya.contains(QStringLiteral("://"));
    const QByteArray yol = adres ? ADosya.toUtf8() : QFile::encodeName(ADosya);
    gchar* uri = adres           ? g_strdup(yol.constData())
                 : yol.isEmpty() ? nullptr
                                 : gst_filename_to_uri(yol.constData(), nullptr);
    FUriVar = uri != nullptr;
    if (uri) {
        g_object_set(FGrafik, "uri", uri, nullptr);
        g_free(uri);
    }
    return true;
}

// The sinks. A picture needs a native X11 window; otherwise the picture goes nowhere and the
// medium still plays by the clock. True when the picture goes to a window.
bool TDirectShowMotor::CikislariKur(bool AYerelPencere)
{
    GstElement* videoCikis =
        AYerelPencere ? gst_element_factory_make(VideoCikisi, nullptr) : nullptr;
    const bool resimCikisi = videoCikis != nullptr;
    FPikselOraniDegisti = false;
    if (!videoCikis)
        videoCikis = SahteCikis();
    if (videoCikis)
        g_object_set(FGrafik, "video-sink", videoCikis, nullptr);
    GstElement* sesCikis = SesZinciri();
    if (sesCikis)
        g_object_set(FGrafik, "audio-sink", sesCikis, nullptr);
    return resimCikisi;
}

// The sound sink: rgvolume (the gain of KazancAyarla) ! [audioamplify ! equalizer-10bands: the
// equaliser] ! audioconvert ! autoaudiosink, in a bin; autoaudiosink itself falls back to a clocked
// fake sink when no device opens. Without the replaygain elements the automatic sink alone (the
// gain is then not applied).
GstElement* TDirectShowMotor::SesZinciri()
{
    GstElement* cikis = gst_element_factory_make("autoaudiosink", nullptr);
    if (!cikis)
        return SahteCikis();
    GstElement* kazanc = gst_element_factory_make("rgvolume", nullptr);
    GstElement* cevirici = gst_element_factory_make("audioconvert", nullptr);
    GstElement* zincir = kazanc && cevirici ? gst_bin_new("ses_zinciri") : nullptr;
    if (!zincir) {
        for (GstElement* oge : {kazanc, cevirici})
            if (oge)
                gst_object_unref(gst_object_ref_sink(oge));
        GunlukYaz("DS: rgvolume yok, kazanc uygulanmaz");
        return cikis;
    }
    gst_bin_add_many(GST_BIN(zincir), kazanc, cevirici, cikis, nullptr);
    if (!EsitleyiciEkle(zincir, kazanc, cevirici))
        gst_element_link_many(kazanc, cevirici, cikis, nullptr);
    else
        gst_element_link(cevirici, cikis);
    GstPad* giris = gst_element_get_static_pad(kazanc, "sink");
    gst_element_add_pad(zincir, gst_ghost_pad_new("sink", giris));
    gst_object_unref(giris);
    FKazanc = GST_ELEMENT(gst_object_ref(kazanc));
    KazancUygula();
    return zincir;
}

void TDirectShowMotor::KazancAyarla(double ADb, double ATepe)
{
    double carpan = std::pow(10.0, ADb / 20.0);
    // A peak not known is taken for full scale: a gain alone never lifts the sound above it.
    carpan = std::min(carpan, 1.0 / (ATepe > 0 && std::isfinite(ATepe) ? ATepe : 1.0));
    FKazancDb = std::isfinite(carpan) && carpan > 0 ? 20.0 * std::log10(carpan) : 0.0;
    KazancUygula();
}

// The gain goes to rgvolume as its gain for streams without tags, with no pre-amplification.
// rgvolume takes such a stream's peak for full scale and holds the gain to its headroom, so
// the headroom is the gain itself (the peak is applied already): a stream without ReplayGain
// tags is scaled by exactly that.
void TDirectShowMotor::KazancUygula()
{
    if (!FKazanc)
        return;
    const double db = std::clamp(FKazancDb, -60.0, 60.0);
    g_object_set(FKazanc, "album-mode", FALSE, "pre-amp", 0.0, "headroom", std::max(0.0, db),
                 "fallback-gain", db, nullptr);
}

// The entry the bus handler finds by the medium's number, and the watch on the video widget
// going away. Connecting is thread-safe; the watch runs on the window thread, where the
// widget is destroyed, and touches only the entry (under its lock), an atomic flag and the
// pipeline's state. The receiver is entered by AliciKaydet once the medium has prerolled.
void TDirectShowMotor::Kaydet(QWidget* AVideoPencere)
{
    TDsDefter& defter = Defter();
    {
        std::lock_guard kilit(defter.Kilit);
        FOturum = ++defter.SonOturum;
        defter.Kayitlar[FOturum].Grafik = GST_ELEMENT(gst_object_ref(FGrafik));
    }
    const std::uintptr_t oturum = FOturum;
    if (AVideoPencere) {
        // The picture window goes with the widget: the pipeline stops first, so the sink never
        // draws into a window that is gone, and it must not run again.
        FPencereBaglantisi = QObject::connect(
            AVideoPencere, &QObject::destroyed, AVideoPencere,
            [this, oturum] {
                FPencereGitti = true;
                GstElement* grafik = nullptr;
                {
                    TDsDefter& tumu = Defter();
                    std::lock_guard kilit(tumu.Kilit);
                    const auto kayit = tumu.Kayitlar.find(oturum);
                    if (kayit != tumu.Kayitlar.end()) {
                        kayit->second.Pencere = 0;
                        if (kayit->second.Grafik)
                            grafik = GST_ELEMENT(gst_object_ref(kayit->second.Grafik));
                    }
                }
                if (grafik) {
                    gst_element_set_state(grafik, GST_STATE_NULL);
                    gst_object_unref(grafik);
                }
            },
            Qt::DirectConnection);
    }
}

// From here on the bus handler posts WM_MOTOR_OLAY to ABildirim for every message: not while
// the medium prerolls (Ac reads those messages itself), so an open posts nothing for the
// preroll. A message that came between Ac's last look at the bus and this stays queued for
// the next OlayIsle.
void TDirectShowMotor::AliciKaydet(QWidget* ABildirim)
{
    if (!ABildirim)
        return;
    const std::uintptr_t oturum = FOturum;
    {
        TDsDefter& defter = Defter();
        std::lock_guard kilit(defter.Kilit);
        defter.Kayitlar[oturum].Alici = ABildirim;
    }
    FAliciBaglantisi = QObject::connect(
        ABildirim, &QObject::destroyed, ABildirim,
        [oturum] {
            TDsDefter& tumu = Defter();
            std::lock_guard kilit(tumu.Kilit);
            const auto kayit = tumu.Kayitlar.find(oturum);
            if (kayit != tumu.Kayitlar.end())
                kayit->second.Alici = nullptr;
        },
        Qt::DirectConnection);
}

// The engine's own picture window, a child of the video widget. On the widget's thread a
// native child widget; on an opener thread a plain X11 child window of the widget's native
// window (made by the caller beforehand; only its id is read here).
void TDirectShowMotor::PencereYarat(QWidget* AVideoPencere)
{
    WId pencereNo = 0;
    if (QThread::currentThread() == AVideoPencere->thread()) {
        auto* cocuk = new TDsVideoPenceresi(AVideoPencere, FGrafik);
        cocuk->setGeometry(AVideoPencere->rect());
        pencereNo = cocuk->winId();
        if (QWindow* pencere = cocuk->windowHandle())
            pencere->setFlag(Qt::WindowTransparentForInput, true);
        FVideo = cocuk;
    } else {
        FXVideo = TDsXPencere::Yarat(static_cast<std::uint64_t>(AVideoPencere->internalWinId()));
        if (!FXVideo) {
            GunlukYaz("DS: video penceresi yaratilamadi (yerel pencere yok)");
            return;
        }
        pencereNo = static_cast<WId>(FXVideo->No());
    }
    TDsDefter& defter = Defter();
    std::lock_guard kilit(defter.Kilit);
    defter.Kayitlar[FOturum].Pencere = pencereNo;
}

bool TDirectShowMotor::ResimPenceresiVar() const
{
    return FVideo || FXVideo;
}

// Takes the picture window down, the pipeline stopped already.
void TDirectShowMotor::ResimPenceresiniKaldir()
{
    FCizimBildirici.reset();
    if (FVideo) {
        static_cast<TDsVideoPenceresi*>(FVideo.data())->Birak();
        delete FVideo.data();
    }
    FVideo = nullptr;
    if (FXVideo) {
        // A window that went with its parent is not there to be destroyed.
        if (FPencereGitti)
            FXVideo->Terket();
        FXVideo.reset();
    }
}

// RenderFile: builds the chain and prerolls to PAUSED, with a bounded wait. 0 when the medium
// is ready, else the code of the failure, with the framework's details in AAyrinti.
std::uint32_t TDirectShowMotor::OnYukle(QString& AAyrinti)
{
    std::uint32_t hr = FUriVar ? 0 : HrDosyaYok;
    GstStateChangeReturn durum =
        FUriVar ? gst_element_set_state(FGrafik, GST_STATE_PAUSED) : GST_STATE_CHANGE_FAILURE;
    if (durum == GST_STATE_CHANGE_NO_PREROLL) {
        // A live source prerolls nothing; a connection it cannot make fails shortly after,
        // so it is given a short time to fail before the open counts as done.
        const gint64 son = g_get_monotonic_time() + CanliDenemeSuresi / GST_USECOND;
        while (hr == 0 && g_get_monotonic_time() < son) {
            if (IptalEdildi()) {
                hr = HrIptal;
                AAyrinti = QStringLiteral("acilis iptal edildi");
                break;
            }
            GstMessage* mesaj = gst_bus_timed_pop_filtered(FOlay, IptalAraligi, GST_MESSAGE_ERROR);
            if (mesaj) {
                hr = MesajHatasi(mesaj, &AAyrinti);
                gst_message_unref(mesaj);
            }
        }
    }
    if (durum == GST_STATE_CHANGE_ASYNC) {
        const gint64 son = g_get_monotonic_time() + OnYuklemeSiniri / GST_USECOND;
        while (hr == 0) {
            const gint64 kalan = son - g_get_monotonic_time();
            if (kalan <= 0) {
                hr = HrZamanAsimi;
                AAyrinti = QStringLiteral("on yukleme zaman asimi");
                break;
            }
            if (IptalEdildi()) {
                hr = HrIptal;
                AAyrinti = QStringLiteral("acilis iptal edildi");
                break;
            }
            GstMessage* mesaj = gst_bus_timed_pop_filtered(
                FOlay, std::min(static_cast<GstClockTime>(kalan) * GST_USECOND, IptalAraligi),
                static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE |
                                            GST_MESSAGE_TOC));
            if (!mesaj)
                continue;
            if (GST_MESSAGE_TYPE(mesaj) == GST_MESSAGE_TOC)
                BolumMesaji(mesaj);
            else if (GST_MESSAGE_TYPE(mesaj) == GST_MESSAGE_ERROR)
                hr = MesajHatasi(mesaj, &AAyrinti);
            else if (GST_MESSAGE_SRC(mesaj) == GST_OBJECT(FGrafik))
                durum = GST_STATE_CHANGE_SUCCESS;
            gst_message_unref(mesaj);
            if (durum == GST_STATE_CHANGE_SUCCESS)
                break;
        }
    }
    // An error posted while the chain was built fails the open even when a part prerolled.
    while (GstMessage* mesaj = gst_bus_pop(FOlay)) {
        if (GST_MESSAGE_TYPE(mesaj) == GST_MESSAGE_ERROR && hr == 0)
            hr = MesajHatasi(mesaj, &AAyrinti);
        else if (GST_MESSAGE_TYPE(mesaj) == GST_MESSAGE_TOC)
            BolumMesaji(mesaj);
        gst_message_unref(mesaj);
    }
    if (hr == 0 && durum == GST_STATE_CHANGE_FAILURE)
        hr = HrBasarisiz;
    return hr;
}

// The prerolled pipeline: its capabilities, and whether it shows a picture (the picture
// window is dropped when it does not).
void TDirectShowMotor::AcilisiTamamla()
{
    FKontrol = GST_ELEMENT(gst_object_ref(FGrafik));
    FArama = GST_ELEMENT(gst_object_ref(FGrafik));
    FSes = GST_ELEMENT(gst_object_ref(FGrafik));

    FVideoVar = false;
    gint videoSayisi = 0;
    g_object_get(FGrafik, "n-video", &videoSayisi, nullptr);
    if (videoSayisi > 0 && ResimPenceresiVar()) {
        FVideoVar = true;
    } else if (ResimPenceresiVar()) {
        {
            TDsDefter& defter = Defter();
            std::lock_guard kilit(defter.Kilit);
            defter.Kayitlar[FOturum].Pencere = 0;
        }
        ResimPenceresiniKaldir();
    }
    SesUygula();
}

bool TDirectShowMotor::KesilebilirAc(const QString& ADosya, QWidget* AVideoPencere,
                                     QWidget* ABildirim, const std::atomic<bool>& AIptal)
{
    FIptal = &AIptal;
    const bool acildi = Ac(ADosya, AVideoPencere, ABildirim);
    FIptal = nullptr;
    return acildi;
}

bool TDirectShowMotor::Ac(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim)
{
    Kapat();
    FHata.clear();
    FDosya = ADosya;
    FPencere = AVideoPencere;
    try {
        if (NormalDosyaDegil(ADosya)) {
            FHata = HrMetni("bu dosya sistem DirectShow ile acilmiyor (hr=0x%.8X)", HrBasarisiz) +
                    QStringLiteral(" - normal bir dosya degil (FIFO, aygit ya da soket)");
            FDurum = odHata;
            GunlukYaz(QString(QStringLiteral("DS RenderFile HATA ") + ADosya + QStringLiteral(" ") +
                              FHata)
                          .toStdU16String());
            return false;
        }
        if (!GrafikYarat(ADosya)) {
            FHata = HrMetni("FilterGraph yaratilamadi (hr=0x%.8X) - gstreamer1.0-plugins-base?",
                            HrSinifYok);
            FDurum = odHata;
            GunlukYaz(QString(QStringLiteral("DS: ") + FHata).toStdU16String());
            return false;
        }
        const bool yerelPencere =
            AVideoPencere && QGuiApplication::platformName() == QStringLiteral("xcb");
        const bool resimCikisi = CikislariKur(yerelPencere);
        FilmKur(ADosya);
        Kaydet(AVideoPencere);
        if (resimCikisi)
            PencereYarat(AVideoPencere);
        FOlay = gst_element_get_bus(FGrafik);
        gst_bus_set_sync_handler(FOlay, DsSenkronIsleyici, reinterpret_cast<gpointer>(FOturum),
                                 nullptr);

        QString ayrinti;
        const std::uint32_t hr = FPencereGitti ? HrBasarisiz : OnYukle(ayrinti);
        if (hr != 0) {
            FHata = HrMetni("bu dosya sistem DirectShow ile acilmiyor (hr=0x%.8X)", hr);
            FDurum = odHata;
            GunlukYaz(QString(QStringLiteral("DS RenderFile HATA ") + ADosya + QStringLiteral(" ") +
                              FHata + QStringLiteral(" filtreler: ") + FiltreAdlari())
                          .toStdU16String());
            if (!ayrinti.isEmpty())
                GunlukYaz(
                    QString(QStringLiteral("DS hata ayrintisi: ") + ayrinti).toStdU16String());
            Kapat();
            return false;
        }
        AcilisiTamamla();
        HiziUygula();
        SesGecikmesiUygula();
        GecmeliUygula();
        AliciKaydet(ABildirim);
        FDurum = odDurdu;
        GunlukYaz(QString(QStringLiteral("DS acildi: ") + ADosya + QStringLiteral(" video=") +
                          (FVideoVar ? QStringLiteral("True") : QStringLiteral("False")) +
                          QStringLiteral(" filtreler: ") + FiltreAdlari())
                      .toStdU16String());
        return true;
    } catch (const std::exception& AIstisna) {
        FHata = IstisnaMetni(AIstisna);
    } catch (...) {
        FHata = QStringLiteral("istisna");
    }
    FDurum = odHata;
    IstisnaYaz("DS.Ac");
    Kapat();
    return false;
}

void TDirectShowMotor::Kapat()
{
    // From here on the closed medium posts nothing and draws into no window.
    GstElement* kayitGrafigi = nullptr;
    if (FOturum) {
        TDsDefter& defter = Defter();
        std::lock_guard kilit(defter.Kilit);
        const auto kayit = defter.Kayitlar.find(FOturum);
        if (kayit != defter.Kayitlar.end()) {
            kayitGrafigi = kayit->second.Grafik;
            defter.Kayitlar.erase(kayit);
        }
        FOturum = 0;
    }
    QObject::disconnect(FAliciBaglantisi);
    QObject::disconnect(FPencereBaglantisi);
    if (FOlay)
        gst_bus_set_sync_handler(FOlay, nullptr, nullptr, nullptr);
    try {
        if (FGrafik)
            gst_element_set_state(FGrafik, GST_STATE_NULL);
        if (FVideo)
            FVideo->hide();
    } catch (...) {
    }
    if (kayitGrafigi)
        gst_object_unref(kayitGrafigi);
    if (FOlay) {
        gst_object_unref(FOlay);
        FOlay = nullptr;
    }
    ResimPenceresiniKaldir();
    for (GstElement** ref : {&FEsit, &FOnKazanc, &FKazanc, &FSes, &FArama, &FKontrol, &FGrafik}) {
        if (*ref) {
            gst_object_unref(*ref);
            *ref = nullptr;
        }
    }
    FVideoVar = false;
    FUriVar = false;
    FPencereGitti = false;
    FSonda = false;
    if (FDurum != odHata)
        FDurum = odKapali;
}

// Window thread: the X11 picture window's exposures are read on this thread from the first
// call that shows or places it, and each one has the sink draw the last picture again (the
// widget's own paint does that for the other kind).
void TDirectShowMotor::CizimIzle()
{
    if (FCizimBildirici || !FXVideo || !FVideoVar)
        return;
    FCizimBildirici = std::make_unique<QSocketNotifier>(FXVideo->Tanitici(), QSocketNotifier::Read);
    QObject::connect(FCizimBildirici.get(), &QSocketNotifier::activated, FCizimBildirici.get(),
                     [this] {
                         if (FXVideo && FXVideo->YenidenCizilmeli() && FGrafik && !FPencereGitti)
                             gst_video_overlay_expose(GST_VIDEO_OVERLAY(FGrafik));
                     });
}

void TDirectShowMotor::Oynat()
{
    FSonda = false;
    if (FKontrol && CalisabilirMi() &&
        gst_element_set_state(FKontrol, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE)
        FDurum = odOynuyor;
    if (!FVideoVar || FPencereGitti)
        return;
    if (FVideo) {
        FVideo->show();
        FVideo->raise();
    }
    if (FXVideo) {
        CizimIzle();
        FXVideo->Goster();
    }
}

void TDirectShowMotor::Duraklat()
{
    FSonda = false;
    if (FKontrol && CalisabilirMi() &&
        gst_element_set_state(FKontrol, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE)
        FDurum = odDuraklatti;
}

// Stop keeps the pipeline ready to run (PAUSED), so the duration stays known and the first
// picture is shown again after the seek to 0.
void TDirectShowMotor::Durdur()
{
    FSonda = false;
    if (!FKontrol)
        return;
    if (CalisabilirMi()) {
        gst_element_set_state(FKontrol, GST_STATE_PAUSED);
        KonumaGit(0);
    }
    FDurum = odDurdu;
}

TOynatmaDurumu TDirectShowMotor::Durum()
{
    return FDurum;
}

std::int64_t TDirectShowMotor::SureMs()
{
    gint64 ns = 0;
    if (FArama && gst_element_query_duration(FArama, GST_FORMAT_TIME, &ns))
        return DsZamanMs(ns);
    return 0;
}

std::int64_t TDirectShowMotor::KonumMs()
{
    gint64 ns = 0;
    if (FArama && gst_element_query_position(FArama, GST_FORMAT_TIME, &ns))
        return DsZamanMs(ns);
    return 0;
}

void TDirectShowMotor::KonumaGit(std::int64_t AMs)
{
    if (!FArama || !CalisabilirMi())
        return;
    // GStreamer reads a negative start as a huge one and ends the medium; the start it is.
    AMs = std::max<std::int64_t>(AMs, 0);
    gst_element_seek(FArama, 1.0, GST_FORMAT_TIME,
                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, AMs * static_cast<gint64>(GST_MSECOND), GST_SEEK_TYPE_NONE,
                     0);
    // After the end the pipeline still runs: the seek plays on from there.
    if (std::exchange(FSonda, false) && FDurum == odDurdu)
        FDurum = odOynuyor;
}

void TDirectShowMotor::SesAyarla(std::int32_t AYuzde)
{
    FSesYuzde = std::clamp(AYuzde, 0, 100);
    SesUygula();
}

bool TDirectShowMotor::VideoVar()
{
    return FVideoVar;
}

void TDirectShowMotor::VideoYerlestir(const TRect& ARect)
{
    if (!FVideoVar || FPencereGitti)
        return;
    FAlan = ARect;
    const TRect alan = ResimAlani();
    const std::int32_t w = alan.Right - alan.Left;
    const std::int32_t h = alan.Bottom - alan.Top;
    EnBoyOraniUygula();
    if (FVideo)
        FVideo->setGeometry(alan.Left, alan.Top, w, h);
    if (FXVideo) {
        CizimIzle();
        FXVideo->Yerlestir(alan.Left, alan.Top, w, h);
        if (FGrafik)
            gst_video_overlay_expose(GST_VIDEO_OVERLAY(FGrafik));
    }
}

// False once the picture window went with its parent before Kapat: the pipeline is stopped
// and must not run again, or the sink would draw into a window that no longer exists.
bool TDirectShowMotor::CalisabilirMi() const
{
    return !(FVideoVar && FPencereGitti);
}

QString TDirectShowMotor::SonHata()
{
    return FHata;
}

QString TDirectShowMotor::Bilgi()
{
    return FiltreAdlari();
}

bool TDirectShowMotor::OlayIsle()
{
    if (!FOlay)
        return false;
    bool sonuc = false;
    while (GstMessage* mesaj = gst_bus_pop(FOlay)) {
        switch (GST_MESSAGE_TYPE(mesaj)) {
        case GST_MESSAGE_EOS:
            FDurum = odDurdu;
            FSonda = true;
            sonuc = true;
            break;
        case GST_MESSAGE_ERROR: {
            QString ayrinti;
            FHata = HrMetni("oynatma hatasi (hr=0x%.8X)", MesajHatasi(mesaj, &ayrinti));
            FDurum = odHata;
            sonuc = true;
            GunlukYaz(QString(QStringLiteral("DS hata ayrintisi: ") + ayrinti).toStdU16String());
            break;
        }
        default:
            break;
        }
        gst_message_unref(mesaj);
    }
    return sonuc;
}

// The long names of the pipeline's elements, in the order the recursive iterator gives them.
QString TDirectShowMotor::FiltreAdlari()
{
    QString metin;
    if (!FGrafik || !GST_IS_BIN(FGrafik))
        return metin;
    GstIterator* yineleyici = gst_bin_iterate_recurse(GST_BIN(FGrafik));
    GValue deger = G_VALUE_INIT;
    bool bitti = false;
    while (!bitti) {
        switch (gst_iterator_next(yineleyici, &deger)) {
        case GST_ITERATOR_OK: {
            auto* oge = GST_ELEMENT(g_value_get_object(&deger));
            GstElementFactory* fabrika = gst_element_get_factory(oge);
            const gchar* ad =
                fabrika ? gst_element_factory_get_metadata(fabrika, GST_ELEMENT_METADATA_LONGNAME)
                        : nullptr;
            QString parca = QString::fromUtf8(ad ? ad : GST_OBJECT_NAME(oge)).left(FiltreAdiSiniri);
            if (!metin.isEmpty())
                metin += QStringLiteral(" | ");
            metin += parca;
            g_value_reset(&deger);
            break;
        }
        case GST_ITERATOR_RESYNC:
            metin.clear();
            gst_iterator_resync(yineleyici);
            break;
        default:
            bitti = true;
            break;
        }
    }
    g_value_unset(&deger);
    gst_iterator_free(yineleyici);
    return metin;
}

void TDirectShowMotor::SesUygula()
{
    if (FSes)
        g_object_set(FSes, "volume", DsSesKazanci(DsSesDegeri(FSesYuzde)), nullptr);
}

std::int32_t DsSesDegeri(std::int32_t AYuzde)
{
    const int p = std::clamp(AYuzde, 0, 100);
    if (p == 0)
        return -10000;
    return std::max(-10000, static_cast<std::int32_t>(std::lround(2000.0 * std::log10(p / 100.0))));
}

double DsSesKazanci(std::int32_t ADeger)
{
    return ADeger <= -10000 ? 0.0 : std::pow(10.0, ADeger / 2000.0);
}

std::int64_t DsZamanMs(std::int64_t ANs)
{
    return ANs > 0 ? ANs / 1000000 : 0;
}
