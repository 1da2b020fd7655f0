/*
 * Turns CurseForge file records into ResolvedVersion values and lists a mod's files. Listing
 * builds the query, fetches one page through curseforge_get_files, converts record by record and
 * sorts the result. The conversion takes each record by value and moves its strings out, so the
 * order of its steps matters. Loader names are compared in ASCII lower case throughout.
 */
#include <algorithm>
#include <array>

#include "modplatform/client/path_segment.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "ordering/stable_sort.hpp"

namespace modplatform {

namespace {

// The hash algo number and the dependency relation types that the conversion below acts on;
// records with other numbers are passed over.
constexpr std::uint32_t kSha1 = 1;
constexpr std::uint32_t kOptional = 2;
constexpr std::uint32_t kRequired = 3;

// Works without the locale: bytes outside A to Z, those of UTF-8 sequences included, stay as they
// are.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
    return out;
}

// CurseForge lists loaders among a file's game versions.
bool is_loader_word(std::string_view entry) {
    // The words must be lower case, since the entry is lowered before the comparison: "NeoForge"
    // matches "neoforge".
    static constexpr std::array<std::string_view, 5> kWords = {"forge", "quilt", "fabric",
                                                               "neoforge", "liteloader"};
    const std::string lowered = ascii_lowered(entry);
    return std::find(kWords.begin(), kWords.end(), lowered) != kWords.end();
}

}  // namespace

std::optional<std::uint32_t> curseforge_mod_loader_type(std::string_view loader) {
    const std::string name = ascii_lowered(loader);
    if (name == "forge") return 1;
    if (name == "fabric") return 4;
    if (name == "quilt") return 5;
    if (name == "neoforge") return 6;
    return std::nullopt;
}

PackResult<std::vector<ResolvedVersion>> curseforge_list_files(
    const CurseforgeClient& client, const std::string& mod_id, const std::string& game_version,
    const std::optional<std::string>& loader) {
    platform::QueryPairs query{{"pageSize", "50"}};
    // An empty game version sends no filter, so files for any version come back.
    if (!game_version.empty()) query.emplace_back("gameVersion", game_version);
    if (loader) {
        // A loader name without a number adds no filter instead of failing the call.
        if (auto type = curseforge_mod_loader_type(*loader)) {
            query.emplace_back("modLoaderType", std::to_string(*type));
        }
    }
    // The id becomes part of the URL path, so an id that path_segment turns down ends the call
    // before any request.
    auto id = path_segment(mod_id);
    if (!id) return std::unexpected(std::move(id.error()));
    auto files = curseforge_get_files(
        client, curseforge_api_base(client) + "/mods/" + *id + "/files", query);
    if (!files) return std::unexpected(std::move(files.error()));
    auto versions =
        curseforge_files_to_resolved(client.endpoints.curseforge_cdn, std::move(files->data));
    // Byte order of the id texts, descending: the newest first among ids of one length.
    ordering::stable_sort(versions, [](const ResolvedVersion& a, const ResolvedVersion& b) {
        // Compares text, not numbers: "1001" comes before "1000", but "999" comes before both.
        return a.version_id > b.version_id;
    });
    return versions;
}

ResolvedVersion curseforge_file_to_resolved(std::string_view cdn_base, curseforge::ApiFile file) {
    ResolvedVersion version;
    version.version_id = std::to_string(file.id);
    // The file name is copied here, not moved, because the address and the filename field still
    // need it.
    version.version_number =
        file.display_name.empty() ? file.file_name : std::move(file.display_name);
    if (file.download_url && !file.download_url->empty()) {
        version.url = std::move(*file.download_url);
    } else {
        // Without a download address the CDN one is built and the version marked manual_only. For
        // id 1234567 the path is /files/1234/567/ and the name. This must run before file_name is
        // moved out below.
        version.url = curseforge_cdn_url(cdn_base, file.id, file.file_name);
        version.manual_only = true;
    }
    version.filename = std::move(file.file_name);
    for (auto& hash : file.hashes) {
        // The first SHA-1 entry wins; without one, sha1 keeps its default.
        if (hash.algo == kSha1) {
            version.sha1 = std::move(hash.value);
            break;
        }
    }
    for (auto& entry : file.game_versions) {
        // Splits one mixed list in two: "Forge", "1.20.1" gives loaders "forge" and game versions
        // "1.20.1".
        if (is_loader_word(entry)) {
            version.loaders.push_back(ascii_lowered(entry));
        } else {
            version.game_versions.push_back(std::move(entry));
        }
    }
    for (const auto& dep : file.dependencies) {
        // Keeps relation types 2 and 3 with a nonzero mod id. Type 3 sets the last VersionDep
        // field to true, type 2 to false.
        if (dep.mod_id == 0 || (dep.relation_type != kOptional && dep.relation_type != kRequired)) {
            continue;
        }
        version.dependencies.push_back(
            VersionDep{std::to_string(dep.mod_id), std::nullopt, dep.relation_type == kRequired});
    }
    return version;
}

std::vector<ResolvedVersion> curseforge_files_to_resolved(std::string_view cdn_base,
                                                          std::vector<curseforge::ApiFile> files) {
    std::vector<ResolvedVersion> versions;
    versions.reserve(files.size());
    for (auto& file : files)
        versions.push_back(curseforge_file_to_resolved(cdn_base, std::move(file)));
    return versions;
}

}  // namespace modplatform
