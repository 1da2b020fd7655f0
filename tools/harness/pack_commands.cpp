// pack-create, pack-install and pack-sync: the modpack installers on instances of the data
// folder, after the application's own data-folder set-up. Standard output gets compact JSON
// lines, flushed one by one: {"started":INSTANCE} when a new instance is stored, {"progress":P}
// for every report, and a last {"ok":VALUE}. A failure prints the core error's text on standard
// error and exits 1; a bad call prints the usage and exits 2.
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/frame/app_state.hpp"
#include "app/frame/setup.hpp"
#include "commands.hpp"
#include "json/codec.hpp"
#include "modplatform/client/pack_progress.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/instance_progress.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/cf_install.hpp"
#include "vexora-core/modpack/create_from_pack.hpp"
#include "vexora-core/modpack/installed_pack.hpp"
#include "vexora-core/modpack/instance_install.hpp"
#include "vexora-core/modpack/mrpack_install.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/packwiz_sync.hpp"

namespace harness {
namespace {

// What pack-install answers of an install.
struct InstallAnswer {
    std::string name;
    std::string version;
    std::string minecraft_version;
    std::optional<std::string> loader_version;
    vexora::LoaderKind loader = vexora::LoaderKind::Vanilla;
};

}  // namespace
}  // namespace harness

template <>
struct json::Record<harness::InstallAnswer> {
    using T = harness::InstallAnswer;
    static constexpr auto fields =
        std::tuple{field("name", &T::name), field("version", &T::version),
                   field("minecraft_version", &T::minecraft_version),
                   field("loader_version", &T::loader_version), field("loader", &T::loader)};
};

namespace harness {
namespace {

constexpr const char* kCreateUsage =
    "usage: vexora-harness pack-create (--file PATH [--source SOURCE] | --catalog SOURCE PROJECT "
    "VERSION)\n"
    "         [--name NAME] [--optional ID]... [--manual NAME PATH]... [--cancel-after N]\n";
constexpr const char* kInstallUsage =
    "usage: vexora-harness pack-install ID [--file PATH [--source SOURCE]] [--optional ID]... "
    "[--cancel-after N]\n";
constexpr const char* kSyncUsage =
    "usage: vexora-harness pack-sync ID [--force] [--cancel-after N]\n";

int usage(const char* text) {
    std::fputs(text, stderr);
    return 2;
}

int failed(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
}

void line(const std::string& key, const std::string& value) {
    std::printf("{\"%s\":%s}\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::optional<vexora::PackBytes> open_pack_file(const std::string& file) {
    auto bytes = vexora::PackBytes::open_file(platform::path_from_text(file));
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// Counts the progress lines printed and stops the work once `cancel_after` of them were (at
// once for none).
class Lines {
public:
    explicit Lines(std::optional<std::uint64_t> cancel_after) : cancel_after_(cancel_after) {
        stop_when_due();
    }
    runtime::StopToken stop() const { return stop_.get_token(); }
    template <class P>
    void progress(const P& p) {
        line("progress", json::to_text(p, json::Layout::Compact));
        printed_.fetch_add(1);
        stop_when_due();
    }

private:
    void stop_when_due() {
        if (cancel_after_ && printed_.load() >= *cancel_after_) stop_.request_stop();
    }
    std::optional<std::uint64_t> cancel_after_;
    std::atomic<std::uint64_t> printed_{0};
    runtime::StopSource stop_;
};

// The options every subcommand shares; false for an unknown or incomplete one.
struct Common {
    std::optional<std::uint64_t> cancel_after;
    std::vector<std::string> optional;
    std::optional<std::string> file;
    modplatform::Provider provider = modplatform::Provider::Modrinth;
    bool source_given = false;
};

// Reads the shared option at args[i] (advancing i past its values): true when it was one.
std::optional<bool> common_option(const std::vector<std::string>& args, std::size_t& i,
                                  Common& common) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string* {
        return i + 1 < args.size() ? &args[++i] : nullptr;
    };
    if (a == "--cancel-after") {
        const std::string* v = value();
        if (v == nullptr || !(common.cancel_after = number(*v))) return std::nullopt;
    } else if (a == "--optional") {
        const std::string* v = value();
        if (v == nullptr) return std::nullopt;
        common.optional.push_back(*v);
    } else if (a == "--file") {
        const std::string* v = value();
        if (v == nullptr) return std::nullopt;
        common.file = *v;
    } else if (a == "--source") {
        const std::string* v = value();
        if (v == nullptr) return std::nullopt;
        common.provider = modplatform::provider_of_source(*v);
        common.source_given = true;
    } else {
        return false;
    }
    return true;
}

// The application's set-up of the data folder, as dispatch runs it; its jobs count in `workers`.
std::optional<app::AppState> set_up(app::Workers& workers) {
    std::optional<app::AppState> state(std::in_place);
    if (auto ready = app::setup_data(*state, workers, {}); !ready) {
        std::fprintf(stderr, "vexora-harness: %s\n", ready.error().c_str());
        return std::nullopt;
    }
    return state;
}

}  // namespace

int pack_create_command(const std::vector<std::string>& args) {
    Common common;
    std::optional<vexora::CatalogPack> catalog;
    vexora::PackChoices choices;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto shared = common_option(args, i, common);
        if (!shared) return usage(kCreateUsage);
        if (*shared) continue;
        const std::string& a = args[i];
        if (a == "--catalog" && i + 3 < args.size()) {
            catalog = vexora::CatalogPack{modplatform::provider_of_source(args[i + 1]), args[i + 2],
                                          args[i + 3]};
            i += 3;
        } else if (a == "--name" && i + 1 < args.size()) {
            choices.name = args[++i];
        } else if (a == "--manual" && i + 2 < args.size()) {
            choices.manual.push_back({args[i + 1], platform::path_from_text(args[i + 2])});
            i += 2;
        } else {
            return usage(kCreateUsage);
        }
    }
    if (catalog.has_value() == common.file.has_value() || (catalog && common.source_given))
        return usage(kCreateUsage);
    choices.optional = common.optional;

    app::Workers workers;
    auto state = set_up(workers);
    if (!state) return 1;
    Lines lines(common.cancel_after);
    const vexora::PackJob job{
        lines.stop(),
        [](const vexora::Instance& i) { line("started", vexora::serialize_Instance(i)); },
        [&](const modplatform::PackProgress& p) { lines.progress(p); }};
    vexora::CoreResult<vexora::Instance> made = std::unexpected(vexora::CoreError::other(""));
    if (catalog) {
        made = vexora::create_instance_from_modpack(
            state->core, platform::load_endpoints(state->core.data_dir), *catalog, choices, job);
    } else {
        auto bytes = open_pack_file(*common.file);
        if (!bytes)
            return failed(vexora::CoreError::io(platform::path_from_text(*common.file),
                                                std::string("cannot read the file"))
                              .message());
        made = vexora::create_instance_from_pack_file(
            state->core, platform::load_endpoints(state->core.data_dir), std::move(*bytes),
            common.provider, choices, job);
    }
    if (!made) return failed(made.error().message());
    line("ok", vexora::serialize_Instance(*made));
    return 0;
}

int pack_install_command(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("-")) return usage(kInstallUsage);
    const std::string id = args[0];
    Common common;
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto shared = common_option(args, i, common);
        if (!shared || !*shared) return usage(kInstallUsage);
    }
    if (common.source_given && !common.file) return usage(kInstallUsage);

    app::Workers workers;
    auto state = set_up(workers);
    if (!state) return 1;
    const std::filesystem::path& data_dir = state->core.data_dir;
    auto instance = vexora::load_instance(data_dir, id);
    if (!instance) return failed(instance.error().message());

    std::set<std::string> chosen(common.optional.begin(), common.optional.end());
    if (common.optional.empty() && instance->optional_mods)
        chosen.insert(instance->optional_mods->begin(), instance->optional_mods->end());
    const std::size_t concurrency = vexora::pack_download_concurrency(data_dir);
    const platform::Endpoints endpoints = platform::load_endpoints(data_dir);
    const modplatform::ModrinthClient modrinth = vexora::modrinth_client(data_dir, endpoints);
    const modplatform::CurseforgeClient curseforge =
        vexora::curseforge_client(state->core, endpoints);

    Lines lines(common.cancel_after);
    const runtime::StopToken cancel = lines.stop();
    const runtime::ProgressSink<modplatform::PackProgress> progress =
        [&](const modplatform::PackProgress& p) { lines.progress(p); };
    vexora::CoreResult<vexora::InstalledPackInfo> installed =
        std::unexpected(vexora::CoreError::other(""));
    if (common.file) {
        auto bytes = open_pack_file(*common.file);
        if (!bytes)
            return failed(vexora::CoreError::io(platform::path_from_text(*common.file),
                                                std::string("cannot read the file"))
                              .message());
        if (common.provider == modplatform::Provider::Curseforge) {
            const vexora::CfInstallOptions options{data_dir, id, "manual", chosen, concurrency};
            installed = vexora::install_curseforge_zip(options, std::move(*bytes), curseforge,
                                                       modrinth, cancel, progress);
        } else {
            const vexora::MrpackInstallOptions options{data_dir, id, "manual", chosen, concurrency};
            installed =
                vexora::install_mrpack(options, std::move(*bytes), modrinth, cancel, progress);
        }
    } else {
        const vexora::ModpackInstallRequest request{data_dir, id, instance->pack, chosen,
                                                    concurrency};
        installed =
            vexora::install_instance_modpack(request, modrinth, curseforge, cancel, progress);
    }
    if (!installed) return failed(installed.error().message());
    const InstallAnswer answer{installed->name, installed->version, installed->minecraft_version,
                               installed->loader_version, installed->loader};
    line("ok", json::to_text(answer, json::Layout::Compact));
    return 0;
}

int pack_sync_command(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("-")) return usage(kSyncUsage);
    const std::string id = args[0];
    bool force = false;
    std::optional<std::uint64_t> cancel_after;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--force") {
            force = true;
        } else if (args[i] == "--cancel-after" && i + 1 < args.size() &&
                   (cancel_after = number(args[i + 1]))) {
            ++i;
        } else {
            return usage(kSyncUsage);
        }
    }
    app::Workers workers;
    auto state = set_up(workers);
    if (!state) return 1;
    Lines lines(cancel_after);
    auto synced = vexora::sync_packwiz_modpack(
        state->core, platform::load_endpoints(state->core.data_dir), id, force, lines.stop(),
        [&](const vexora::InstanceProgress& p) { lines.progress(p); });
    if (!synced) return failed(synced.error().message());
    line("ok", "null");
    return 0;
}

}  // namespace harness
