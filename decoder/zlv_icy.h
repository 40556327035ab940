// The title of an internet radio stream, from the ICY metadata that FFmpeg's http protocol
// keeps on its context: the StreamTitle of the last metadata block, else the station's name.
#pragma once

#include <string>
#include <string_view>

struct AVFormatContext;

// The title now (UTF-8; a title in a legacy code page is converted), empty when the input
// carries no ICY metadata (a local file, a server that sends none). Call from the thread that
// reads the input.
std::string IcyBasligi(AVFormatContext* ABicim);
// The StreamTitle of one metadata block ("StreamTitle='...';StreamUrl='...';"), as it stands;
// empty when it has none.
std::string IcyAkisBasligi(std::string_view APaket);
// The station's name ("icy-name") of the ICY response headers, as it stands; empty when none.
std::string IcyIstasyonAdi(std::string_view ABasliklar);
