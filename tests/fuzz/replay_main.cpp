// Stand-in for libFuzzer's driver: runs LLVMFuzzerTestOneInput once for every file named on
// the command line, or for every file inside each named folder. CI uses it to replay the
// seed corpus under the sanitizers with any compiler; a real fuzzing run links the same
// target with -fsanitize=fuzzer instead (ZELVARO_FUZZ, clang).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AVeri, std::size_t ABoyut);

namespace {
int DosyaCalistir(const std::filesystem::path& AYol)
{
    std::ifstream Akis(AYol, std::ios::binary);
    if (!Akis) {
        std::fprintf(stderr, "okunamadi: %s\n", AYol.c_str());
        return 1;
    }
    std::vector<std::uint8_t> Veri((std::istreambuf_iterator<char>(Akis)),
                                   std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(Veri.data(), Veri.size());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int Hata = 0;
    std::size_t Sayi = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path Yol(argv[i]);
        if (std::filesystem::is_directory(Yol)) {
            for (const auto& Giris : std::filesystem::recursive_directory_iterator(Yol)) {
                if (Giris.is_regular_file()) {
                    Hata |= DosyaCalistir(Giris.path());
                    ++Sayi;
                }
            }
        } else {
            Hata |= DosyaCalistir(Yol);
            ++Sayi;
        }
    }
    std::printf("%zu girdi calistirildi\n", Sayi);
    return Sayi == 0 ? 1 : Hata;
}
