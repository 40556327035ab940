// TAnaForm: the film tools' commands — the sound delay.
#include "u_zelvaro_ana.h"

void TAnaForm::SesGecikmesiAzaltKomutu()
{
    FOynatici->SesGecikmesiDegistir(-50);
}

void TAnaForm::SesGecikmesiArtirKomutu()
{
    FOynatici->SesGecikmesiDegistir(+50);
}
