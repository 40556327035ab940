// libavfilter, loaded by the decoder library at its first filter graph and kept for the
// process: the library is not linked against it (see CMakeLists.txt). Shared by the speed
// filter and the equaliser.
#pragma once

#include <cstdint>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

struct TZlvFiltre {
    decltype(&avfilter_graph_alloc) GrafikAyir = nullptr;
    decltype(&avfilter_graph_free) GrafikSil = nullptr;
    decltype(&avfilter_get_by_name) Bul = nullptr;
    decltype(&avfilter_graph_create_filter) Yarat = nullptr;
    decltype(&avfilter_link) Bagla = nullptr;
    decltype(&avfilter_graph_config) Kur = nullptr;
    decltype(&avfilter_graph_send_command) Komut = nullptr;
    decltype(&av_buffersrc_add_frame) Ver = nullptr;
    decltype(&av_buffersink_get_frame) Al = nullptr;
};

// The bound functions, or null when libavfilter cannot be loaded (graphs then fail to build).
// Thread-safe; loads on the first call.
const TZlvFiltre* ZlvFiltre() noexcept;

// Frees the graph (none was made without the library) and nulls the pointer.
void ZlvGrafikSil(AVFilterGraph** AGrafik) noexcept;
