// TAnaForm: the film tools' commands — the sound delay, the frame steps, the screenshot.
#include "u_zelvaro_ana.h"

void TAnaForm::SesOnceKomutu()
{
    FOynatici->SesGecikmesiDegistir(-50);
}

void TAnaForm::SesSonraKomutu()
{
    FOynatici->SesGecikmesiDegistir(+50);
}

void TAnaForm::KareIleriKomutu()
{
    FOynatici->KareAdimi(+1);
}

void TAnaForm::KareGeriKomutu()
{
    FOynatici->KareAdimi(-1);
}

void TAnaForm::EkranGoruntusuKomutu()
{
    FOynatici->EkranGoruntusuAl();
}
