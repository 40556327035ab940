// Stream addresses beside local paths. An address is "scheme://rest" with a scheme of the
// network protocols the decoder library opens; "file://" is a local file written as a URI, and
// anything else (a name that merely contains "://") is neither: it is never handed to the
// decoder as an address, nor opened as a path.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Whether AYol is a stream address the player opens (http, https, ftp, rtmp*, rtsp*, rtp,
// srtp, mms*, udp, tcp, tls, srt, sftp, hls); the scheme's case is ignored.
bool AkisAdresiMi(QStringView AYol) noexcept;
// Whether AYol is a "file://" URI (it names a local file).
bool DosyaUrisiMi(QStringView AYol) noexcept;
// Whether AYol has the form "scheme://" at its start, whatever the scheme.
bool SemaliMi(QStringView AYol) noexcept;
// Whether the stream address AAdres names a play list by its path (".m3u", ".m3u8", ".pls",
// before any "?" or "#"): such an address is read as a list, not played (an HLS list found
// there is played as one stream).
bool UzakListeAdresiMi(QStringView AAdres) noexcept;
// Whether the name ends in ".pls" (ASCII case ignored).
bool PlsMi(QStringView AYol) noexcept;
// The schemes of AkisAdresiMi, lower case.
QStringList AkisProtokolleri();
