#include "app/frame/setup.hpp"

#include <fmt/format.h>

#include <chrono>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/frame/feature_wiring.hpp"
#include "app/frame/presence.hpp"
#include "mossbell/msa/database.hpp"
#include "platform/atomic_file.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"
#include "platform/process.hpp"
#include "platform/staged_file.hpp"
#include "platform/unicode_case.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/featured/featured_packs.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora/build_config.hpp"

namespace app {

namespace {

constexpr std::string_view kScheme = "vexora";
constexpr std::string_view kDesktopFile = "vexora.desktop";
constexpr std::string_view kMimeType = "x-scheme-handler/vexora";

bool usable(std::string_view arg) { return utf8::is_well_formed(arg); }

// Any argument of the scheme, with "//" or without: one that is not a well-formed link is
// still a link (the front end refuses it as one), never words of a command line.
bool is_link(std::string_view arg) {
    if (arg.size() < kScheme.size() + 1) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = arg[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return arg[kScheme.size()] == ':';
}

bool is_pack_file(const std::string& arg) {
    if (!platform::unicode_full_lower(arg).ends_with(".packwiz")) return false;
    // The system's calls stop at a NUL, which would test another name.
    if (arg.find('\0') != std::string::npos) return false;
    std::error_code ec;
    auto status = std::filesystem::status(platform::path_from_text(arg), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Runs a helper of the desktop's link handling to its end, giving up on one that hangs; what
// it reports does not matter to the start.
void run_helper(const std::vector<std::string>& argv) {
    platform::SpawnOptions options;
    options.stdin_ = platform::Stdio::null_device();
    options.stdout_ = platform::Stdio::null_device();
    options.stderr_ = platform::Stdio::null_device();
    auto child = platform::spawn(argv, options);
    if (!child) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!child->try_wait()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            child->kill();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

using Names = std::set<std::string, std::less<>>;

// The launcher's own files at the top of the data folder, by the functions that name them, and
// what their writers' temporaries are named after (the account database: its stem).
Names data_folder_records(const std::filesystem::path& data_dir) {
    Names out;
    for (const auto& file :
         {vexora::settings_path(data_dir), vexora::accounts_path(data_dir),
          vexora::msa_accounts_path(data_dir), vexora::global_files_config_path(data_dir)})
        out.insert(platform::path_text(file.filename()));
    out.insert(mossbell::database_temp_stem(vexora::msa_accounts_path(data_dir)));
    return out;
}

// The records of one instance folder, named by the same functions as everywhere else.
Names instance_records(const std::filesystem::path& data_dir, std::string_view id) {
    Names out;
    for (auto record : {&vexora::instance_json_path, &vexora::user_content_path,
                        &vexora::packwiz_state_path, &vexora::datapacks_index_path,
                        &vexora::instance_stars_path, &vexora::schematics_index_path,
                        &vexora::export_configs_path, &vexora::unsup_signing_path})
        if (auto file = record(data_dir, id)) out.insert(platform::path_text(file->filename()));
    return out;
}

// The staged and temporary files of killed writes, in the folders whose records set-up reads:
// the data folder and each instance's own folder (not the game folders below). Only those of
// the launcher's own records go: a player's "notes.part.<pid>.<n>" there is theirs.
void remove_stale_writes(const std::filesystem::path& data_dir) {
    const auto sweep = [](const std::filesystem::path& folder, const Names& records) {
        (void)platform::remove_stale_temporaries_of(folder, records);
        (void)platform::remove_stale_part_files_of(folder, records);
    };
    sweep(data_dir, data_folder_records(data_dir));
    std::error_code ec;
    for (std::filesystem::directory_iterator it(vexora::instances_dir(data_dir), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_directory(kind)) continue;
        const std::string id = platform::path_text(it->path().filename());
        sweep(it->path(), instance_records(data_dir, id));
    }
}

}  // namespace

std::optional<std::string> find_deep_link_arg(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (!usable(arg)) continue;
        if (is_link(arg) || is_pack_file(arg)) return arg;
    }
    return std::nullopt;
}

std::optional<std::string> join_cli_args(const std::vector<std::string>& args) {
    std::string joined;
    bool started = false;
    for (const std::string& arg : args) {
        if (!usable(arg)) continue;
        if (!started && arg.starts_with('-')) continue;
        if (started) joined += ' ';
        joined += arg;
        started = true;
    }
    std::string_view trimmed = vexora::trim_unicode(joined);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

SecondStart parse_second_start(const std::vector<std::string>& args) {
    SecondStart start;
    start.link = find_deep_link_arg(args);
    if (!start.link) start.command = join_cli_args(args);
    return start;
}

std::expected<void, std::string> setup_data(AppState& state, Workers& workers,
                                            const std::vector<std::string>& args) {
    // Read now: once an update has replaced the file, /proc/self/exe names "... (deleted)".
    state.executable = running_executable();
    auto data_dir = vexora::resolve_data_dir();
    if (!data_dir) return std::unexpected("init launcher: " + data_dir.error().message());
    if (auto made = vexora::ensure_data_dirs(*data_dir); !made)
        return std::unexpected("init launcher: " + made.error().message());
    state.core.data_dir = *data_dir;
    state.core.hooks = feature_hooks();
    state.launch_hooks = launch_hooks();
    state.schematic_sources = schematic_sources();
    remove_stale_writes(*data_dir);

    if (auto seeded = vexora::seed_featured_packs(*data_dir, vexora::builtin_featured_packs());
        !seeded)
        return std::unexpected("bootstrap: " + seeded.error().message());

    // Unreadable settings mean the default, which shows the presence.
    auto settings = vexora::load_settings(*data_dir);
    if (!settings || settings->discord_rpc) {
        if (!start_idle_presence(state, workers))
            return std::unexpected(std::string("failed to spawn thread"));
    }

    SecondStart start = parse_second_start(args);
    state.pending_link->with([&](auto& link) { link = std::move(start.link); });
    state.pending_cli->with([&](auto& cli) { cli = std::move(start.command); });
    return {};
}

std::optional<std::string> desktop_exec_program(const std::filesystem::path& executable) {
    const std::string raw = platform::path_text(executable);
    if (raw.empty() || !utf8::is_well_formed(raw)) return std::nullopt;
    // Inside double quotes, '"', '`', '$' and '\' take a backslash; the value's own escaping
    // then doubles every backslash, and '%' is doubled for the field codes.
    std::string out = "\"";
    for (char c : raw) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return std::nullopt;
        switch (c) {
            case '"':
            case '`':
            case '$':
                out += "\\\\";
                out += c;
                break;
            case '\\':
                out += "\\\\\\\\";
                break;
            case '%':
                out += "%%";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

std::expected<void, std::string> register_link_scheme(const std::filesystem::path& executable) {
    auto program = desktop_exec_program(executable);
    if (!program)
        return std::unexpected(fmt::format(
            "cannot register the {} link scheme: the path {} cannot stand in a desktop file",
            kScheme, vexora::display_path(executable)));
    auto data_home = platform::roaming_data_dir();
    if (!data_home)
        return std::unexpected(fmt::format(
            "cannot register the {} link scheme: no data folder for desktop files", kScheme));
    std::filesystem::path folder = *data_home / "applications";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(vexora::CoreError::io(folder, ec).message());

    std::string entry = fmt::format(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name={}\n"
        "Exec={} %u\n"
        "MimeType={};\n"
        "NoDisplay=true\n"
        "Terminal=false\n",
        vexora::build::kProductName, *program, kMimeType);
    std::filesystem::path file = folder / platform::path_from_text(kDesktopFile);
    if (auto written = platform::atomic_replace(file, entry); !written)
        return std::unexpected(vexora::CoreError::io(file, written.error()).message());

    run_helper({"xdg-mime", "default", std::string(kDesktopFile), std::string(kMimeType)});
    run_helper({"update-desktop-database", platform::path_text(folder)});
    return {};
}

std::expected<std::filesystem::path, std::string> running_executable() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::unexpected(fmt::format("cannot find the running executable: {} (os error {})",
                                           ec.message(), ec.value()));
    return exe;
}

}  // namespace app
