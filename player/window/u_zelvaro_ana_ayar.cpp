// TAnaForm: settings and session.
#include "u_zelvaro_ana.h"

void TAnaForm::AyarlariYukle()
{
    FKlasorler.clear();
}

void TAnaForm::IniOku(const QString& ADosya, bool ASadeceSesVeKlasor)
{
    (void)ADosya;
    (void)ASadeceSesVeKlasor;
}

void TAnaForm::AyarlariKaydet() {}

void TAnaForm::OturumuYukle()
{
    KitapligiTara();
    FListeDegisti = false;
}

void TAnaForm::OturumuKaydet() {}
