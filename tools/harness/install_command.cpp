// install-version ID --java PATH [--progress]: installs a game version into the data folder's
// shared/ for an offline player named "Player", with that Java, and prints the command that
// starts it as one compact JSON line, last. --progress first prints each install event as a
// JSON line. A failure prints the installer's debug rendering on standard error.
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "commands.hpp"
#include "json/writer.hpp"
#include "mossbell/moj/installer.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace harness {

namespace {

// Printed for each argument mistake, with exit code 2; a failure after the arguments are accepted
// answers 1 instead.
constexpr const char* kUsage =
    "usage: vexora-harness install-version ID --java PATH [--progress]\n";

// Writes one member into the object that is open in `w`, so the caller must have begun an object.
// The key has to come directly before its value.
void string_field(json::Writer& w, std::string_view key, std::string_view value) {
    w.key(key);
    w.string(value);
}

void number_field(json::Writer& w, std::string_view key, std::uint64_t value) {
    w.key(key);
    w.integer(value);
}

// {"event":N, ...the event's fields}
std::string event_line(const mossbell::InstallEvent& event) {
    using E = mossbell::InstallEvent;
    // The text gathers in `out` through the writer, so `out` is returned only after the object is
    // closed and finish() has run.
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    w.begin_object();
    // The event's kind goes out only as this number, never as a name, so a reader needs it to know
    // which fields follow. It is written before the visit, which gives even an event without
    // fields a complete line.
    number_field(w, "event", event.discriminant());
    // `if constexpr` is needed because the alternatives have different fields: a plain `if` would
    // have to compile e.version for a type that lacks it. The chain has no final else, so an
    // alternative without a branch still compiles and prints just its number, as {"event":N}. A
    // new event or field therefore has to be added here by hand.
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, E::LoadHierarchy>) {
                string_field(w, "root_version", e.root_version);
            } else if constexpr (std::is_same_v<T, E::LoadVersion> ||
                                 std::is_same_v<T, E::LoadedVersion>) {
                // Alternatives share a branch where their printed fields are the same; the event
                // number still tells them apart.
                string_field(w, "version", e.version);
                string_field(w, "file", platform::path_text(e.file));
            } else if constexpr (std::is_same_v<T, E::NeedVersion>) {
                string_field(w, "version", e.version);
                string_field(w, "file", platform::path_text(e.file));
                w.key("retry");
                w.boolean(e.retry);
            } else if constexpr (std::is_same_v<T, E::LoadedHierarchy>) {
                w.key("versions");
                w.begin_array();
                for (const auto& v : e.versions) w.string(v);
                w.end_array();
            } else if constexpr (std::is_same_v<T, E::LoadedClient>) {
                string_field(w, "file", platform::path_text(e.file));
            } else if constexpr (std::is_same_v<T, E::LoadLogger> ||
                                 std::is_same_v<T, E::LoadedLogger> ||
                                 std::is_same_v<T, E::LoadAssets>) {
                string_field(w, "id", e.id);
            } else if constexpr (std::is_same_v<T, E::LoadedLibraries> ||
                                 std::is_same_v<T, E::DownloadResources>) {
                number_field(w, "count", e.count);
            } else if constexpr (std::is_same_v<T, E::LoadedAssets>) {
                string_field(w, "id", e.id);
                number_field(w, "count", e.count);
            } else if constexpr (std::is_same_v<T, E::LoadJvm>) {
                number_field(w, "major_version", e.major_version);
            } else if constexpr (std::is_same_v<T, E::LoadedJvm>) {
                string_field(w, "file", platform::path_text(e.file));
                number_field(w, "major_version", e.major_version);
            } else if constexpr (std::is_same_v<T, E::DownloadProgress>) {
                number_field(w, "count", e.count);
                number_field(w, "total_count", e.total_count);
                number_field(w, "size", e.size);
                number_field(w, "total_size", e.total_size);
            } else if constexpr (std::is_same_v<T, E::ExtractedBinaries>) {
                string_field(w, "dir", platform::path_text(e.dir));
            } else if constexpr (std::is_same_v<T, E::FetchVersion> ||
                                 std::is_same_v<T, E::FetchedVersion>) {
                string_field(w, "version", e.version);
            } else if constexpr (std::is_same_v<T, E::ManifestUnavailable>) {
                string_field(w, "message", e.message);
                w.key("cached");
                w.boolean(e.cached);
            }
        },
        event.value);
    w.end_object();
    w.finish();
    return out;
}

// Arguments stay separate array elements rather than one joined string, so an argument with a
// space in it needs no shell quoting: two items `--name` and `A B` come out as ["--name","A B"].
std::string command_line(const mossbell::GameCommand& command) {
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    // An empty list still writes its key with [], so both argument lists are present in each
    // result.
    auto list = [&](std::string_view key, const std::vector<std::string>& items) {
        w.key(key);
        w.begin_array();
        for (const auto& item : items) w.string(item);
        w.end_array();
    };
    w.begin_object();
    string_field(w, "java", platform::path_text(command.java));
    string_field(w, "working_dir", platform::path_text(command.working_dir));
    string_field(w, "main_class", command.main_class);
    list("jvm_args", command.jvm_args);
    list("game_args", command.game_args);
    w.end_object();
    w.finish();
    return out;
}

// Receives the installer's events while mojang_install runs. Without --progress it drops them,
// which leaves the final command as the only line this command prints on standard output.
class PrintingHandler final : public mossbell::InstallHandler {
public:
    explicit PrintingHandler(bool print) : print_(print) {}
    void on_event(mossbell::InstallEvent& event) override {
        if (!print_) return;
        std::printf("%s\n", event_line(event).c_str());
        // Scripts read the events while the install runs.
        std::fflush(stdout);
    }

private:
    bool print_;
};

}  // namespace

// Checks the arguments, fills in the installer's settings, runs it and prints the resulting
// command. Arguments are checked before the data folder is looked up, so a usage mistake is
// reported first.
int install_command(const std::vector<std::string>& args) {
    std::optional<std::string> id;
    std::optional<std::string> java;
    bool progress = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--progress") {
            progress = true;
        } else if (args[i] == "--java" && i + 1 < args.size()) {
            // The increment consumes the path, so the loop does not take it for the ID. The value
            // is accepted as it stands, even one that starts with "--", and a repeated --java
            // keeps the last. A trailing --java without a value fails the bounds test, is refused
            // as an ID for its dashes, and ends in the usage text.
            java = args[++i];
        } else if (!id && !args[i].starts_with("--")) {
            // Only the first bare word becomes the ID; a second one falls through to the usage
            // text.
            id = args[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!id || !java) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto data_dir = data_dir_or_report();
    // The reason is already on standard error, so nothing more is printed here.
    if (!data_dir) return 1;
    // A version 3 UUID is computed from the name alone, so each run gives the offline player the
    // same id.
    auto player = uuid::v3("OfflinePlayer:Player");
    if (!player) {
        std::fprintf(stderr, "offline player id: %s\n", player.error().c_str());
        return 1;
    }

    mossbell::MojangInstaller installer = mossbell::new_base_installer(*id);
    // `b` is a reference into `installer`, so the settings below reach the install only if they
    // are made before mojang_install is called.
    mossbell::BaseInstaller& b = installer.base;
    b.versions_dir = vexora::versions_dir(*data_dir);
    b.assets_dir = vexora::assets_dir(*data_dir);
    b.libraries_dir = vexora::libraries_dir(*data_dir);
    b.jvm_dir = vexora::jvm_dir(*data_dir);
    b.bin_dir = vexora::shared_bin_dir(*data_dir);
    // Unlike the folders above, this lookup can fail and is checked before its value is moved out.
    auto game_dir = vexora::game_dir(*data_dir, "harness");
    if (!game_dir) {
        std::fprintf(stderr, "%s\n", game_dir.error().message().c_str());
        return 1;
    }
    b.game_dir = std::move(*game_dir);
    b.jvm_policy =
        mossbell::JvmPolicy{mossbell::JvmPolicy::Static{platform::path_from_text(*java)}};
    b.auth_username = "Player";
    b.auth_uuid = *player;
    b.endpoints = platform::load_endpoints(*data_dir);

    PrintingHandler handler(progress);
    // The call returns after the events have been handled, so the command printed below comes
    // last. On failure, progress lines may already be on standard output, but no command line
    // follows them; the exit code tells the two apart.
    auto command = mossbell::mojang_install(installer, handler);
    if (!command) {
        std::fprintf(stderr, "%s\n", command.error().debug().c_str());
        return 1;
    }
    std::printf("%s\n", command_line(*command).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace harness
