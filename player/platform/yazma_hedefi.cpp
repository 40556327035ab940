/*
 * Settles which file a save replaces and puts failures into words. YazmaHedefi follows links by
 * hand with lstat and readlink and returns the first path that is a regular file or does not
 * exist; an empty result goes with a reason in ANeden. SistemNedeni prefers a saved errno to the
 * device's own text.
 */
#include "yazma_hedefi.h"

#include <QFile>
#include <QFileDevice>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

QString YazmaHedefi(const QString& AYol, QString& ANeden)
{
    QString yol = AYol;
    for (int adim = 0; adim < 40; ++adim) {
        const QByteArray yerel = QFile::encodeName(yol);
        struct stat bilgi {};
        if (::lstat(yerel.constData(), &bilgi) != 0) {
            if (errno == ENOENT)
                return yol;
            ANeden = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
        if (S_ISREG(bilgi.st_mode))
            return yol;
        if (!S_ISLNK(bilgi.st_mode)) {
            const QString ne = S_ISDIR(bilgi.st_mode) ? QStringLiteral("bir klasör")
                                                      : QStringLiteral("normal bir dosya değil");
            ANeden = yol == AYol ? ne : QStringLiteral("bağlantının hedefi \"%1\" %2").arg(yol, ne);
            return {};
        }
        char tampon[4096];
        const ssize_t n = ::readlink(yerel.constData(), tampon, sizeof(tampon));
        // readlink cuts a long target silently, so a full buffer counts as too long.
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof(tampon)) {
            ANeden = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENAMETOOLONG));
            return {};
        }
        const QString hedef = QFile::decodeName(QByteArray(tampon, n));
        // /a/b/link leading to ../c gives /a/b/../c; with no slash in yol, left(0) adds nothing.
        yol = hedef.startsWith(u'/') ? hedef : yol.left(yol.lastIndexOf(u'/') + 1) + hedef;
    }
    ANeden = QString::fromLocal8Bit(std::strerror(ELOOP));
    return {};
}

QString SistemNedeni(const QFileDevice& ADosya, int AHata)
{
    return AHata != 0 ? QString::fromLocal8Bit(std::strerror(AHata)) : ADosya.errorString();
}
