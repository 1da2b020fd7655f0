// packwiz-install --pack URL --instance ID [...]: runs the packwiz installer for side Client on
// the data folder's instances/ID/minecraft with instances/ID/packwiz.json as its state, and
// the CurseForge CDN of the data folder's endpoints.json. --progress prints every progress
// report as one compact JSON line as it comes; the last line is the returned state, compact.
// A pack error prints its text on standard error and exits 1; a bad call prints the usage and
// exits 2.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "json/codec.hpp"
#include "modplatform/client/http_client.hpp"
#include "modplatform/client/pack_progress.hpp"
#include "packwiz/installer/installer.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_join.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace harness {

namespace {

constexpr const char* kUsage =
    "usage: vexora-harness packwiz-install --pack URL --instance ID [--force] [--unsup]\n"
    "         [--all-flavors] [--flavors A,B] [--optional P,Q] [--public-key TEXT]\n"
    "         [--concurrency N] [--cancel-after N] [--progress]\n";

struct Call {
    std::string pack;
    std::string instance;
    bool force = false;
    bool unsup = false;
    bool all_flavors = false;
    std::set<std::string> flavors;
    std::optional<std::set<std::string>> optional_mods;
    std::optional<std::string> public_key;
    std::size_t concurrency = 16;
    std::optional<std::uint64_t> cancel_after;
    bool progress = false;
};

// The comma-separated items of `text`; the empty text is the empty set.
std::set<std::string> split_set(std::string_view text) {
    std::set<std::string> out;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        if (!item.empty()) out.emplace(item);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

std::optional<Call> read_call(const std::vector<std::string>& args) {
    Call call;
    bool have_pack = false;
    bool have_instance = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--force") {
            call.force = true;
        } else if (a == "--unsup") {
            call.unsup = true;
        } else if (a == "--all-flavors") {
            call.all_flavors = true;
        } else if (a == "--progress") {
            call.progress = true;
        } else if (!has_value) {
            return std::nullopt;
        } else if (a == "--pack") {
            call.pack = args[++i];
            have_pack = true;
        } else if (a == "--instance") {
            call.instance = args[++i];
            have_instance = true;
        } else if (a == "--flavors") {
            call.flavors = split_set(args[++i]);
        } else if (a == "--optional") {
            call.optional_mods = split_set(args[++i]);
        } else if (a == "--public-key") {
            call.public_key = args[++i];
        } else if (a == "--concurrency") {
            auto n = number(args[++i]);
            if (!n) return std::nullopt;
            call.concurrency = *n == 0 ? 1 : static_cast<std::size_t>(*n);
        } else if (a == "--cancel-after") {
            call.cancel_after = number(args[++i]);
            if (!call.cancel_after) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // The instance id becomes a folder name: one plain component.
    if (!have_pack || !have_instance || !platform::is_plain_component(call.instance)) {
        return std::nullopt;
    }
    return call;
}

}  // namespace

int packwiz_install_command(const std::vector<std::string>& args) {
    auto call = read_call(args);
    if (!call) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto data_dir = data_dir_or_report();
    if (!data_dir) return 1;
    auto game_dir = vexora::game_dir(*data_dir, call->instance);
    auto state_path = vexora::packwiz_state_path(*data_dir, call->instance);
    if (!game_dir || !state_path) {
        std::fprintf(stderr, "%s\n",
                     (game_dir ? state_path.error() : game_dir.error()).message().c_str());
        return 1;
    }

    packwiz::InstallRequest request;
    request.pack_url = call->pack;
    request.game_dir = std::move(*game_dir);
    request.state_path = std::move(*state_path);
    request.public_key = call->public_key;
    request.flavors = call->flavors;
    request.optional_mods = call->optional_mods;
    request.unsup = call->unsup;
    request.all_flavors = call->all_flavors;
    request.side = packwiz::InstallSide::Client;
    request.curseforge_cdn = platform::load_endpoints(*data_dir).curseforge_cdn;

    modplatform::PackwizClient client = modplatform::build_http_client();
    client.concurrency = call->concurrency;

    // Stops once that many downloads were reported (at once for none).
    runtime::StopSource stop;
    std::uint64_t downloads_reported = 0;
    const auto stop_when_due = [&] {
        if (call->cancel_after && downloads_reported >= *call->cancel_after) stop.request_stop();
    };
    stop_when_due();
    const auto progress = [&](const modplatform::PackProgress& p) {
        if (p.phase == 2) ++downloads_reported;
        stop_when_due();
        if (call->progress) {
            std::printf("%s\n", json::to_text(p, json::Layout::Compact).c_str());
            std::fflush(stdout);
        }
    };

    auto installed =
        packwiz::install_packwiz_pack(client, request, call->force, stop.get_token(), progress);
    if (!installed) {
        std::fprintf(stderr, "%s\n", installed.error().message().c_str());
        return 1;
    }
    std::printf("%s\n", packwiz::manifest_compact_text(*installed).c_str());
    return 0;
}

}  // namespace harness
