// Folding of texts for searching the list: a text is found in another when its folded form
// occurs in the other's folded form. Turkish-aware: İ, I, ı and i all fold to "i", and the
// marks over and under the letters go (ç ğ ö ş ü é → c g o s u e), also when they come as
// combining marks; compatibility forms become their plain letters (NFKD: "ﬁ" → "fi"); case
// goes, with ß → "ss". Pure functions; any thread.
#pragma once

#include <QString>
#include <QStringView>

// The folded form of AMetin (empty for an empty text).
QString Katla(QStringView AMetin);
// Appends the folded form of AMetin to ASonuc (for keys built from several texts).
void KatlaEkle(QStringView AMetin, QString& ASonuc);
