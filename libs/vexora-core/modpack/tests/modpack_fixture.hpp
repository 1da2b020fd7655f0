#pragma once
// Modpacks made in the test and a fake mod platform on 127.0.0.1 for the modpack tests, the
// harness's and the benchmark. Archives are written with libarchive; the JSON is written here
// as text, so these fixtures do not lean on the readers they help to test.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_kit/scripted_server.hpp"

namespace vexora::fixture {

// One archive entry, written exactly as named (hostile names included).
struct Entry {
    enum class Kind { File, Folder, Symlink };
    std::string name{};
    std::string bytes{};  // Symlink: the link's target
    Kind kind = Kind::File;
};
Entry file_entry(std::string name, std::string bytes);
Entry folder_entry(std::string name);
Entry symlink_entry(std::string name, std::string target);

// A zip of the entries in the order given (deflated files). Throws std::runtime_error.
std::string zip_archive(const std::vector<Entry>& entries);
// The same zip cut before its central directory and end record.
std::string truncated_zip(const std::vector<Entry>& entries);

// Modrinth packs ---------------------------------------------------------------------------

struct MrpackFile {
    std::string path{};
    std::string bytes{};
    // The true SHA-512 is written unless `sha512` replaces it or `hashed` is false (no sha512;
    // a "sha1" is still written).
    std::optional<std::string> sha512{};
    bool hashed = true;
    std::optional<std::string> client{};  // env.client; env is written when either side is set
    std::optional<std::string> server{};
    // None: one URL on the fake's file host, file_url(base, path). Empty: "downloads": [].
    std::optional<std::vector<std::string>> downloads{};
    // Modrinth ids the fake's /v2/version_files answers for this file's SHA-512 (none: unknown).
    std::optional<std::string> project_id{};
    std::optional<std::string> version_id{};
};

struct MrpackSpec {
    std::string name = "Demo Pack";
    std::string version_id = "1.0.0";
    // Written in this order as "dependencies".
    std::vector<std::pair<std::string, std::string>> dependencies{{"minecraft", "1.20.1"},
                                                                  {"fabric-loader", "0.15.11"}};
    std::vector<MrpackFile> files{};
    std::vector<Entry> extra{};               // overrides/..., client-overrides/..., icon.png, ...
    std::optional<std::string> index_text{};  // written in place of the generated index
    bool with_index = true;                   // false: no modrinth.index.json at all
};

// The address the fake serves a pack file at: {base}/files/{path}.
std::string file_url(std::string_view base, std::string_view path);
std::string mrpack_index_json(const MrpackSpec& spec, std::string_view base);
// The .mrpack: modrinth.index.json first, then `extra` in order.
std::string build_mrpack(const MrpackSpec& spec, std::string_view base);

// CurseForge packs -------------------------------------------------------------------------

struct CfFile {
    std::int64_t project_id = 0;
    std::int64_t file_id = 0;
    bool required = true;
    std::string file_name{};  // as the API gives it (hostile names allowed)
    std::string bytes{};
    std::string project_name{};              // the project lookup's name; empty: "Project {id}"
    bool manual_only = false;                // no downloadUrl: the file host does not serve it
    bool sha1 = true;                        // false: the API gives no hash
    std::optional<std::string> sha1_text{};  // given in place of the true SHA-1
};

struct CfLoader {
    std::string id{};  // "forge-47.2.0", "neoforge-20.4.1", "fabric-0.15.11"
    bool primary = true;
};

struct CfPackSpec {
    std::string name = "Demo CF Pack";
    std::string version = "1.0";
    std::string author = "someone";
    std::string minecraft = "1.20.1";
    std::vector<CfLoader> loaders{{"forge-47.2.0", true}};
    std::vector<CfFile> files{};
    std::optional<std::string> overrides = "overrides";  // none: no "overrides" key
    std::vector<Entry> extra{};
    std::optional<std::string> manifest_text{};
    bool with_manifest = true;
};

std::string curseforge_manifest_json(const CfPackSpec& spec);
// The zip: manifest.json first, then `extra` in order.
std::string build_curseforge_zip(const CfPackSpec& spec);

// A CurseForge file of the pack whose bytes name it ("bytes of {name}").
CfFile cf_file(std::int64_t project, std::int64_t file, std::string name, bool required = true);

// The fake platform ------------------------------------------------------------------------

// How a served path fails.
enum class Failure {
    NotFound,           // 404 every time
    BusyThenOk,         // 503 once, then the bytes
    AlwaysBusy,         // 503 every time
    Truncated,          // a body cut short of its announced length, every time
    WrongBytes,         // 200 with other bytes
    Slow,               // the bytes after 3 seconds
    RateLimitedThenOk,  // 429 with Retry-After: 0 once, then the bytes
};

// One server for everything, each service under its own prefix:
//   Modrinth API  {base}/modrinth  (/v2/version_files, /v2/version/{id}, /v2/project/{id})
//   CurseForge    {base}/cf/v1 and the keyless proxy {base}/cfproxy/v1 (file lookup
//                 /mods/{p}/files/{f}, POST /mods/files, project /mods/{p})
//   CDN           {base}/cdn/files/{id/1000}/{id%1000}/{name}
//   file host     {base}/files/{path}
//   web site      {base}/web
class FakePlatform {
public:
    FakePlatform();
    bool start();  // false when no port could be bound
    std::string base() const { return server_.base(); }
    std::string modrinth_api() const { return base() + "/modrinth"; }
    std::string curseforge_api() const { return base() + "/cf/v1"; }
    std::string curseforge_proxy() const { return base() + "/cfproxy/v1"; }
    std::string curseforge_cdn() const { return base() + "/cdn"; }
    std::string curseforge_web() const { return base() + "/web"; }
    std::string file_base() const { return base(); }  // what build_mrpack takes

    // {data_dir}/endpoints.json naming every service above (folders made as needed).
    void write_endpoints(const std::filesystem::path& data_dir) const;

    // Serves each file of the pack at its default URL, and answers POST /v2/version_files
    // with the versions of the files that name Modrinth ids (the answer replaces any earlier).
    void serve_mrpack(const MrpackSpec& spec);
    // A catalog pack: /v2/project/{project} (title, icon_url), /v2/version/{version} with one
    // file (the archive at {base}/files/packs/{version}.mrpack and its SHA-512).
    void serve_modrinth_pack(const std::string& project_id, const std::string& version_id,
                             const std::string& archive, const std::string& title = "Demo Pack",
                             const std::optional<std::string>& icon_url = std::nullopt);
    // Each file's lookup, its project, the batch POST /mods/files (all files of the pack) and,
    // unless manual only, its bytes on the CDN; under the API and the proxy prefix alike.
    void serve_curseforge_files(const std::vector<CfFile>& files);
    // A catalog pack: the lookup of {project}/{file} naming the zip on the CDN, and its project.
    void serve_curseforge_pack(std::int64_t project_id, std::int64_t file_id,
                               const std::string& archive,
                               const std::string& title = "Demo CF Pack");

    // Serves bytes at a path of the server (such as "/files/mods/a.jar").
    void serve(const std::string& path, std::string bytes);
    // Makes a served path fail; `bytes` is what the "then" answers serve.
    void fail(const std::string& path, Failure failure, std::string bytes = {});

    // Paths as answered (decoded, without query), the log and its counts.
    test_kit::ScriptedServer& server() { return server_; }
    std::vector<test_kit::Seen> requests() const { return server_.requests(); }
    int count(std::string_view path) const { return server_.count(path); }
    // Requests whose path starts with the prefix (such as "/files/").
    int count_below(std::string_view prefix) const;
    void clear_log() { server_.clear_log(); }

private:
    void serve_both_curseforge(const std::string& path, test_kit::Answer answer);

    test_kit::ScriptedServer server_;
    std::map<std::string, std::string> version_files_{};  // sha512 -> version JSON
};

// The path below the server of a file's default URL: "/files/{path}".
std::string file_path(std::string_view path);
// The CDN path of a CurseForge file.
std::string cdn_path(std::int64_t file_id, std::string_view file_name);

// Bytes that do not compress, so an archive holding them arrives in several blocks.
std::string incompressible_bytes(std::size_t size);

std::string sha512_hex(std::string_view bytes);
std::string sha1_hex(std::string_view bytes);

}  // namespace vexora::fixture
