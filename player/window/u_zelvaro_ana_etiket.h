// Fills the play list with what the files' tags tell (titles "Sanatçı - Başlık" for items
// titled from their file name, durations for every local file), read off the window thread
// by TEtiketHavuzu through the cache file in the data folder. Window thread only.
#pragma once

#include "u_zelvaro_etiket_havuzu.h"
#include "u_zelvaro_liste.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TCalmaListesi;

class TEtiketDoldurucu : public QObject {
    Q_OBJECT
public:
    // Rows ABas..ASon (inclusive) of the list got a new title or duration.
    using TSatirlarDegisti = std::function<void(std::int32_t ABas, std::int32_t ASon)>;

    // AListe must outlive this object. The cache is the library's database "kitaplik.db" in
    // AVeriKlasoru (no cache when AVeriKlasoru is empty); an "etiket_onbellegi.txt" of an
    // earlier version there is read into it once and removed.
    TEtiketDoldurucu(TCalmaListesi& AListe, const QString& AVeriKlasoru,
                     TSatirlarDegisti ASatirlarDegisti, QObject* AParent = nullptr);
    // Stops the workers (the files being read are finished) and writes the cache.
    ~TEtiketDoldurucu() override;

    static QString OnbellekYolu(const QString& AVeriKlasoru);
    static QString EskiOnbellekYolu(const QString& AVeriKlasoru);

    // The items changed (added, removed, moved, replaced): the local files of the items that
    // carry no answer yet (BilgiVar) and are not being asked for are queued; an item keeps
    // the answer it has. Linear in the number of items.
    void ListeDegisti();
    // Every local file of the list has its answer and the cache's write has been asked for
    // (the pool's cache thread writes it).
    bool Bitti() const;
    const TEtiketHavuzu& Havuz() const { return *FHavuz; }
    // The rows of the library's database under AKlasorler, read by the pool's database thread
    // (after the changes it holds are written); AAl runs on the window thread with them, unless
    // AAlici is gone by then. A later request replaces one not yet answered.
    void KitaplikIste(const QStringList& AKlasorler, QObject* AAlici,
                      std::function<void(std::vector<TKitaplikKaydi>)> AAl);
    // Files of the library added, changed or removed (TEtiketHavuzu::KitaplikGuncelle).
    void KitaplikGuncelle(const std::vector<TKitaplikKaydi>& AGelen,
                          const std::vector<QString>& AGiden)
    {
        FHavuz->KitaplikGuncelle(AGelen, AGiden);
    }

signals:
    // Emitted when Bitti() becomes true.
    void Doldu();
    // The cache file was set aside or could not be written (a text for the user).
    void Sorun(const QString& AMetin);

private:
    // FSatirlar anew; the paths of the items without an answer (BilgiVar) go to AEksik.
    void Indeksle(std::vector<QString>* AEksik = nullptr);
    void Besle();
    void Topla();
    // What a row shows of a file's answer: its list title (EtiketBasligi) and whole seconds.
    struct TSatirBilgisi {
        QString Baslik;
        std::int32_t Sure = -1;
        std::shared_ptr<const TOgeEtiketi> Etiket; // null when the tags tell nothing
    };
    // Tells the rows ASatirlar (any order; sorted here) changed, in runs of neighbours.
    void SatirlariBildir(std::vector<std::int32_t>& ASatirlar);
    // The rows of AYol take ABilgi; their indexes are added to ASatirlar. False when the
    // index is stale (a row no longer holds AYol).
    bool Uygula(const QString& AYol, const TSatirBilgisi& ABilgi,
                std::vector<std::int32_t>& ASatirlar);

    TCalmaListesi& FListe;
    const TSatirlarDegisti FSatirlarDegisti;
    QHash<QString, QList<std::int32_t>> FSatirlar; // path -> its rows, as of Indeksle
    QSet<QString> FIstenen;                        // asked for, answer not yet here
    std::deque<QString> FBekleyen;                 // asked for, not yet given to the pool
    std::deque<TEtiketSonucu> FGelen;              // answers taken from the pool, not yet applied
    QTimer* FToplaSayaci = nullptr;
    bool FBitti = true;
    std::unique_ptr<TEtiketHavuzu> FHavuz; // last: its workers post to this object
};
