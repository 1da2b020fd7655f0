/*
 * Follows inherits_from from the requested version to its farthest parent, reading one metadata
 * file per step, then folds the chain into one document. load_hierarchy builds the chain child
 * first, and merge_hierarchy depends on that order: it walks backwards for values that nearer
 * versions override, and forwards for libraries and the jar. The handler is called between the
 * steps and can put a missing file in place before the second open.
 */
#include "mossbell/moj/hierarchy.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>

#include "mossbell/moj/file_checks.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose. The file is closed on every early return as well.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// An absent value leaves what a farther version has already set.
template <class T>
void take_if_present(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

void append(std::vector<VersionArgument>& into, const std::vector<VersionArgument>& from) {
    into.insert(into.end(), from.begin(), from.end());
}

}  // namespace

std::expected<std::filesystem::path, BaseError> version_file(
    const std::filesystem::path& versions_dir, std::string_view id) {
    // The id can come from another file's inherits_from, so it is checked before it becomes part
    // of a path.
    auto folder = platform::checked_join(versions_dir, id);
    if (!folder) return std::unexpected(unsafe_path_error(id));
    // The suffix is added to the text because replace_extension would take the last part of the id
    // for an extension and turn 1.20.1 into 1.20.json.
    return *folder / platform::path_from_text(std::string(id) + ".json");
}

std::expected<std::vector<HierarchyVersion>, BaseError> load_hierarchy(
    const std::filesystem::path& versions_dir, std::string_view id, InstallHandler& handler) {
    InstallEvent start{InstallEvent::LoadHierarchy{std::string(id)}};
    handler.on_event(start);
    std::vector<HierarchyVersion> chain;
    std::set<std::string, std::less<>> seen;
    std::string current(id);
    for (;;) {
        // The check comes before the file is opened. If A inherits B and B inherits A, the third
        // round fails to insert A and the error names A.
        if (!seen.insert(current).second)
            return std::unexpected(BaseError{BaseError::HierarchyLoop{current}});
        auto file = version_file(versions_dir, current);
        if (!file) return std::unexpected(file.error());
        InstallEvent load{InstallEvent::LoadVersion{current, *file}};
        handler.on_event(load);

        // errno is read right after each open: the handler's own work (a fetch) changes it.
        FilePtr f(std::fopen(platform::path_text(*file).c_str(), "rb"));
        int open_error = f ? 0 : errno;
        // Only a missing file is offered to the handler. Other failures, such as a denied
        // permission, go straight to the Internal error below.
        if (!f && open_error == ENOENT) {
            InstallEvent need{InstallEvent::NeedVersion{current, *file, false}};
            handler.on_event(need);
            // The handler answers by writing into this same event object, so retry is read back
            // from it after the call.
            if (std::get<InstallEvent::NeedVersion>(need.value).retry) {
                f.reset(std::fopen(platform::path_text(*file).c_str(), "rb"));
                open_error = f ? 0 : errno;
            }
            // A second open that fails for another reason falls through and is reported with its
            // own error code.
            if (!f && open_error == ENOENT)
                return std::unexpected(BaseError{BaseError::VersionNotFound{current}});
        }
        if (!f)
            return std::unexpected(internal_error_of(
                std::error_code(open_error, std::generic_category()), platform::path_text(*file)));
        auto metadata = deserialize_VersionMetadata_file(f.get());
        if (!metadata)
            return std::unexpected(
                internal_error_of(std::move(metadata.error()), platform::path_text(*file)));

        InstallEvent loaded{InstallEvent::LoadedVersion{current, *file}};
        handler.on_event(loaded);
        // Copied out first, because the next line moves the metadata into the chain.
        std::optional<std::string> parent = metadata->inherits_from;
        chain.push_back(HierarchyVersion{current, std::move(*metadata)});
        if (!parent) break;
        current = std::move(*parent);
    }
    InstallEvent done{InstallEvent::LoadedHierarchy{}};
    for (const auto& v : chain)
        std::get<InstallEvent::LoadedHierarchy>(done.value).versions.push_back(v.id);
    handler.on_event(done);
    return chain;
}

// The library's version is not part of the key, so a child's library replaces a parent's of
// another version. For group g and artifact a the key is g:a, or g:a@natives when the library has
// a natives map.
std::string library_key(const VersionLibrary& library) {
    std::string key(gav_group(library.name));
    key += ':';
    key += gav_artifact(library.name);
    if (auto classifier = gav_classifier(library.name)) {
        key += ':';
        key += *classifier;
    }
    if (library.natives) key += "@natives";
    return key;
}

MergedVersion merge_hierarchy(const std::vector<HierarchyVersion>& chain) {
    MergedVersion out;
    // front() and back() below are undefined on an empty vector.
    if (chain.empty()) return out;
    VersionMetadata& m = out.metadata;
    // From the farthest parent to the requested version, so that each nearer version
    // overrides what it states.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const VersionMetadata& v = it->metadata;
        take_if_present(m.type, v.type);
        take_if_present(m.time, v.time);
        take_if_present(m.release_time, v.release_time);
        take_if_present(m.minimum_launcher_version, v.minimum_launcher_version);
        take_if_present(m.java_version, v.java_version);
        take_if_present(m.asset_index, v.asset_index);
        take_if_present(m.assets, v.assets);
        take_if_present(m.compliance_level, v.compliance_level);
        take_if_present(m.main_class, v.main_class);
        take_if_present(m.minecraft_arguments, v.minecraft_arguments);
        // Arguments add up instead of overriding: a parent's [a, b] and a child's [c] give [a, b,
        // c].
        if (v.arguments) {
            if (!m.arguments) m.arguments.emplace();
            append(m.arguments->game, v.arguments->game);
            append(m.arguments->jvm, v.arguments->jvm);
        }
        // A plain insert would keep the farther version's entry for a name that both declare.
        for (const auto& [name, download] : v.downloads)
            m.downloads.insert_or_assign(name, download);
        for (const auto& [name, logging] : v.logging) m.logging.insert_or_assign(name, logging);
    }
    m.id = chain.front().id;
    m.inherits_from.reset();
    // Read from the farthest version itself, since the merged value may have come from a nearer
    // one.
    out.legacy_base = chain.back().metadata.minecraft_arguments.has_value();

    // Duplicates inside one version stay: they are alternatives for different machines, and
    // the rules pick among them.
    std::set<std::string> nearer;
    // Keys gather in own and join nearer only once the version is done. If the child lists g:a
    // twice and the parent once, both of the child's stay and the parent's is dropped.
    for (const auto& v : chain) {
        std::set<std::string> own;
        for (const auto& library : v.metadata.libraries) {
            std::string key = library_key(library);
            if (nearer.contains(key)) continue;
            own.insert(std::move(key));
            m.libraries.push_back(library);
        }
        nearer.merge(own);
    }

    out.jar_version = chain.front().id;
    // The chain runs child first, so the first hit is the nearest version with a client download.
    // A child without one takes its parent's id.
    for (const auto& v : chain) {
        if (v.metadata.downloads.contains("client")) {
            out.jar_version = v.id;
            break;
        }
    }
    return out;
}

}  // namespace mossbell
