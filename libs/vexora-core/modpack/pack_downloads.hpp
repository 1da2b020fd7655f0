#pragma once
// The per-file jobs that the Modrinth and CurseForge pack installers run on the worker pool,
// and the plain step reports of pack work. A job never fails the installation: each file ends
// in a result the installer turns into a state entry or a failure record.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "modplatform/client/pack_progress.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/pool/run_pack_parallel.hpp"
#include "packwiz/state/manifest.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"

namespace vexora {

// Calls `progress` with {message, 0, 0, phase}.
void report_pack_phase(const runtime::ProgressSink<modplatform::PackProgress>& progress,
                       std::uint8_t phase, std::string message);

// Modrinth pack files -------------------------------------------------------------------------

// What the job needs of one selected index entry.
struct MrpackDownload {
    std::string path{};                   // below the game folder, "/"-separated
    std::optional<std::string> url{};     // the entry's first download URL
    std::optional<std::string> sha512{};  // the index's SHA-512, as written
};

struct PackFileResult {
    enum class Kind { Unchanged, Downloaded, Failed };
    Kind kind = Kind::Failed;
    // Downloaded: the lowercase SHA-512 of the bytes written. Failed: the reason.
    std::string text{};

    static PackFileResult unchanged() { return {Kind::Unchanged, {}}; }
    static PackFileResult downloaded(std::string sha512) {
        return {Kind::Downloaded, std::move(sha512)};
    }
    static PackFileResult failed(std::string reason) { return {Kind::Failed, std::move(reason)}; }
    friend bool operator==(const PackFileResult&, const PackFileResult&) = default;
};

struct MrpackDownloadContext {
    std::filesystem::path game_dir{};
    const modplatform::ModrinthClient& modrinth;  // its web client carries the downloads
};

// One file of a Modrinth pack, in this order: "cancelled" once a stop is requested; "no SHA-512 in
// modpack index" without a request; Unchanged when the file is present with that SHA-512;
// "no download URL in modpack index"; the network text of an address that is not http(s);
// the download error's text (first URL only, download_bytes_with_retry); "hash mismatch
// (corrupt download)"; "could not write to disk: {}" (write_game_file, which also refuses
// unsafe paths); else Downloaded.
PackFileResult job_download_mrpack_file(const MrpackDownloadContext& context,
                                        const MrpackDownload& item,
                                        const runtime::StopToken& cancelled);

// The job over every item on the pool; result i is item i's. `on_done` gets item positions.
modplatform::PackResult<std::vector<PackFileResult>> download_mrpack_files(
    std::span<const MrpackDownload> items, std::size_t concurrency,
    const MrpackDownloadContext& context, const runtime::ItemDone& on_done,
    const runtime::StopToken& stop);

// CurseForge pack files -----------------------------------------------------------------------

struct CfDownload {
    std::int64_t project_id = 0;
    std::int64_t file_id = 0;
};

struct CfFileResult {
    bool failed = true;
    // "mods/{file name}" once resolved, else "curseforge:{project}:{file}".
    std::string target{};
    // Not failed: the SHA-512 to record. Failed: the reason.
    std::string text{};
    friend bool operator==(const CfFileResult&, const CfFileResult&) = default;
};

struct CfDownloadContext {
    std::filesystem::path game_dir{};
    const modplatform::CurseforgeClient& curseforge;  // resolves the files
    const modplatform::ModrinthClient& modrinth;      // carries the downloads
    const std::map<std::string, packwiz::FileRecord>& previous_files;
};

// One file of a CurseForge pack: "cancelled"; the lookup's error text; "unsafe file name '{}'"
// for a name that is not a plain file name (nothing read or deleted); not failed with the
// previous hash when the file is still what the previous state recorded; for a manual-only
// file "manual download required (author disabled third-party downloads)" when absent, or
// check_manual_download's message (the file deleted); "no hash for the file from CurseForge"
// without a request when the platform gives neither SHA-512 nor SHA-1; the download error's
// text; "hash mismatch (corrupt download)"; "could not write to disk: {}"; else not failed.
CfFileResult job_download_curseforge_file(const CfDownloadContext& context, const CfDownload& item,
                                          const runtime::StopToken& cancelled);

modplatform::PackResult<std::vector<CfFileResult>> download_curseforge_files(
    std::span<const CfDownload> items, std::size_t concurrency, const CfDownloadContext& context,
    const runtime::ItemDone& on_done, const runtime::StopToken& stop);

}  // namespace vexora
