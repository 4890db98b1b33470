// Linked into every benchmark: before main runs, the user's configuration,
// data and cache folders are pointed at a fresh temporary folder (removed
// at exit), so that a benchmark run by hand, and every program it starts,
// reads and writes its own settings and never the user's ~/.config/Quillon.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TemporarySettings {
    std::string folder;

    TemporarySettings() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "quillon-bench-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            std::fprintf(stderr, "benchmark: no temporary settings folder could be made; not run.\n");
            std::exit(1);
        }
        folder = pattern;
        const char* kinds[][2] = {{"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
                                  {"XDG_CACHE_HOME", "/cache"}};
        for (const auto& kind : kinds) {
            const std::string path = folder + kind[1];
            std::filesystem::create_directories(path, ec);
            setenv(kind[0], path.c_str(), 1);
        }
    }
    ~TemporarySettings() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const TemporarySettings settings;

}  // namespace
