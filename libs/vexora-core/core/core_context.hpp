#pragma once
// What the launcher's core code takes along into its work: the data folder, the services
// shared by the whole application and the table of feature hooks. Copying it copies the path
// and shares the rest.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "modplatform/client/pacer.hpp"
#include "vexora-core/core/feature_hooks.hpp"
#include "vexora-core/core/locked.hpp"
#include "vexora-core/core/record_locks.hpp"

namespace mossbell {
struct MsaAccount;  // a Microsoft game session, defined with the sign-in
}  // namespace mossbell

namespace platform {
class HttpClient;
}  // namespace platform

namespace vexora {

struct CachedSession {
    std::shared_ptr<const mossbell::MsaAccount> session;
    std::chrono::steady_clock::time_point obtained;
};

struct CoreContext {
    std::filesystem::path data_dir;
    // Git-host tokens given for this run only ("github", "gitlab"), looked up before the stored
    // ones.
    std::shared_ptr<Locked<std::map<std::string, std::string>>> forge_tokens =
        std::make_shared<Locked<std::map<std::string, std::string>>>();
    // Held for the whole read-change-write of the account files; msa_accounts.json is reached
    // only under it, through with_token_database (accounts/token_database.hpp).
    std::shared_ptr<std::mutex> accounts_lock = std::make_shared<std::mutex>();
    // Held around each load, change and save of skins.json, never across a request.
    std::shared_ptr<std::mutex> skins_lock = std::make_shared<std::mutex>();
    // Held around each load-change-save of an instance's small record files.
    std::shared_ptr<RecordLocks> record_locks = std::make_shared<RecordLocks>();
    // Held by the one user of an instance's share working copy, across its git work.
    std::shared_ptr<RecordLocks> share_repo_locks = std::make_shared<RecordLocks>();
    // Refreshed sessions by account UUID, reused while younger than 300 seconds.
    std::shared_ptr<Locked<std::map<std::string, CachedSession>>> session_cache =
        std::make_shared<Locked<std::map<std::string, CachedSession>>>();
    std::shared_ptr<const FeatureHooks> hooks = std::make_shared<const FeatureHooks>();
    // The process's one pacing of CurseForge requests, shared by every CurseForge client.
    std::shared_ptr<modplatform::CurseforgePacer> curseforge_pacer =
        std::make_shared<modplatform::CurseforgePacer>();
    // The one HTTP client of git-host traffic, built on first use by forge_http_client.
    std::shared_ptr<Locked<std::shared_ptr<const platform::HttpClient>>> forge_http =
        std::make_shared<Locked<std::shared_ptr<const platform::HttpClient>>>();
};

}  // namespace vexora
