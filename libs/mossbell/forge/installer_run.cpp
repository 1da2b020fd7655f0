/*
 * Installs a Forge-type loader from its installer jar. run_forge_installer drives the steps in
 * order: the jar is downloaded and checked, the plain game is installed through the
 * MojangInstaller, the profile is read in its legacy or modern form, and the loader's libraries go
 * into the game's library folder. The modern form then runs its processors with the placed files,
 * while the legacy form only extracts one jar. Both end by writing the version JSON. A failing
 * step returns its ForgeError at once and undoes nothing that earlier steps put on disk.
 */
#include "mossbell/forge/installer_run.hpp"

#include <fmt/format.h>

#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "mossbell/base/download.hpp"
#include "mossbell/forge/forge_download.hpp"
#include "mossbell/forge/install_profile.hpp"
#include "mossbell/forge/installer_jar.hpp"
#include "mossbell/forge/processors.hpp"
#include "mossbell/moj/download_adapter.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/writer.hpp"
#include "mossbell/moj_records/version.hpp"
#include "platform/file_info.hpp"
#include "platform/file_names.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProfileEntry = "install_profile.json";

template <class T>
using Result = std::expected<T, ForgeError>;

ForgeError base_failure(BaseError error) { return forge_base_error(std::move(error)); }

void emit(InstallHandler& handler, auto event) {
    InstallEvent wrapped{std::move(event)};
    handler.on_event(wrapped);
}

// The folder, each missing folder on the way made 0700 whatever the umask: what lies here
// decides what the launcher runs, so no other user may look in or write.
std::expected<void, BaseError> make_private_folders(const fs::path& folder) {
    // Grows by one component a turn: for /a/b it is /, then /a, then /a/b. Folders that already
    // exist are passed over and keep the permissions they have.
    fs::path partial;
    for (const auto& name : folder) {
        partial /= name;
        if (platform::path_info(partial, platform::Links::follow)) continue;
        if (auto made = platform::make_folder(partial, 0700); !made) {
            // Another process may make the folder between the look and the creation; that is no
            // failure, and the folder is left as it was made.
            if (made.error() == std::errc::file_exists) continue;
            return std::unexpected(internal_error_of(made.error(), platform::path_text(partial)));
        }
        (void)platform::set_permissions(partial, 0700);
    }
    return {};
}

// $XDG_CACHE_HOME/VexoraLauncher/forge-installer/<version id>, never the shared temporary
// folder, where another user could make that predictable folder first.
std::expected<fs::path, BaseError> installer_folder(std::string_view version_id) {
    auto cache = platform::local_data_dir();
    if (!cache)
        return std::unexpected(internal_error("neither XDG_CACHE_HOME nor HOME names a folder",
                                              "forge installer folder"));
    // The version id comes from the caller and becomes part of a path, so it is joined through the
    // check, and an id the check refuses ends the install before anything is downloaded.
    auto folder = platform::checked_join(*cache / "VexoraLauncher" / "forge-installer", version_id);
    if (!folder) return std::unexpected(unsafe_path_error(version_id));
    return *folder;
}

// <versions>/<id>/<id><extension>
std::expected<fs::path, BaseError> version_file(const fs::path& versions_dir, std::string_view id,
                                                std::string_view extension) {
    // The id names both the folder and the file: id 1.20.1 with .jar gives 1.20.1/1.20.1.jar under
    // the versions folder. Only the id has to pass the check, since the extensions are fixed by
    // the callers here.
    auto folder = platform::checked_join(versions_dir, id);
    if (!folder) return std::unexpected(unsafe_path_error(id));
    return *folder / platform::path_from_text(std::string(id) + std::string(extension));
}

// The published "<url>.sha1": its first 40 characters after white space is trimmed.
std::optional<json::Sha1> published_sha1(const platform::HttpClient& client,
                                         const std::string& url) {
    auto reply = client.send(platform::HttpRequest{"GET", url + ".sha1", {}, {}});
    // A failed request, another status, a blank body and text that does not parse as a digest all
    // give nullopt, so the caller cannot tell them apart and treats each as no digest published.
    if (!reply || reply->status != 200) return std::nullopt;
    std::string_view text = reply->body;
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text.remove_prefix(first);
    // Some character that is not white space was found above, so the search from the end cannot
    // fail. For a 42-character text whose last two are a line break, the last such character is at
    // 39, and 42 - 40 = 2 are cut off.
    text.remove_suffix(text.size() - (text.find_last_not_of(kSpace) + 1));
    // Taking 40 characters lets a body that goes on with a file name after the digest still parse;
    // a shorter body is handed over whole.
    return parse_sha1_hex(text.substr(0, 40));
}

// The installer jar downloaded afresh, verified against the digest its
// repository publishes beside it, and opened. Nothing of it is used before the digest matched.
Result<InstallerJar> fetch_installer(InstallHandler& handler, const ResolvedForgeLoader& loader,
                                     const std::string& loader_version, const fs::path& folder,
                                     const runtime::StopToken& stop) {
    auto coordinate = gav_with_classifier(loader.gav, "installer");
    if (!coordinate)
        return std::unexpected(ForgeError{ForgeError::InstallerNotFound{loader_version}});
    const std::string url = loader.repository + "/" + gav_url_path(*coordinate);

    if (auto made = make_private_folders(folder); !made)
        return std::unexpected(base_failure(std::move(made).error()));
    DownloadEntry entry;
    entry.url = url;
    entry.file = folder / "installer.jar";
    // The open file is asked for so that the digest and the archive reader below work on the very
    // file that was downloaded, even if something else is put under its name meanwhile.
    entry.keep_open = true;
    // The engine keeps a file that passes its checks, and this entry has none to pass.
    std::error_code ec;
    // A file that is not there is no error for remove, so a first run passes.
    fs::remove(entry.file, ec);
    if (ec)
        return std::unexpected(
            base_failure(internal_error_of(ec, platform::path_text(entry.file))));

    const platform::HttpClient client = mossbell_http_client();
    InstallDownloadHandler progress(handler);
    auto fetched = sync_download_single(client, entry, progress, stop);
    if (!fetched) {
        // Only a 404 means that this loader version has no installer; any other failure keeps its
        // download error, so that a network fault is not reported as a missing version.
        if (fetched.error().kind == EntryErrorKind::InvalidStatus && fetched.error().status == 404)
            return std::unexpected(ForgeError{ForgeError::InstallerNotFound{loader_version}});
        return std::unexpected(base_failure(single_download_error(std::move(fetched).error())));
    }
    // Copied out before the open file is moved from fetched, and used for the error texts as well
    // as for the jar.
    const fs::path jar_path = fetched->file;

    auto expected_sha1 = published_sha1(client, url);
    // Without a published digest the install stops; the check is never skipped.
    if (!expected_sha1)
        return std::unexpected(base_failure(
            internal_error("the repository publishes no SHA-1 for this installer", url)));
    if (!fetched->open)
        return std::unexpected(base_failure(internal_error("the download handed back no open file",
                                                           platform::path_text(jar_path))));
    // Reads through the open handle, not the path. Where this leaves the file offset does not
    // matter, because InstallerJar rewinds before it lists the entries.
    auto digest = file_digest(fetched->open.get());
    if (!digest)
        return std::unexpected(
            base_failure(internal_error_of(digest.error(), platform::path_text(jar_path))));
    if (digest->sha1 != *expected_sha1)
        return std::unexpected(base_failure(internal_error(
            "the installer does not match the SHA-1 its repository publishes", url)));

    return InstallerJar::open(std::move(fetched->open), jar_path);
}

template <class T>
Result<T> read_json_entry(const InstallerJar& jar, std::string_view entry,
                          json::ReadResult<T> (*reader)(std::string_view)) {
    // The reader passed in decides T and with it the profile or version form. A failed read keeps
    // the error the jar gave, while a failed parse is reported with the entry and jar path as its
    // origin.
    auto bytes = jar.read(entry);
    if (!bytes) return std::unexpected(std::move(bytes).error());
    auto read = reader(*bytes);
    if (!read)
        return std::unexpected(base_failure(internal_error_of(
            std::move(read).error(),
            fmt::format("entry: {}, from: {}", entry, platform::path_text(jar.path())))));
    return std::move(*read);
}

// Every coordinate a processor runs from: its jar and its class path.
std::unordered_set<std::string> processor_inputs(const ModernInstallProfile& profile) {
    // Keyed by the same text() form that place_libraries looks up, so a library counts as an input
    // only when its whole coordinate matches.
    std::unordered_set<std::string> inputs;
    for (const auto& processor : profile.processors) {
        inputs.insert(processor.jar.text());
        for (const auto& dependency : processor.classpath) inputs.insert(dependency.text());
    }
    return inputs;
}

// Each library once, in profile order, into the library map; what the installer
// carries is extracted, what is missing or differs goes to one batch.
Result<void> place_libraries(InstallHandler& handler, const InstallerJar& jar,
                             const ModernInstallProfile& profile, const fs::path& libraries_dir,
                             bool strict, InstallerLibraries& map, const runtime::StopToken& stop) {
    const auto inputs = processor_inputs(profile);
    std::set<std::string> handled;
    DownloadBatch batch;
    for (const auto& library : profile.libraries) {
        // The first entry of a coordinate wins; a later one is skipped whole, even if its path or
        // URL differs.
        if (!handled.insert(library.name.text()).second) continue;
        const auto& artifact = library.downloads.artifact;
        fs::path destination;
        if (artifact.path) {
            // The path is the profile's own text and is checked before the join, because operator/
            // drops libraries_dir when its right side is absolute.
            if (auto safe = check_relative_path(*artifact.path); !safe)
                return std::unexpected(base_failure(std::move(safe).error()));
            destination = libraries_dir / *artifact.path;
        } else {
            destination = libraries_dir / gav_repository_path(library.name);
        }
        // Recorded before the file is there. The map can be relied on only after this function
        // succeeds, which is when the processors get it.
        map.insert_or_assign(library.name.text(), destination);

        const Download& download = artifact.download;
        // An empty URL marks a library carried in the jar under maven/. It is extracted on every
        // run, with no look at a copy already in place.
        if (download.url.empty()) {
            if (auto done = extract_installer_entry(jar, "maven/" + gav_url_path(library.name),
                                                    destination);
                !done)
                return std::unexpected(std::move(done).error());
            continue;
        }
        // What a processor runs is always held to its digest: a planted jar of the right size
        // would otherwise run.
        const bool by_digest = strict || inputs.contains(library.name.text());
        // For a library no processor uses, outside strict mode, the digest is withheld from this
        // check, so a file already on disk is not compared with it.
        auto present =
            check_file(destination, download.size, by_digest ? download.sha1 : std::nullopt);
        if (!present) return std::unexpected(base_failure(std::move(present).error()));
        if (*present) continue;
        DownloadEntry& entry = batch_push(batch, download.url, destination);
        entry.size = download.size;
        // The digest goes along whatever by_digest says: it is relaxed only for files already
        // present, not for what is downloaded now.
        entry.sha1 = download.sha1;
    }
    if (!batch.entries.empty()) {
        auto result = download_batch_ForgeHandler(batch, handler, stop);
        if (!result)
            return std::unexpected(base_failure(
                internal_error(std::move(result).error(), "download forge libraries")));
        // The batch can run to its end and still have failed entries, so the count is tested apart
        // from the result itself. One failed library fails the install, since the processors and
        // the game count on all of them.
        if (result->errors > 0)
            return std::unexpected(
                base_failure(BaseError{BaseError::Download{std::move(*result)}}));
    }
    return {};
}

}  // namespace

std::expected<void, ForgeError> run_forge_installer(
    InstallHandler& handler, MojangInstaller& installer, const ResolvedForgeLoader& loader,
    const std::string& version_id, ForgeInstallReason reason, const runtime::StopToken& stop) {
    emit(handler, LoaderEvents::Installing{reason});
    auto folder = installer_folder(version_id);
    if (!folder) return std::unexpected(base_failure(std::move(folder).error()));
    const std::string loader_version(gav_version(loader.gav));
    emit(handler, LoaderEvents::FetchInstaller{loader_version});

    auto jar = fetch_installer(handler, loader, loader_version, *folder, stop);
    if (!jar) return std::unexpected(std::move(jar).error());
    emit(handler, LoaderEvents::FetchedInstaller{loader_version});

    // The plain game, whose Java runs the processors.
    emit(handler, LoaderEvents::InstallingGame{});
    // Taken from the loader, so the game installed is the one whose client jar and version name
    // are used further down.
    installer.version = MojangVersion{MojangVersion::Name{loader.game_version}};
    auto game = mojang_install(installer, handler, stop);
    if (!game) return std::unexpected(ForgeError{std::move(game).error()});

    if (!jar->contains(kProfileEntry))
        return std::unexpected(ForgeError{ForgeError::InstallerProfileNotFound{}});
    // Exactly one of the two is filled, chosen by the loader's legacy_profile flag and not by
    // looking at the JSON. The later branch on legacy relies on this when it reads modern without
    // a test.
    std::optional<LegacyInstallProfile> legacy;
    std::optional<ModernInstallProfile> modern;
    if (loader.legacy_profile) {
        auto read = read_json_entry(*jar, kProfileEntry, &deserialize_LegacyInstallProfile_zip);
        if (!read) return std::unexpected(std::move(read).error());
        legacy = std::move(*read);
    } else {
        auto read = read_json_entry(*jar, kProfileEntry, &deserialize_ModernInstallProfile_zip);
        if (!read) return std::unexpected(std::move(read).error());
        modern = std::move(*read);
    }

    // Every library path is built on the canonical folder; it may not exist yet when the game
    // needs no library.
    const fs::path& libraries_setting = installer.base.libraries_dir;
    std::error_code ec;
    // The error is not tested here because canonical sets ec anew and fails itself when the folder
    // does not exist, so one check covers both calls.
    fs::create_directories(libraries_setting, ec);
    const fs::path libraries_dir = fs::canonical(libraries_setting, ec);
    if (ec)
        return std::unexpected(base_failure(internal_error_of(
            ec, fmt::format("canonicalize: {}", platform::path_text(libraries_setting)))));

    const fs::path& versions_dir = installer.base.versions_dir;
    // The client jar carries the game version and the JSON the loader's own version id, so the two
    // normally lie in different version folders.
    auto client_jar = version_file(versions_dir, loader.game_version, ".jar");
    if (!client_jar) return std::unexpected(base_failure(std::move(client_jar).error()));
    auto version_json = version_file(versions_dir, version_id, ".json");
    if (!version_json) return std::unexpected(base_failure(std::move(version_json).error()));

    VersionMetadata metadata;
    if (legacy) {
        // The legacy form: the version JSON is in the profile, the loader one jar inside.
        metadata = std::move(legacy->version_info);
        for (auto& library : metadata.libraries)
            if (!library.url) library.url = installer.base.endpoints.mojang_libraries + "/";
        // Only filled in when absent: the loader's JSON then builds on the plain game just
        // installed.
        if (!metadata.inherits_from) metadata.inherits_from = loader.game_version;
        // The entry is named by file_path inside the jar, but its place on disk follows from the
        // coordinate in path, so it ends up where a library of that name is looked for.
        if (auto done =
                extract_installer_entry(*jar, legacy->install.file_path,
                                        libraries_dir / gav_repository_path(legacy->install.path));
            !done)
            return std::unexpected(std::move(done).error());
    } else {
        // The profile has to name the game version that was installed above; otherwise its
        // processors would be run against another client jar.
        if (modern->minecraft != loader.game_version)
            return std::unexpected(ForgeError{ForgeError::InstallerProfileIncoherent{}});
        std::string_view json_entry = modern->json;
        // Zip entry names carry no leading slash, so /version.json is looked up as version.json.
        // Only one slash is taken off.
        if (json_entry.starts_with('/')) json_entry.remove_prefix(1);
        if (!jar->contains(json_entry))
            return std::unexpected(ForgeError{ForgeError::InstallerVersionMetadataNotFound{}});
        auto read = read_json_entry(*jar, json_entry, &deserialize_VersionMetadata_zip);
        if (!read) return std::unexpected(std::move(read).error());
        metadata = std::move(*read);
        emit(handler, LoaderEvents::FetchLibraries{});

        // The loader's own artifact is optional in the profile; when it is named, the jar must
        // carry it, and an absent entry fails the install.
        if (modern->path) {
            if (auto done =
                    extract_installer_entry(*jar, "maven/" + gav_url_path(*modern->path),
                                            libraries_dir / gav_repository_path(*modern->path));
                !done)
                return std::unexpected(std::move(done).error());
        }

        // Filled by place_libraries and then handed to the processors, which therefore cannot run
        // before every library is in place.
        InstallerLibraries libraries;
        if (auto placed = place_libraries(handler, *jar, *modern, libraries_dir,
                                          installer.strict_libraries_check, libraries, stop);
            !placed)
            return placed;
        emit(handler, LoaderEvents::FetchedLibraries{});

        // Gathered from locals of this function, all of which stay alive until the phase has
        // returned. The Java comes from the game install, which is why that had to succeed first.
        const ProcessorPhase phase{
            .installer = *jar,
            .installer_dir = *folder,
            .libraries_dir = libraries_dir,
            .client_jar = *client_jar,
            .game_version = loader.game_version,
            .libraries = libraries,
            .data = modern->data,
            .processors = modern->processors,
            .java = game->java,
            .classpath_separator = installer.base.host.classpath_separator,
            .check_outputs = loader.check_processor_outputs,
            .handler = handler,
        };
        if (auto ran = run_processor_phase(phase); !ran) return ran;
    }

    // Last: a version JSON on disk says the loader is installed, so a run that stopped
    // earlier is run again.
    metadata.id = version_id;
    if (auto written = write_version_metadata(*version_json, metadata); !written)
        return std::unexpected(ForgeError{MojangError{std::move(written).error()}});
    emit(handler, LoaderEvents::Installed{});
    return {};
}

}  // namespace mossbell
