// TKapatici: the engines left behind, closed in order on a thread of their own.
#include "u_zelvaro_kapatici.h"

#include "u_zelvaro_motor.h"

#include <utility>

void TKapatmaSirasi::Bekle(std::uint64_t ASira)
{
    std::unique_lock kilit(FKilit);
    FKosul.wait(kilit, [&] { return FBiten >= ASira; });
}

void TKapatmaSirasi::Bitti(std::uint64_t ASira)
{
    {
        const std::lock_guard kilit(FKilit);
        FBiten = ASira;
    }
    FKosul.notify_all();
}

TKapatici::TKapatici(std::function<void()> AKapandi)
    : FKapandi(std::move(AKapandi)), FIp([this] { Calis(); })
{
}

TKapatici::~TKapatici()
{
    Durdur();
}

void TKapatici::Durdur()
{
    if (!FIp.joinable())
        return;
    {
        const std::lock_guard kilit(FKilit);
        FSon = true;
    }
    FKosul.notify_all();
    FIp.join();
}

std::uint64_t TKapatici::Kapat(std::shared_ptr<IZelvaroMotor> AMotor, bool ABirakilacak)
{
    const std::uint64_t sira = ++FVerilen;
    {
        const std::lock_guard kilit(FKilit);
        FKuyruk.push_back(TIs{sira, std::move(AMotor), ABirakilacak});
    }
    FKosul.notify_all();
    return sira;
}

std::vector<std::shared_ptr<IZelvaroMotor>> TKapatici::Kapananlar()
{
    const std::lock_guard kilit(FKilit);
    return std::exchange(FKapanan, {});
}

void TKapatici::Calis()
{
    for (;;) {
        TIs is;
        {
            std::unique_lock kilit(FKilit);
            FKosul.wait(kilit, [this] { return FSon || !FKuyruk.empty(); });
            // What was handed over is closed before the end: an opener may wait for it.
            if (FKuyruk.empty())
                return;
            is = std::move(FKuyruk.front());
            FKuyruk.pop_front();
        }
        if (is.Motor) {
            is.Motor->Kapat();
            if (is.Birakilacak)
                is.Motor->YedekleriKapat();
        }
        {
            // Back to the window thread, which releases it: its objects belong there.
            const std::lock_guard kilit(FKilit);
            FKapanan.push_back(std::move(is.Motor));
        }
        FSira->Bitti(is.Sira);
        if (FKapandi)
            FKapandi();
    }
}
