/*
 * Drives one install from version id to finished command line, ending at the first error. The
 * InstallContext carries what the steps need, and the InstallPlan collects what they decide.
 * Planning steps fill the plan and queue files; run_downloads is the turning point, and the calls
 * after it work on files that may not have existed before. The plan's paths and arguments are
 * finally handed to build_game_command.
 */
#include "mossbell/moj/base_install.hpp"

#include "mossbell/moj/command_line.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/hierarchy.hpp"
#include "mossbell/moj/install_steps.hpp"
#include "mossbell/moj/natives.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

using Step = std::expected<void, BaseError> (*)(InstallContext&, const VersionMetadata&,
                                                InstallPlan&);

// create_directories does not treat an existing folder as an error, so repeated launches pass.
std::expected<void, BaseError> ensure_dir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return std::unexpected(internal_error_of(ec, platform::path_text(dir)));
    return {};
}

// The folder is made even when there are no jars, as the command line names it either way. The
// event is sent only after a real extraction.
std::expected<void, BaseError> unpack_natives(InstallContext& ctx, const InstallPlan& plan,
                                              const std::filesystem::path& natives_dir) {
    if (auto r = ensure_dir(natives_dir); !r) return r;
    if (plan.natives_jars.empty()) return {};
    if (auto r = extract_natives(plan.natives_jars, natives_dir); !r) return r;
    InstallEvent done{InstallEvent::ExtractedBinaries{natives_dir}};
    ctx.handler.on_event(done);
    return {};
}

}  // namespace

std::expected<GameCommand, BaseError> base_install(const BaseInstaller& installer,
                                                   std::string_view id, bool strict_libraries_check,
                                                   InstallHandler& handler,
                                                   const platform::HttpClient& client,
                                                   const runtime::StopToken& stop) {
    InstallContext ctx{installer, strict_libraries_check, handler, client, stop, {}};
    auto chain = load_hierarchy(installer.versions_dir, id, handler);
    if (!chain) return std::unexpected(chain.error());
    if (auto r = check_cancelled(ctx); !r) return std::unexpected(r.error());
    const MergedVersion merged = merge_hierarchy(*chain);
    // Refers into merged, which therefore has to live until the command is built.
    const VersionMetadata& version = merged.metadata;
    // Known before anything is fetched, so a broken document costs no download.
    if (!version.main_class) return std::unexpected(BaseError{BaseError::MainClassNotFound{}});
    // The id becomes a folder name, and a refused one ends the install before any step has run.
    auto natives_dir = platform::checked_join(installer.bin_dir, id);
    if (!natives_dir) return std::unexpected(unsafe_path_error(id));

    // Its probe of a Java runs alongside the steps before it.
    ctx.local_jvm = start_local_jvm_choice(installer, version);
    InstallPlan plan;
    // Called apart from the loop because it takes the whole MergedVersion: it needs jar_version,
    // which the metadata alone does not give.
    if (auto r = plan_client(ctx, merged, plan); !r) return std::unexpected(r.error());
    // These share one signature, so a stop is tested before each of them in a single place.
    for (Step step : {&plan_logging, &plan_libraries, &plan_assets, &plan_jvm}) {
        if (auto r = check_cancelled(ctx); !r) return std::unexpected(r.error());
        if (auto r = step(ctx, version, plan); !r) return std::unexpected(r.error());
    }
    if (auto r = run_downloads(ctx, plan); !r) return std::unexpected(r.error());
    // Has to follow the downloads, since the jar it links or copies from may have been among them.
    if (auto r = place_client_copy(plan); !r) return std::unexpected(r.error());

    if (plan.runtime) {
        if (auto r = finish_mojang_runtime(*plan.runtime); !r) return std::unexpected(r.error());
    }
    if (auto r = place_virtual_assets(plan); !r) return std::unexpected(r.error());
    if (auto r = unpack_natives(ctx, plan, *natives_dir); !r) return std::unexpected(r.error());
    // The game runs in its folder, which a first launch has not made yet.
    if (auto r = ensure_dir(installer.game_dir); !r) return std::unexpected(r.error());

    CommandInputs inputs;
    inputs.version_id = std::string(id);
    inputs.class_path = std::move(plan.class_path);
    // Appended after the libraries to keep the client jar last. When the plan has a client_copy,
    // this is the path that copy was placed at, not its source.
    inputs.class_path.push_back(plan.client_jar);
    inputs.natives_dir = *natives_dir;
    inputs.assets_index_name = plan.assets_index_name;
    inputs.game_assets = plan.game_assets;
    inputs.logging_argument = plan.logging_argument;
    inputs.java = plan.java;
    inputs.legacy_base = merged.legacy_base;
    return build_game_command(installer, version, inputs);
}

}  // namespace mossbell
