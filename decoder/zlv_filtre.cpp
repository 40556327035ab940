/*
 * Binds libavfilter's functions at run time into one table for the process; callers test
 * ZlvFiltre() for null before they build a graph.
 */
#include "zlv_filtre.h"

extern "C" {
#include <libavfilter/version.h>
#include <libavutil/macros.h>
}

#include <dlfcn.h>

namespace {
template <typename T> bool Yukle(void* AKutuphane, const char* AAd, T& AHedef)
{
    AHedef = reinterpret_cast<T>(dlsym(AKutuphane, AAd));
    return AHedef != nullptr;
}
} // namespace

const TZlvFiltre* ZlvFiltre() noexcept
{
    static const TZlvFiltre* const Hazir = []() -> const TZlvFiltre* {
        // The major version comes from the headers compiled against, so that structures which
        // callers touch directly have the layout they expect.
        void* K = dlopen("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR),
                         RTLD_NOW | RTLD_LOCAL);
        if (!K)
            return nullptr;
        static TZlvFiltre F;
        // One function not found makes the whole result null, and the static keeps that answer: a
        // failed load is not tried again.
        if (!Yukle(K, "avfilter_graph_alloc", F.GrafikAyir) ||
            !Yukle(K, "avfilter_graph_free", F.GrafikSil) ||
            !Yukle(K, "avfilter_get_by_name", F.Bul) ||
            !Yukle(K, "avfilter_graph_create_filter", F.Yarat) ||
            !Yukle(K, "avfilter_link", F.Bagla) || !Yukle(K, "avfilter_graph_config", F.Kur) ||
            !Yukle(K, "avfilter_graph_send_command", F.Komut) ||
            !Yukle(K, "av_buffersrc_add_frame", F.Ver) ||
            !Yukle(K, "av_buffersink_get_frame", F.Al))
            return nullptr;
        return &F;
    }();
    return Hazir;
}

void ZlvGrafikSil(AVFilterGraph** AGrafik) noexcept
{
    if (*AGrafik)
        ZlvFiltre()->GrafikSil(AGrafik);
}
