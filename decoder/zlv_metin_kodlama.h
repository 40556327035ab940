// Text files of unknown encoding (legacy play lists, subtitle files) to UTF-8, by one ladder:
// a byte-order mark (UTF-8, and UTF-16LE/BE when asked for), then well-formed UTF-8, then the
// Turkish legacy code page Windows-1254 (which also covers ISO-8859-9's printable letters).
// Plain C++ and iconv: shared by the decoder library and the play list.
#pragma once

#include <string>
#include <string_view>

// The rung of the ladder that decoded a text.
enum class TMetinKodlamasi { mkUtf8, mkUtf8Imli, mkUtf16LE, mkUtf16BE, mkWindows1254 };

// The UTF-8 well-formedness check of the ladder: every byte is ASCII or belongs to a complete
// sequence of a lead byte C0..F7 and its continuation bytes. Overlong forms, encoded surrogates
// and values beyond U+10FFFF are not rejected (they become U+FFFD when decoded).
bool Utf8Mi(std::string_view AVeri) noexcept;

// AVeri decoded by the ladder, as UTF-8 without a byte-order mark; the rung taken goes to
// ABulunan when given. With AUtf16Tani false the UTF-16 marks are not looked at (the play
// list's rule: such files take the Windows-1254 rung). What comes out is always well-formed
// UTF-8: each byte of a sequence the check lets through but that encodes no character
// becomes U+FFFD, and so does each unit of a broken UTF-16 pair; Windows-1254 bytes the code
// page leaves undefined (0x81, 0x8D, ...) become U+0081.. as Windows's own converter gives
// them. std::runtime_error only when the system has no Windows-1254 converter.
std::string MetniUtf8Coz(std::string_view AVeri, bool AUtf16Tani = true,
                         TMetinKodlamasi* ABulunan = nullptr);
