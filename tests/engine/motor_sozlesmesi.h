// The engine contract, written once for every engine: a type-parameterised GoogleTest suite
// (MotorSozlesmesi) that each engine's test program instantiates with a description of its
// engine:
//   INSTANTIATE_TYPED_TEST_SUITE_P(FFMotor, MotorSozlesmesi, ::testing::Types<TFFSozlesme>);
// A description E gives
//   static std::vector<TMotorSecenegi> Secenekler();  the ways the engine is built (for one,
//                                     with each sound device); the first is the plain one
//   static bool AcmaHatasi(const QString& AHata);  whether AHata is the engine's reason for a
//                                     medium it could not open
//   static constexpr bool OynamadanBildirmez;  true when the engine posts nothing between an
//                                     open and the first Oynat (the system framework's bus
//                                     may post the medium's own messages then)
// The contract: a medium opened on a thread of its own is played, paused, sought and played
// to its end (reported exactly once) and closed from the window's thread; an open that waits
// on a server that never answers, given up by the caller, is closed and released cleanly.
// Generated media (ZELVARO_MEDYA_DIR) and a local server (ag_sunucu.h); the event loop of
// this thread turns all along, as the window's does.
#pragma once

#include "ag_sunucu.h"
#include "qt_bekle.h"
#include "u_zelvaro_motor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// One way to build an engine: its name in failure messages, and the factory.
struct TMotorSecenegi {
    std::string Ad;
    std::function<std::shared_ptr<IZelvaroMotor>()> Yarat;
};

// Counts the engine's notifications and, when Motor is set, answers each with OlayIsle as the
// window does, counting the true answers (the end of the medium).
class TSozlesmeAlici : public QWidget {
public:
    IZelvaroMotor* Motor = nullptr;
    int Olay = 0;
    int Dogru = 0;

protected:
    bool event(QEvent* AOlay) override
    {
        if (AOlay->type() == MotorOlayTuru) {
            ++Olay;
            if (Motor != nullptr && Motor->OlayIsle())
                ++Dogru;
            return true;
        }
        return QWidget::event(AOlay);
    }
};

template <typename E> class MotorSozlesmesi : public ::testing::Test {
protected:
    static QString Medya(const char* AAd) { return QStringLiteral(ZELVARO_MEDYA_DIR "/") + AAd; }
};

TYPED_TEST_SUITE_P(MotorSozlesmesi);

// Opened on another thread (as the window opens), then played, paused, sought, played to the
// end and closed from this one; every way of building the engine, pictures with sound, sound
// alone (two containers) and pictures alone. The end is reported exactly once, through the
// notifier made on this thread.
TYPED_TEST_P(MotorSozlesmesi, AyriIpteAcilirPencereIpindeCalar)
{
    using namespace std::chrono_literals;
    for (const TMotorSecenegi& secenek : TypeParam::Secenekler()) {
        for (const char* ad : {"av.mp4", "audio.mp3", "stereo.wav", "video_only.mkv"}) {
            SCOPED_TRACE(std::string(ad) + ", " + secenek.Ad);
            std::shared_ptr<IZelvaroMotor> motor = secenek.Yarat();
            ASSERT_NE(motor, nullptr);
            TSozlesmeAlici alici;
            alici.Motor = motor.get();
            QWidget video;
            video.resize(160, 120);
            video.winId();
            bool bitti = false, acildi = false;
            QString hata;
            std::thread acici(
                [motor, yol = this->Medya(ad), &video, &alici, &bitti, &acildi, &hata] {
                    const bool sonuc = motor->Ac(yol, &video, &alici);
                    const QString metin = motor->SonHata();
                    QMetaObject::invokeMethod(
                        qApp,
                        [&bitti, &acildi, &hata, sonuc, metin] {
                            acildi = sonuc;
                            hata = metin;
                            bitti = true;
                        },
                        Qt::QueuedConnection);
                });
            ASSERT_TRUE(Bekle([&] { return bitti; }, 10s));
            acici.join();
            ASSERT_TRUE(acildi) << hata.toStdString();
            EXPECT_EQ(motor->Durum(), odDurdu);
            if constexpr (TypeParam::OynamadanBildirmez) {
                EXPECT_EQ(alici.Olay, 0) << "nothing is posted before playing";
            }
            EXPECT_EQ(alici.Dogru, 0) << "no end before playing";

            motor->VideoYerlestir(TRect{0, 0, 160, 120});
            motor->Oynat();
            EXPECT_EQ(motor->Durum(), odOynuyor);
            ASSERT_TRUE(Bekle([&] { return motor->KonumMs() >= 400; }, 3s));

            motor->Duraklat();
            EXPECT_EQ(motor->Durum(), odDuraklatti);
            const std::int64_t durdu = motor->KonumMs();
            Isle(200ms);
            EXPECT_NEAR(static_cast<double>(motor->KonumMs()), static_cast<double>(durdu), 30)
                << "paused, the position holds";

            // From 1.2 s of the 2 s medium to its end.
            motor->KonumaGit(1200);
            QElapsedTimer sure;
            sure.start();
            motor->Oynat();
            ASSERT_TRUE(Bekle([&] { return alici.Dogru > 0; }, 4s));
            EXPECT_GE(sure.elapsed() + 300, motor->SureMs() - 1200)
                << "the medium ended far too early";
            EXPECT_EQ(motor->Durum(), odDurdu);
            EXPECT_NEAR(static_cast<double>(motor->KonumMs()), static_cast<double>(motor->SureMs()),
                        150);
            Isle(100ms);
            EXPECT_EQ(alici.Dogru, 1) << "the end, once";
            EXPECT_FALSE(motor->OlayIsle());

            motor->Kapat();
            EXPECT_EQ(motor->Durum(), odKapali);
            motor.reset();
        }
    }
}

// The caller loses interest in an open that waits on a server that never answers: the open
// finishes on its thread with the engine's reason, the engine comes back to this thread in
// the result and is closed and released here, while this thread's event loop goes on; the
// failed open posts nothing.
TYPED_TEST_P(MotorSozlesmesi, VazgecilenYavasAcmaTemizceBirakilir)
{
    using namespace std::chrono_literals;
    TAgSunucu sunucu = TAgSunucu::Sessiz(800);
    ASSERT_TRUE(sunucu.Hazir());
    TSozlesmeAlici alici;
    std::shared_ptr<IZelvaroMotor> motor = TypeParam::Secenekler().front().Yarat();
    ASSERT_NE(motor, nullptr);
    std::weak_ptr<IZelvaroMotor> izleyici = motor;
    int tik = 0;
    QTimer saat;
    QObject::connect(&saat, &QTimer::timeout, [&] { ++tik; });
    saat.start(20);
    bool kapatildi = false;
    bool acildi = true;
    QString hata;
    QElapsedTimer sure;
    sure.start();
    std::thread acici([m = std::move(motor), adres = QString::fromStdString(sunucu.Adres("a.mp3")),
                       &alici, &kapatildi, &acildi, &hata]() mutable {
        const bool sonuc = m->Ac(adres, nullptr, &alici);
        // Back to the window thread, which closes and releases it.
        QMetaObject::invokeMethod(
            qApp,
            [m = std::move(m), sonuc, &kapatildi, &acildi, &hata]() mutable {
                acildi = sonuc;
                hata = m->SonHata();
                m->Kapat();
                m.reset();
                kapatildi = true;
            },
            Qt::QueuedConnection);
    });
    EXPECT_FALSE(izleyici.expired());
    ASSERT_TRUE(Bekle([&] { return kapatildi; }, 15s));
    acici.join();
    EXPECT_FALSE(acildi);
    EXPECT_TRUE(TypeParam::AcmaHatasi(hata)) << hata.toStdString();
    EXPECT_TRUE(izleyici.expired());
    EXPECT_GE(sunucu.BaglantiSayisi(), 1);
    EXPECT_GE(sure.elapsed(), 700) << "the open waited on the server";
    // The event loop ran all along: about one tick per 20 ms.
    EXPECT_GE(tik, static_cast<int>(sure.elapsed() / 20 / 2));
    Isle(100ms); // what the open might have queued
    EXPECT_EQ(alici.Olay, 0) << "the failed open posted nothing";
}

REGISTER_TYPED_TEST_SUITE_P(MotorSozlesmesi, AyriIpteAcilirPencereIpindeCalar,
                            VazgecilenYavasAcmaTemizceBirakilir);
