// Rescans the library folders on a thread of its own (started by the constructor, stopped
// and joined by the destructor) against what the library's database knows of them: files new
// or changed since they were read are read again, files gone are dropped. A folder that is
// missing, unreadable or not a folder (an unmounted disk) is told and left out, and what the
// database knows below it stays. One scan at a time: a new one cancels the one running.
// QtCore only; the callbacks run on the scanner's thread (the owner posts them).
#pragma once

#include "u_zelvaro_kitaplik_izleyici.h"
#include "u_zelvaro_kitaplik_vt.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TKitaplikTarayici {
public:
    struct TIlerleme {
        std::uint64_t No = 0;
        // While the folders are walked: files found so far; Toplam is -1 then.
        std::int32_t Bulunan = 0;
        // Then: files compared with the database (read again when new or changed) of Toplam.
        std::int32_t Islenen = 0;
        std::int32_t Toplam = -1;
    };
    struct TSonuc {
        std::uint64_t No = 0;
        TKitaplikIzleyici::TDegisim Degisim;
        std::int32_t Okunan = 0; // files read again (new or changed)
        QStringList Atlanan;     // folders left out (each told with ASorun)
        bool Iptal = false;      // stopped: Degisim holds what was done before
    };
    using TIlerlemeBildirimi = std::function<void(const TIlerleme&)>;
    using TBitisBildirimi = std::function<void(TSonuc)>;
    using TSorunBildirimi = TKitaplikIzleyici::TSorunBildirimi;

    TKitaplikTarayici(TIlerlemeBildirimi AIlerleme, TBitisBildirimi ABitti, TSorunBildirimi ASorun);
    ~TKitaplikTarayici();
    TKitaplikTarayici(const TKitaplikTarayici&) = delete;
    TKitaplikTarayici& operator=(const TKitaplikTarayici&) = delete;

    // Scans AKlasorler against ABilinen (the database's rows below them); a scan running is
    // cancelled first (its end is still told, with Iptal set). Returns the scan's number.
    std::uint64_t Tara(const QStringList& AKlasorler, std::vector<TKitaplikKaydi> ABilinen);
    // Stops the scan running (its end is told, with Iptal set); nothing when none runs.
    void IptalEt();
    // A scan is asked for or running.
    bool Calisiyor() const;

private:
    struct TIs {
        std::uint64_t No = 0;
        QStringList Klasorler;
        std::vector<TKitaplikKaydi> Bilinen;
    };
    void Calis();
    TSonuc Isle(TIs& AIs);

    const TIlerlemeBildirimi FIlerleme;
    const TBitisBildirimi FBitti;
    const TSorunBildirimi FSorun;
    std::atomic<bool> FIptal{false}; // the scan running stops at its next file

    mutable std::mutex FKilit;
    std::condition_variable FKosul;
    // FKilit altında
    std::optional<TIs> FBekleyen;
    std::uint64_t FSonNo = 0;
    bool FCalisiyor = false;
    bool FSon = false;
    std::thread FIp; // last: starts once the fields above exist
};
