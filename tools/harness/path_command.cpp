// path FUNCTION ARGS...: a data-folder path function's answer for the data folder of
// $XDG_DATA_HOME.
#include <cstdio>
#include <functional>
#include <string_view>

#include "commands.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace harness {

namespace {

using vexora::CoreResult;
using vexora::path;
using Fn =
    std::function<CoreResult<std::optional<path>>(const path&, const std::vector<std::string>&)>;

struct Row {
    std::string_view name;
    std::size_t arity;
    Fn call;
};

template <class F>
Fn by_id(F f) {
    return
        [f](const path& d, const std::vector<std::string>& a) -> CoreResult<std::optional<path>> {
            auto p = f(d, a[0]);
            if (!p) return std::unexpected(p.error());
            return std::optional<path>(*p);
        };
}

template <class F>
Fn plain(F f) {
    return [f](const path& d, const std::vector<std::string>&) -> CoreResult<std::optional<path>> {
        return std::optional<path>(f(d));
    };
}

const std::vector<Row>& path_table() {
    using namespace vexora;
    static const std::vector<Row> rows = {
        {"data_dir", 0, plain([](const path& d) { return d; })},
        {"instance_dir", 1, by_id(&instance_dir)},
        {"instance_json_path", 1, by_id(&instance_json_path)},
        {"game_dir", 1, by_id(&game_dir)},
        {"saves_dir", 1, by_id(&saves_dir)},
        {"servers_dat_path", 1, by_id(&servers_dat_path)},
        {"user_content_path", 1, by_id(&user_content_path)},
        {"packwiz_state_path", 1, by_id(&packwiz_state_path)},
        {"datapacks_index_path", 1, by_id(&datapacks_index_path)},
        {"instance_stars_path", 1, by_id(&instance_stars_path)},
        {"schematics_index_path", 1, by_id(&schematics_index_path)},
        {"export_configs_path", 1, by_id(&export_configs_path)},
        {"unsup_signing_path", 1, by_id(&unsup_signing_path)},
        {"skins_dir", 0, plain(&skins_dir)},
        {"skins_store_path", 0, plain(&skins_store_path)},
        {"global_files_dir", 0, plain(&global_files_dir)},
        {"global_files_profile_dir", 1,
         [](const path& d, const std::vector<std::string>& a) -> CoreResult<std::optional<path>> {
             return global_files_profile_dir(d, a[0]);
         }},
        {"modpack_cache_dir", 0, plain(&modpack_cache_dir)},
        {"modpack_cache_file", 2,
         [](const path& d, const std::vector<std::string>& a) -> CoreResult<std::optional<path>> {
             return std::optional<path>(modpack_cache_file(d, a[0], a[1]));
         }},
        {"modrinth_cache_dir", 0, plain(&modrinth_cache_dir)},
        {"curseforge_cache_dir", 0, plain(&curseforge_cache_dir)},
        {"jvm_dir", 0, plain(&jvm_dir)},
        {"msa_accounts_path", 0, plain(&msa_accounts_path)},
        {"ensure_data_dirs", 0,
         [](const path& d, const std::vector<std::string>&) -> CoreResult<std::optional<path>> {
             if (auto r = ensure_data_dirs(d); !r) return std::unexpected(r.error());
             return std::optional<path>(d);
         }},
    };
    return rows;
}

}  // namespace

int path_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fputs("usage: vexora-harness path FUNCTION [ARGS...]\n", stderr);
        return 2;
    }
    const Row* row = nullptr;
    for (const auto& r : path_table())
        if (r.name == args[0]) row = &r;
    if (row == nullptr) {
        std::fprintf(stderr, "vexora-harness: unknown path function '%s'\n", args[0].c_str());
        return 2;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (rest.size() != row->arity) {
        std::fprintf(stderr, "vexora-harness: %s takes %zu argument(s)\n", args[0].c_str(),
                     row->arity);
        return 2;
    }
    auto data_dir = vexora::resolve_data_dir();
    if (!data_dir) {
        std::printf("%s\n", data_dir.error().message().c_str());
        return 1;
    }
    auto p = row->call(*data_dir, rest);
    if (!p) {
        std::printf("%s\n", p.error().message().c_str());
        return 1;
    }
    if (!*p) {
        // A refused profile id names no folder.
        std::printf("profile '%s' names no folder\n", rest[0].c_str());
        return 1;
    }
    std::printf("%s\n", platform::path_text(**p).c_str());
    return 0;
}

}  // namespace harness
