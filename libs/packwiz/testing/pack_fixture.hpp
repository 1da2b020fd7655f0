#pragma once
// A generated packwiz pack and a fake pack host on 127.0.0.1, for the installer's tests, the
// harness's and the benchmark. The TOML is written here as text, so these fixtures do not lean
// on the writers they help to test.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_kit/local_server.hpp"

namespace packwiz::fixture {

// Where a metafile's file is fetched from.
enum class Host {
    Modrinth,    // a `url` on the fake: {download base}/mr/{mod-id}/{filename}
    Curseforge,  // no `url`: the fake's CDN, {download base}/cdn/files/{id/1000}/{id%1000}/{name}
    Url,         // the entry's own `url` (or none at all when that is empty)
};

// One entry of the index: a plain file, or a metafile with the file it names.
struct PackEntry {
    std::string path;   // the index entry's `file`
    std::string bytes;  // the plain file, or the file the metafile names
    bool metafile = false;
    bool preserve = false;
    // Plain: the entry's own hash-format (none: the index's). Metafile: the [download] one.
    std::optional<std::string> hash_format;
    std::optional<std::string> hash;  // written in place of the true digest (a mismatch)
    bool hosted = true;               // false: the file (not a metafile) is left off the host: 404

    // Metafiles only.
    std::string name;
    std::string filename;
    std::optional<std::string> side;  // none: no `side` key
    Host host = Host::Modrinth;
    std::string url;  // Host::Url
    std::string modrinth_id;
    std::string modrinth_version;
    std::int64_t curseforge_project = 0;
    std::int64_t curseforge_file = 0;
    std::optional<bool> option_default;        // present: an [option] table with optional = true
    std::optional<std::string> metafile_text;  // written in place of the generated metafile
};

PackEntry plain_file(std::string path, std::string bytes);
// A metafile at `path` (".pw.toml") naming `filename` in its folder.
PackEntry modrinth_mod(std::string path, std::string filename, std::string bytes,
                       std::string mod_id);
PackEntry curseforge_mod(std::string path, std::string filename, std::string bytes,
                         std::int64_t project_id, std::int64_t file_id);

struct PackSpec {
    std::string name = "Fixture Pack";
    std::string version = "1.0.0";  // empty: no `version` key
    std::optional<std::string> minecraft = "1.20.1";
    std::optional<std::string> neoforge;
    std::string index_file = "index.toml";
    std::string index_hash_format = "sha256";
    std::optional<std::string> index_hash;  // [index] hash written in place of the true one
    std::vector<PackEntry> entries;
    std::optional<std::string> unsup_toml;  // the text of unsup.toml
};

struct GeneratedPack {
    std::map<std::string, std::string> pack_files;  // relative to the folder of pack.toml
    std::map<std::string, std::string> downloads;   // server path -> bytes, outside the pack
    const std::string& pack_toml() const { return pack_files.at("pack.toml"); }
};

// `download_base`: where the Modrinth and CDN files are served ("http://127.0.0.1:P").
GeneratedPack generate_pack(const PackSpec& spec, std::string_view download_base);

// The pack's files (not its downloads) into `folder`, made as needed.
void write_pack(const GeneratedPack& pack, const std::filesystem::path& folder);

// TOML basic string with its quotes.
std::string toml_string(std::string_view text);

// A fake pack host: files by decoded path, the pack under /p/, every request logged.
class FakePackHost {
public:
    // `threads`: connections served at once; a kept-alive connection holds its thread.
    explicit FakePackHost(std::size_t threads = 32);
    // Stopped before the members its handlers use go away.
    ~FakePackHost() { server_.stop(); }
    bool start();  // false when no port could be bound
    std::string base() const { return server_.base(); }
    std::string pack_url() const { return base() + "/p/pack.toml"; }
    std::string curseforge_cdn() const { return base() + "/cdn"; }

    // Replaces everything served with the pack (under /p/) and its downloads.
    void serve(const GeneratedPack& pack);
    void put(const std::string& path, std::string bytes);
    void remove(const std::string& path);

    std::vector<std::string> requests() const;  // decoded paths, in the order answered
    int count(std::string_view path) const;
    void clear_log();

private:
    test_kit::LocalServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> log_;
};

}  // namespace packwiz::fixture
