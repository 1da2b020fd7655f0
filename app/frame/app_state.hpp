#pragma once
// The one piece of state the desktop application keeps in memory for its whole run. Every member
// but `core`, `executable`, `msa_client_id` and `update` is shared and has its own lock; no
// operation holds two of them at once. Those four are filled before any command runs and only read
// afterwards.

#include <atomic>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/locked.hpp"
#include "vexora-core/launch/game_process.hpp"
#include "vexora-core/launch/launch_hooks.hpp"
#include "vexora-core/schematic/schematic_sources.hpp"
#include "vexora/build_config.hpp"

namespace app {

using vexora::Locked;

// A job's own stop; the job holds its token, `cancel_op` requests the stop.
using CancelFlag = runtime::StopSource;
using CancelFlags = Locked<std::map<std::string, CancelFlag>>;

// A running game. `stopped` is set when the user stopped it, which reports exit code 1.
struct GameProcess {
    vexora::GameProcess game;
    bool stopped = false;
};
using Processes = Locked<std::map<std::string, GameProcess>>;
using RunningSet = Locked<std::set<std::string>>;
// Instances with a modpack job (sync, repair, reinstall, share pull, update) running.
using ModpackJobs = Locked<std::set<std::string>>;

class PresenceClient;  // the connected Discord client, defined with the presence

struct AppState {
    vexora::CoreContext core;
    // The running executable as set-up found it, for the terminal shim and restarts: a package
    // update that replaces the file must not change it. The failure text when it was not found.
    std::expected<std::filesystem::path, std::string> executable =
        std::unexpected(std::string("the running executable was not looked up"));
    // The OAuth client id of the Microsoft sign-in: the build's, which vexora-harness may replace
    // before any command runs (for its fake services). Empty: the sign-in is not configured.
    std::string msa_client_id = std::string(vexora::build::kMsaClientId);
    // The running version and the key that every update package must be signed with: the build's,
    // which vexora-harness may replace before any command runs (for a release its tests sign).
    struct UpdateIdentity {
        std::string version = std::string(vexora::build::kVersion);
        std::string pubkey = std::string(vexora::build::kUpdatePubkey);
    } update;
    std::shared_ptr<RunningSet> running = std::make_shared<RunningSet>();
    std::shared_ptr<ModpackJobs> modpack_jobs = std::make_shared<ModpackJobs>();
    std::shared_ptr<Processes> processes = std::make_shared<Processes>();
    std::shared_ptr<CancelFlags> cancel_flags = std::make_shared<CancelFlags>();
    std::shared_ptr<Locked<std::shared_ptr<PresenceClient>>> presence =
        std::make_shared<Locked<std::shared_ptr<PresenceClient>>>();
    // What a launch reaches of the features above it, filled at set-up.
    std::shared_ptr<const vexora::LaunchHooks> launch_hooks =
        std::make_shared<const vexora::LaunchHooks>();
    // What the schematic commands reach of the schematic web sources, filled at set-up; as
    // constructed, every source answers that it is not available.
    std::shared_ptr<const vexora::SchematicSources> schematic_sources =
        std::make_shared<const vexora::SchematicSources>();
    std::shared_ptr<Locked<std::optional<std::string>>> pending_cli =
        std::make_shared<Locked<std::optional<std::string>>>();
    std::shared_ptr<Locked<std::optional<std::string>>> pending_link =
        std::make_shared<Locked<std::optional<std::string>>>();
};

// A fresh flag, false, registered under the key; it replaces (detaches) any flag there before.
CancelFlag register_cancel_flag(CancelFlags& flags, const std::string& key);
// Removes the key's flag only when it is still `flag`: a newer registration keeps its own.
void remove_cancel_flag(CancelFlags& flags, const std::string& key, const CancelFlag& flag);

// One modpack job per instance, and none while it is launched or running. Both sides claim by
// insert-then-check, one lock at a time, so a job start and a launch never both succeed.
// The claim, or the refusal's text ("modpack error: a modpack job is already running for
// instance '{}'", or "instance '{}' is already running").
std::expected<void, std::string> claim_modpack_job(AppState& state, const std::string& id);
void release_modpack_job(ModpackJobs& jobs, const std::string& id);
// The launch's check after it has entered `running`: true when a modpack job holds the id.
bool has_modpack_job(ModpackJobs& jobs, const std::string& id);
std::string modpack_job_running_text(const std::string& id);

}  // namespace app
