/*
 * Runs a whole install: it fetches the pack and its index, verifies and reads them, plans the
 * files, downloads what is needed, deletes what left the pack and saves the new state. The
 * previous state steers the run, from the early exit when nothing changed to the deletions and the
 * records carried over. The unrefused planned files form one vector whose positions tie together
 * the check results, download jobs and outcomes. The order of the steps matters: verification
 * precedes index parsing, and deletion precedes building the final state, which looks at the disk.
 */
#include "packwiz/installer/installer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "modplatform/client/hash_hex.hpp"
#include "ordering/stable_sort.hpp"
#include "packwiz/formats/index_file.hpp"
#include "packwiz/formats/unsup_file.hpp"
#include "packwiz/installer/flavors.hpp"
#include "packwiz/installer/install_plan.hpp"
#include "packwiz/installer/jobs.hpp"
#include "packwiz/resources/fetch.hpp"
#include "packwiz/resources/pack_location.hpp"
#include "packwiz/signing/public_key.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_space.hpp"

namespace packwiz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSignatureRefused =
    "unsup.sig does not match the configured public key — refusing to install";

// Equal sizes plus containment mean equality only if the list has no repeats. next_state keeps to
// that: flavors come from a set, and plan_install takes each metafile out once.
template <class Set>
bool same_members(const std::vector<std::string>& list, const Set& set) {
    return list.size() == set.size() &&
           std::ranges::all_of(list, [&](const std::string& s) { return set.contains(s); });
}

// A pack without a version never counts as up to date. When the request gives no optional set, the
// previous optional choice is not compared.
bool up_to_date(const Manifest& previous, const Pack& pack, const std::string& index_hash,
                const InstallRequest& request) {
    return previous.complete && !previous.pack_version.empty() &&
           previous.pack_version == pack.version && previous.index_hash == index_hash &&
           same_members(previous.flavors, request.flavors) &&
           (!request.optional_mods || same_members(previous.optional_mods, *request.optional_mods));
}

// Something is at `path` (a link counts as itself).
bool on_disk(const fs::path& path) {
    // The link itself is examined, not what it points to, so a dangling link counts as present.
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The game-folder file of a pack path; none for a path that would leave the folder.
std::optional<fs::path> target_of(const fs::path& game_dir, std::string_view path) {
    // Paths from the previous state pass through here too, so a record with a bad path is neither
    // carried over nor used for a deletion.
    if (!platform::check_relative_path(path)) return std::nullopt;
    return game_dir / platform::path_from_text(path);
}

// Checks the signature over the pack.toml bytes this run parsed, then the index below it.
modplatform::PackResult<bool> verify_signature(
    const modplatform::PackwizClient& client, const InstallRequest& request,
    const FetchedPack& fetched, std::string_view base, std::string_view index_text,
    const runtime::ProgressSink<modplatform::PackProgress>& report) {
    // A missing or blank key is no error. The false result tells the caller the pack is unsigned,
    // and digests are then not demanded of metafiles and downloads.
    if (!request.public_key || platform::trim_unicode_space(*request.public_key).empty())
        return false;
    report({"Verifying signature", 0, 0, 0});
    auto key = parse_public_key(*request.public_key);
    if (!key) return std::unexpected(std::move(key.error()));
    auto signature = fetch_bytes(client, join_pack_url(base, "unsup.sig"));
    if (!signature) return std::unexpected(std::move(signature.error()));
    if (!verify_unsup_signature(*key, fetched.bytes, *signature)) {
        return std::unexpected(modplatform::PackwizError::other(std::string(kSignatureRefused)));
    }
    // The signature covers only the pack.toml bytes. Those pin the hash of the index, and the
    // index in turn pins its entries, so this check is the link that extends the signature to the
    // files.
    const PackIndex& pin = fetched.pack.index;
    if (auto checked =
            check_pack_digest("index.toml", {pin.hash, pin.hash_format}, index_text, true);
        !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    return true;
}

// unsup.toml, or the empty record when it cannot be read.
modplatform::PackResult<UnsupToml> read_unsup(const modplatform::PackwizClient& client,
                                              std::string_view base) {
    auto text = fetch_text(client, join_pack_url(base, "unsup.toml"));
    // Only a failed fetch is forgiven. Text that arrives but does not parse stops the install.
    if (!text) return UnsupToml{};
    auto parsed = parse_unsup_toml(*text);
    if (!parsed)
        return std::unexpected(
            modplatform::PackwizError::parse("unsup.toml", parsed.error().display()));
    return std::move(*parsed);
}

// Fetches every metafile the index lists (unsafe paths aside), by index path.
modplatform::PackResult<std::map<std::string, MetaFile>> read_metafiles(
    const modplatform::PackwizClient& client, std::string_view base, const Index& index,
    bool signed_pack) {
    std::vector<MetafileItem> items;
    for (const IndexFile& entry : index.files) {
        if (!entry.metafile || !platform::check_relative_path(entry.file)) continue;
        MetafileItem item{entry.file, std::nullopt};
        // Without a signature the item carries no digest for the fetch to compare.
        if (signed_pack) item.digest = PackDigest{entry.hash, effective_hash_format(index, entry)};
        items.push_back(std::move(item));
    }
    auto results = fetch_metafiles_parallel(items, client.concurrency,
                                            MetafileContext{client, std::string(base)});
    if (!results) return std::unexpected(std::move(results.error()));
    auto metas = collect_metafile_results(std::move(*results));
    if (!metas) return std::unexpected(std::move(metas.error()));
    std::map<std::string, MetaFile> by_path;
    // Results are matched to items by position, so `items` must keep its order after the fetch. If
    // a path is listed twice, the later result wins.
    for (std::size_t i = 0; i < items.size(); ++i) {
        by_path.insert_or_assign(items[i].path, std::move((*metas)[i]));
    }
    return by_path;
}

std::map<std::string, std::vector<std::string>> flavor_assignments(
    const Index& index, const std::map<std::string, MetaFile>& metafiles, const UnsupToml& unsup) {
    std::vector<OptionalModRow> rows;
    std::set<std::string> seen;
    for (const IndexFile& entry : index.files) {
        // The first listing of a path makes the only row, in index order, which also sets the
        // order of the made groups. Plain files never enter `seen`, because the test stops at the
        // first condition.
        if (!entry.metafile || !seen.insert(entry.file).second) continue;
        auto it = metafiles.find(entry.file);
        if (it != metafiles.end()) rows.push_back(optional_mod_row(entry.file, it->second));
    }
    return build_flavor_groups(unsup, rows).assignments;
}

enum class FileState {
    Written,    // downloaded by this run
    UpToDate,   // in place as the previous state recorded it
    Untouched,  // not written by this run: a preserved copy, a failed or skipped download
};

// Links the download phase to next_state. Files start as Untouched with no failure, so one that no
// step reports on keeps those values.
struct Outcome {
    std::vector<FileState> states;                     // per accepted planned file
    std::vector<std::optional<std::string>> failures;  // per accepted planned file
    // Counts the jobs queued, whether or not they succeeded.
    std::size_t to_download = 0;
};

// The state after this run, telling only what is on disk: a record for what this run wrote or
// found in place by its record, the previous record for anything else still there.
Manifest next_state(const Pack& pack, std::string index_hash, const Manifest& previous,
                    const InstallRequest& request, const Plan& plan,
                    const std::vector<PlannedFile>& accepted, const Outcome& outcome) {
    Manifest next;
    next.pack_version = pack.version;
    next.index_hash = std::move(index_hash);
    next.minecraft_version = pack.versions.minecraft;
    next.neoforge_version = pack.versions.neoforge;
    // Taken from the plan rather than the request, so that options switched on by their defaults
    // are recorded too.
    next.optional_mods = plan.optional_mods;
    next.flavors.assign(request.flavors.begin(), request.flavors.end());

    // Copies a record only if the path had one before and something is still there. A file on disk
    // that had no earlier record gets none.
    auto keep_previous = [&](const std::string& path) {
        auto target = target_of(request.game_dir, path);
        auto it = previous.files.find(path);
        if (target && it != previous.files.end() && on_disk(*target)) next.files[path] = it->second;
    };

    std::set<std::string> planned;
    bool all_present = true;
    // Position in `accepted`, which leaves out the unsafe items. For a plan of good, unsafe, good,
    // it is 0 for the first and 1 for the third, so the unsafe branch must continue without
    // advancing it.
    std::size_t a = 0;
    for (const PlanItem& item : plan.items) {
        planned.insert(item.file.path);
        if (item.unsafe) {
            next.failed.push_back(item.file.path);
            next.failures.push_back({item.file.path, "unsafe path"});
            continue;
        }
        // Added whatever the download did; a failure is listed separately below.
        if (item.file.managed) next.mods.push_back(*item.file.managed);
        const PlannedFile& file = accepted[a];
        if (const auto& reason = outcome.failures[a]) {
            next.failed.push_back(file.path);
            next.failures.push_back({file.path, *reason});
        }
        // A file this run wrote or found in place is known to be there; only the rest is
        // looked up.
        if (outcome.states[a] == FileState::Untouched) {
            // For a failed replacement this keeps the old record, which still describes the copy
            // on disk, instead of claiming the new hash.
            keep_previous(file.path);
            if (!on_disk(request.game_dir / platform::path_from_text(file.path)))
                all_present = false;
        } else {
            next.files[file.path] = FileRecord{file.hash, file.hash_format};
        }
        ++a;
    }
    // Paths that left the pack. After remove_old_files only those it could not delete are still on
    // disk, so only they keep a record.
    for (const auto& [path, record] : previous.files) {
        if (!planned.contains(path)) keep_previous(path);
    }
    // Sorts by lower-cased name, and names that differ only in case keep their plan order. The
    // cast to unsigned char is needed because std::tolower is undefined for negative char values.
    ordering::stable_sort(next.mods, {}, [](const ManagedMod& m) {
        std::string lower = m.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    });
    // One failed entry, an unsafe path included, makes this false, so up_to_date cannot short-cut
    // the next run.
    next.complete = all_present && next.failed.empty();
    return next;
}

// Deletes the files of paths that left the pack; folders and unsafe paths stay.
void remove_old_files(const Manifest& previous, const std::set<std::string>& planned,
                      const fs::path& game_dir,
                      const runtime::ProgressSink<modplatform::PackProgress>& report) {
    // Collected first, so that the report can give a total and stays silent when there is nothing
    // to delete.
    std::vector<fs::path> old;
    for (const auto& [path, record] : previous.files) {
        if (planned.contains(path)) continue;
        if (auto target = target_of(game_dir, path)) old.push_back(std::move(*target));
    }
    if (old.empty()) return;
    report({"Removing old files", 0, old.size(), 3});
    for (const fs::path& target : old) {
        std::error_code ec;
        // A link to a folder is not a folder by this test, so the link is removed and its target
        // stays.
        if (fs::is_directory(fs::symlink_status(target, ec))) continue;
        fs::remove(target, ec);  // a failed deletion keeps its record for the next run
    }
}

}  // namespace

// Until the download results are in, an error returns without saving, so the state file stays as
// it was. Single file failures are not errors: they are listed in the returned manifest.
modplatform::PackResult<Manifest> install_packwiz_pack(
    const modplatform::PackwizClient& client, const InstallRequest& request, bool force,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& progress) {
    // The caller may leave either callback empty.
    const runtime::ProgressSink<modplatform::PackProgress> report =
        [&](const modplatform::PackProgress& p) {
            if (progress) progress(p);
        };

    auto previous = load_manifest(request.state_path);
    if (!previous) return std::unexpected(std::move(previous.error()));

    report({"Fetching pack.toml", 0, 0, 0});
    auto fetched = fetch_pack_toml(client, request.pack_url);
    if (!fetched) return std::unexpected(std::move(fetched.error()));
    const Pack& pack = fetched->pack;

    const std::string base = url_base_dir(request.pack_url);
    // The index path comes from the pack and is joined to the base address, so it must pass the
    // same check as file paths.
    if (!platform::check_relative_path(pack.index.file)) {
        return std::unexpected(
            modplatform::PackwizError::other("unsafe path in pack: " + pack.index.file));
    }
    report({"Fetching index.toml", 0, 0, 0});
    auto index_text = fetch_text(client, join_pack_url(base, pack.index.file));
    if (!index_text) return std::unexpected(std::move(index_text.error()));
    // Hashed here with a fixed method, whatever format pack.toml names, so the value can be
    // compared with the one saved by an earlier run.
    std::string index_hash = modplatform::hash_hex("sha256", *index_text);

    if (!force && up_to_date(*previous, pack, index_hash, request)) {
        report({"Modpack up to date", 0, 0, 4});
        return std::move(*previous);
    }

    // Under a signature the index is read only once its digest below the signature matched.
    bool signed_pack = false;
    UnsupToml unsup;
    if (request.unsup) {
        auto verified = verify_signature(client, request, *fetched, base, *index_text, report);
        if (!verified) return std::unexpected(std::move(verified.error()));
        signed_pack = *verified;
    }
    auto index = parse_index_toml(*index_text);
    if (!index)
        return std::unexpected(
            modplatform::PackwizError::parse("index.toml", index.error().display()));
    if (request.unsup) {
        auto read = read_unsup(client, base);
        if (!read) return std::unexpected(std::move(read.error()));
        unsup = std::move(*read);
    }

    const auto metafile_count = static_cast<std::uint64_t>(
        std::ranges::count_if(index->files, [](const IndexFile& f) { return f.metafile; }));
    report({fmt::format("Reading {} mods", metafile_count), 0, metafile_count, 1});
    // read_metafiles takes no stop token, so a stop asked for during that batch is seen only when
    // plan_install walks the index.
    if (stop.stop_requested()) return std::unexpected(modplatform::PackwizError::cancelled());
    auto metafiles = read_metafiles(client, base, *index, signed_pack);
    if (!metafiles) return std::unexpected(std::move(metafiles.error()));

    // Stays empty without unsup, where `chosen` does not read it. It must be filled before the
    // next step moves the metafiles away, and PlanInput only refers to it.
    std::map<std::string, std::vector<std::string>> assignments;
    if (request.unsup) assignments = flavor_assignments(*index, *metafiles, unsup);

    auto plan =
        plan_install(PlanInput{request, *index, base, assignments}, std::move(*metafiles), stop);
    if (!plan) return std::unexpected(std::move(plan.error()));

    std::vector<PlannedFile> accepted;
    for (const PlanItem& item : plan->items) {
        if (!item.unsafe) accepted.push_back(item.file);
    }

    auto needed = check_existing_parallel(accepted, client.concurrency,
                                          CheckContext{request, *previous, force});
    if (!needed) return std::unexpected(std::move(needed.error()));
    Outcome outcome;
    outcome.states.assign(accepted.size(), FileState::Untouched);
    outcome.failures.assign(accepted.size(), std::nullopt);
    // Maps a job number to a position in `accepted`. If files 1 and 3 of four are needed, this
    // holds 1 and 3, and result 1 belongs to file 3.
    std::vector<std::size_t> downloads;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        if ((*needed)[i]) {
            downloads.push_back(i);
        } else if (!accepted[i].preserve) {
            outcome.states[i] = FileState::UpToDate;
        }
    }
    outcome.to_download = downloads.size();

    DownloadContext context{client, request, accepted};
    // A signed pack makes digests mandatory for the downloads too.
    context.require_digests = signed_pack;
    auto results = download_files_parallel(downloads, client.concurrency, stop, context, report);
    if (!results) return std::unexpected(std::move(results.error()));
    // A result that is neither Downloaded nor Failed leaves the file Untouched with no reason.
    for (std::size_t k = 0; k < downloads.size(); ++k) {
        const DownloadOutcome& r = (*results)[k];
        if (r.kind == DownloadOutcome::Kind::Downloaded) {
            outcome.states[downloads[k]] = FileState::Written;
        } else if (r.kind == DownloadOutcome::Kind::Failed) {
            outcome.failures[downloads[k]] = r.reason;
        }
    }

    // Also taken when the stop arrives after the last download. The state is saved so that files
    // already written are on record, and old files are left in place.
    if (stop.stop_requested()) {
        Manifest next =
            next_state(pack, std::move(index_hash), *previous, request, *plan, accepted, outcome);
        if (auto saved = save_manifest(next, request.state_path); !saved) {
            return std::unexpected(std::move(saved.error()));
        }
        return std::unexpected(modplatform::PackwizError::cancelled());
    }

    // Built from all items, including failed and refused ones, so an older copy of a file whose
    // download failed is not deleted as outdated.
    std::set<std::string> planned;
    for (const PlanItem& item : plan->items) planned.insert(item.file.path);
    remove_old_files(*previous, planned, request.game_dir, report);

    // Must follow the deletion: next_state checks the disk and would otherwise carry over records
    // of files about to go.
    Manifest next =
        next_state(pack, std::move(index_hash), *previous, request, *plan, accepted, outcome);
    // The files are already in place at this point; a failed save still makes the whole call an
    // error.
    if (auto saved = save_manifest(next, request.state_path); !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    // Includes refused paths, which were never queued, so this can exceed the number of downloads.
    const std::size_t failures = next.failures.size();
    const std::uint64_t n = outcome.to_download;
    if (failures > 0) {
        report(
            {fmt::format("Modpack ready — {} file(s) could not be downloaded", failures), n, n, 4});
    } else {
        report({"Modpack up to date", n, n, 4});
    }
    return next;
}

}  // namespace packwiz
