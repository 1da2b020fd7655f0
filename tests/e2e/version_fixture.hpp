#pragma once
// A small game version as the three services serve it: the version manifest, a child and a
// parent version JSON, libraries (one carrying natives, one for another system, one gated to
// this one, one found by its Maven path alone), an asset index of a few hundred objects, a
// logging configuration and a client jar. Everything is named below one base address, laid
// out as endpoints.json will name it: /meta, /resources, /libraries.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct FixtureOptions {
    // The version launched and the parent that holds its client, logging and most libraries.
    std::string child_id = "1.0";
    std::string parent_id = "1.0-base";
    std::size_t objects = 300;
    // The natives jar also holds an entry that climbs out of the natives folder.
    bool unsafe_natives = false;
    // The client jar's bytes, in place of a jar whose classes are filler: a real program, so
    // that the version can be launched.
    std::optional<std::string> client_jar = std::nullopt;
};

struct VersionFixture {
    std::string child_id;
    std::string parent_id;
    std::string main_class;
    std::string manifest_path;                  // the manifest's URL path
    std::map<std::string, std::string> served;  // URL path -> body
    // What a clean install leaves below the data folder's shared/: path -> bytes.
    std::map<std::string, std::string> installed;
    // The URL paths of the files the install's one batch fetches (not the documents fetched
    // before it: manifest, version JSON, asset index).
    std::vector<std::string> batch;
    std::set<std::string> unsized;  // those of the batch whose size no document gives
    // Served but never to be asked for on this system (another system's, or replaced).
    std::vector<std::string> never_fetched;
    std::vector<std::string> objects;  // URL paths of the distinct asset objects
    std::string client_path;           // URL path of the client jar
    // Below shared/: the class path in its order (libraries, then the client jar under the
    // child's name), and the natives folder with the file the natives jar puts there.
    std::vector<std::string> class_path;
    std::string natives_dir;
    std::string native_file;
    std::string log_config;  // below shared/

    // The class path of a version launched as `id` over the child: its client jar is
    // versions/<id>/<id>.jar.
    std::vector<std::string> class_path_of(const std::string& id) const;

    // Below shared/: where an object of the index lies.
    static std::string object_file(std::string_view url_path);
};

// The endpoints.json that points the three services at `base` (http://127.0.0.1:PORT), and
// any further service by its name at its whole address.
std::string endpoints_json(std::string_view base,
                           const std::map<std::string, std::string>& more = {});

VersionFixture make_version_fixture(std::string_view base, const FixtureOptions& options = {});

}  // namespace e2e
