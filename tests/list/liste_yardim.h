// Helpers shared by the play list tests: real files in a temporary folder.
#pragma once

#include "qt_yazdir.h"
#include "u_zelvaro_liste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const TListeOgesi& AOge, std::ostream* AAkis)
{
    *AAkis << "{" << AOge.Yol.toStdString() << " | " << AOge.Baslik.toStdString() << "}";
}

// Writes AVeri to AYol, making the folders on the way; fails the test when it cannot.
inline void DosyaYaz(const QString& AYol, const QByteArray& AVeri = QByteArray())
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(AYol).absolutePath())) << AYol.toStdString();
    QFile Dosya(AYol);
    ASSERT_TRUE(Dosya.open(QIODevice::WriteOnly | QIODevice::Truncate)) << AYol.toStdString();
    ASSERT_EQ(Dosya.write(AVeri), AVeri.size());
}

inline QByteArray DosyaOku(const QString& AYol)
{
    QFile Dosya(AYol);
    if (!Dosya.open(QIODevice::ReadOnly))
        return QByteArray("<okunamadi>");
    return Dosya.readAll();
}

inline std::vector<TListeOgesi> Ogeler(const TCalmaListesi& AListe)
{
    std::vector<TListeOgesi> Sonuc;
    for (std::int32_t i = 0; i < AListe.Sayi(); ++i)
        Sonuc.push_back(AListe.Ogeler[i]);
    return Sonuc;
}

inline QStringList Yollar(const TCalmaListesi& AListe)
{
    QStringList Sonuc;
    for (std::int32_t i = 0; i < AListe.Sayi(); ++i)
        Sonuc << AListe.Ogeler[i].Yol;
    return Sonuc;
}

// Pins the collation to Turkish for the test's lifetime, whatever the machine's locale.
class TTurkceYerel {
public:
    TTurkceYerel() : FEski(QLocale()) { QLocale::setDefault(QLocale(QStringLiteral("tr_TR"))); }
    ~TTurkceYerel() { QLocale::setDefault(FEski); }

private:
    QLocale FEski;
};
