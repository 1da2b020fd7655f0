/*
 * Builds modpack archives in memory and serves them from a local HTTP server, together with the
 * Modrinth and CurseForge answers that describe them. Specs are turned into JSON text, the text
 * becomes a zip entry, and FakePlatform registers the finished archive next to its metadata.
 * Hashes are computed from the same bytes that are served, so a download passes its check unless a
 * spec overrides the hash or fail() changes the answer. Answers are kept per path in server_, so
 * the order of calls that touch the same path matters.
 */
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "json/writer.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"

namespace vexora::fixture {

namespace {

// EVP_Digest() reports how many bytes it wrote, so one buffer of the maximum size fits either
// hash. Two digits per byte keep leading zeros: a SHA-1 of 20 bytes always gives 40 characters.
std::string digest_hex(const EVP_MD* md, std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", out[i]);
    return hex;
}

// A JSON string with its quotes.
std::string q(std::string_view text) {
    std::string out;
    json::write_escaped(out, text);
    return out;
}

// Slashes stay, so a whole path can be passed, and a percent sign is itself escaped: "a b%.jar"
// gives "a%20b%25.jar". The cast to unsigned char matters for bytes above 127, which could
// otherwise be formatted as negative numbers.
std::string percent_encoded(std::string_view path) {
    std::string out;
    for (const char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/' || c == '+';
        if (plain)
            out += c;
        else
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return out;
}

// Puts commas between finished JSON fragments without quoting them. An empty list gives an empty
// string, so the caller's brackets close to a valid [] or {}.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

test_kit::Answer bytes_answer(std::string bytes) {
    test_kit::Answer answer;
    answer.body = std::move(bytes);
    return answer;
}

std::string project_name(const CfFile& file) {
    return file.project_name.empty() ? fmt::format("Project {}", file.project_id)
                                     : file.project_name;
}

// Without sha1 the hashes list is empty; sha1_text replaces the real hash, for instance with a
// wrong one. manual_only gives a null address.
std::string cf_file_json(const CfFile& file, std::string_view cdn) {
    std::vector<std::string> hashes;
    if (file.sha1)
        hashes.push_back(fmt::format(R"({{"value":{},"algo":1}})",
                                     q(file.sha1_text.value_or(sha1_hex(file.bytes)))));
    // substr(4) drops the leading "/cdn" of the server path, whose place the base address takes:
    // file 4567 named pack-4567.zip turns into the base plus "/files/4/567/pack-4567.zip".
    const std::string url =
        file.manual_only
            ? "null"
            : q(fmt::format("{}{}", cdn, cdn_path(file.file_id, file.file_name).substr(4)));
    return fmt::format(
        R"({{"id":{},"modId":{},"displayName":{},"fileName":{},"downloadUrl":{},"gameVersions":["1.20.1","Forge"],"hashes":[{}],"dependencies":[]}})",
        file.file_id, file.project_id, q(file.file_name), q(file.file_name), url, joined(hashes));
}

}  // namespace

// Archives ----------------------------------------------------------------------------------

Entry file_entry(std::string name, std::string bytes) {
    return {std::move(name), std::move(bytes), Entry::Kind::File};
}
Entry folder_entry(std::string name) { return {std::move(name), {}, Entry::Kind::Folder}; }
// The link target travels in the bytes field; zip_archive() hands it on as the target and leaves
// the content empty.
Entry symlink_entry(std::string name, std::string target) {
    return {std::move(name), std::move(target), Entry::Kind::Symlink};
}

std::string zip_archive(const std::vector<Entry>& entries) {
    std::vector<test_kit::ZipEntry> zip_entries;
    zip_entries.reserve(entries.size());
    for (const Entry& e : entries) {
        switch (e.kind) {
            case Entry::Kind::File:
                zip_entries.push_back({e.name, e.bytes});
                break;
            case Entry::Kind::Folder:
                zip_entries.push_back({e.name, {}, true});
                break;
            case Entry::Kind::Symlink:
                zip_entries.push_back({e.name, {}, false, e.bytes});
                break;
        }
    }
    return test_kit::zip(zip_entries);
}

// Cuts the archive where its central directory begins: the entries' data stays, while the
// directory and the end record are gone. Throws when there is no end record to read the offset
// from.
std::string truncated_zip(const std::vector<Entry>& entries) {
    std::string whole = zip_archive(entries);
    // The central directory starts at the offset the end record names (bytes 16..19 of it).
    const std::size_t end = whole.rfind(std::string("PK\x05\x06", 4));
    // The offset occupies bytes 16 to 19 of the record, so 20 bytes have to be present.
    if (end == std::string::npos || end + 20 > whole.size())
        throw std::runtime_error("no end record");
    std::uint32_t offset = 0;
    // The offset is stored with its lowest byte first, so the loop starts at the last byte: 2C 01
    // 00 00 is read as 0, 0, 1 and then 1 * 256 + 44 = 300.
    for (int i = 3; i >= 0; --i)
        offset = offset * 256 + static_cast<unsigned char>(whole[end + 16 + i]);
    whole.resize(offset);
    return whole;
}

// Modrinth packs ---------------------------------------------------------------------------

std::string file_path(std::string_view path) { return fmt::format("/files/{}", path); }

// The address is escaped, while file_path() keeps the plain text that files are registered under.
std::string file_url(std::string_view base, std::string_view path) {
    return fmt::format("{}/files/{}", base, percent_encoded(path));
}

// SHA-1 is written for each file; SHA-512 can be left out with hashed or replaced with sha512. An
// explicit downloads list is taken as it is, even when empty, and otherwise the file's address on
// the fake is used. fileSize is the real size in any case.
std::string mrpack_index_json(const MrpackSpec& spec, std::string_view base) {
    std::vector<std::string> files;
    for (const MrpackFile& f : spec.files) {
        std::vector<std::string> hashes{fmt::format(R"("sha1":{})", q(sha1_hex(f.bytes)))};
        if (f.hashed)
            hashes.push_back(
                fmt::format(R"("sha512":{})", q(f.sha512.value_or(sha512_hex(f.bytes)))));
        std::vector<std::string> urls;
        if (f.downloads) {
            for (const auto& url : *f.downloads) urls.push_back(q(url));
        } else {
            urls.push_back(q(file_url(base, f.path)));
        }
        std::string env;
        if (f.client || f.server) {
            std::vector<std::string> sides;
            if (f.client) sides.push_back(fmt::format(R"("client":{})", q(*f.client)));
            if (f.server) sides.push_back(fmt::format(R"("server":{})", q(*f.server)));
            // In an fmt string a doubled brace is a literal one, so {{{}}} is a placeholder inside
            // JSON braces. The key appears only when a side is set, since readers have to cope
            // with a file that has no env at all.
            env = fmt::format(R"(,"env":{{{}}})", joined(sides));
        }
        files.push_back(
            fmt::format(R"({{"path":{},"hashes":{{{}}}{},"downloads":[{}],"fileSize":{}}})",
                        q(f.path), joined(hashes), env, joined(urls), f.bytes.size()));
    }
    std::vector<std::string> deps;
    for (const auto& [key, value] : spec.dependencies)
        deps.push_back(fmt::format("{}:{}", q(key), q(value)));
    return fmt::format(
        R"({{"formatVersion":1,"game":"minecraft","versionId":{},"name":{},"files":[{}],"dependencies":{{{}}}}})",
        q(spec.version_id), q(spec.name), joined(files), joined(deps));
}

// index_text replaces the generated index, for instance with broken JSON, and with_index leaves
// the entry out altogether. The extra entries follow unchecked, so they may hold names a normal
// pack would not.
std::string build_mrpack(const MrpackSpec& spec, std::string_view base) {
    std::vector<Entry> entries;
    if (spec.with_index)
        entries.push_back(file_entry("modrinth.index.json",
                                     spec.index_text.value_or(mrpack_index_json(spec, base))));
    entries.insert(entries.end(), spec.extra.begin(), spec.extra.end());
    return zip_archive(entries);
}

// CurseForge packs -------------------------------------------------------------------------

std::string cdn_path(std::int64_t file_id, std::string_view file_name) {
    return fmt::format("/cdn/files/{}/{}/{}", file_id / 1000, file_id % 1000, file_name);
}

// Mods are listed by project and file id only; name, address and hash have to come from the
// answers of serve_curseforge_files(). Without a value the overrides key is missing, not empty.
std::string curseforge_manifest_json(const CfPackSpec& spec) {
    std::vector<std::string> loaders;
    for (const CfLoader& l : spec.loaders)
        loaders.push_back(
            fmt::format(R"({{"id":{},"primary":{}}})", q(l.id), l.primary ? "true" : "false"));
    std::vector<std::string> files;
    for (const CfFile& f : spec.files)
        files.push_back(fmt::format(R"({{"projectID":{},"fileID":{},"required":{}}})", f.project_id,
                                    f.file_id, f.required ? "true" : "false"));
    const std::string overrides =
        spec.overrides ? fmt::format(R"(,"overrides":{})", q(*spec.overrides)) : "";
    return fmt::format(
        R"({{"minecraft":{{"version":{},"modLoaders":[{}]}},"manifestType":"minecraftModpack","manifestVersion":1,"name":{},"version":{},"author":{},"files":[{}]{}}})",
        q(spec.minecraft), joined(loaders), q(spec.name), q(spec.version), q(spec.author),
        joined(files), overrides);
}

std::string build_curseforge_zip(const CfPackSpec& spec) {
    std::vector<Entry> entries;
    if (spec.with_manifest)
        entries.push_back(file_entry("manifest.json",
                                     spec.manifest_text.value_or(curseforge_manifest_json(spec))));
    entries.insert(entries.end(), spec.extra.begin(), spec.extra.end());
    return zip_archive(entries);
}

// The fake platform ------------------------------------------------------------------------

FakePlatform::FakePlatform() : server_(32) {}

bool FakePlatform::start() { return server_.start(); }

// Has to run before a test calls load_endpoints() on the same folder.
void FakePlatform::write_endpoints(const std::filesystem::path& data_dir) const {
    test_kit::write_file(
        data_dir / "endpoints.json",
        fmt::format(
            R"({{"modrinth_api":{},"curseforge_api":{},"curseforge_proxy":{},"curseforge_cdn":{},"curseforge_web":{}}})",
            q(modrinth_api()), q(curseforge_api()), q(curseforge_proxy()), q(curseforge_cdn()),
            q(curseforge_web())));
}

void FakePlatform::serve(const std::string& path, std::string bytes) {
    server_.answer(path, bytes_answer(std::move(bytes)));
}

// Registers the failure under the same path as serve(), so it is called after the file has been
// served. The two ThenOk kinds and Slow deliver bytes as given, so a caller that wants the request
// to succeed in the end has to pass the real content.
void FakePlatform::fail(const std::string& path, Failure failure, std::string bytes) {
    using test_kit::Answer;
    Answer busy = Answer::status_only(503);
    switch (failure) {
        case Failure::NotFound:
            server_.answer(path, Answer::status_only(404));
            break;
        case Failure::BusyThenOk:
            server_.script(path, {busy, bytes_answer(std::move(bytes))});
            break;
        case Failure::AlwaysBusy:
            server_.answer(path, busy);
            break;
        // The braces are needed: a jump to a later case label may not cross the initialization of
        // a variable still in scope.
        case Failure::Truncated: {
            Answer cut = bytes_answer(bytes.empty() ? std::string("partial") : std::move(bytes));
            cut.framing = Answer::Framing::CutShort;
            // Announces 100 bytes more than are sent, so "partial" with its 7 bytes claims to be
            // 107 and the client sees the body end early.
            cut.announced = cut.body.size() + 100;
            server_.answer(path, std::move(cut));
            break;
        }
        // The request itself succeeds and only a hash check can notice the change, so bytes passed
        // here must differ from the real file.
        case Failure::WrongBytes:
            server_.answer(path, bytes_answer(bytes.empty() ? std::string("not the file's bytes")
                                                            : std::move(bytes)));
            break;
        case Failure::Slow: {
            Answer slow = bytes_answer(std::move(bytes));
            slow.delay = std::chrono::milliseconds(3000);
            server_.answer(path, std::move(slow));
            break;
        }
        case Failure::RateLimitedThenOk: {
            Answer limited = Answer::status_only(429);
            // Zero seconds lets a client that honours the header try again at once.
            limited.headers = {{"Retry-After", "0"}};
            server_.script(path, {limited, bytes_answer(std::move(bytes))});
            break;
        }
    }
}

// Files with both ids also become known to the lookup by hash. version_files_ keeps growing over
// several calls, and the answer is rebuilt from all of it, so packs served earlier stay known. The
// answer is the full map, whatever hashes the request asks for.
void FakePlatform::serve_mrpack(const MrpackSpec& spec) {
    for (const MrpackFile& f : spec.files) {
        serve(file_path(f.path), f.bytes);
        if (f.project_id && f.version_id) {
            // The key is the hash of the served bytes, not the sha512 a spec may put into the
            // index. Files with equal bytes share one entry, and the last one stays.
            const std::string sha512 = sha512_hex(f.bytes);
            const std::string name = f.path.substr(f.path.rfind('/') + 1);
            version_files_[sha512] = fmt::format(
                R"({{"id":{},"project_id":{},"version_number":"1.0","game_versions":["1.20.1"],"loaders":["fabric"],"files":[{{"url":{},"filename":{},"primary":true,"hashes":{{"sha512":{},"sha1":{}}}}}],"dependencies":[]}})",
                q(*f.version_id), q(*f.project_id), q(file_url(base(), f.path)), q(name), q(sha512),
                q(sha1_hex(f.bytes)));
        }
    }
    std::vector<std::string> pairs;
    for (const auto& [hash, version] : version_files_)
        pairs.push_back(fmt::format("{}:{}", q(hash), version));
    server_.answer("/modrinth/v2/version_files", test_kit::Answer::json("{" + joined(pairs) + "}"));
}

void FakePlatform::serve_modrinth_pack(const std::string& project_id, const std::string& version_id,
                                       const std::string& archive, const std::string& title,
                                       const std::optional<std::string>& icon_url) {
    const std::string path = "packs/" + version_id + ".mrpack";
    serve(file_path(path), archive);
    server_.answer(
        "/modrinth/v2/version/" + version_id,
        test_kit::Answer::json(fmt::format(
            R"({{"id":{},"project_id":{},"version_number":{},"game_versions":["1.20.1"],"loaders":["fabric"],"files":[{{"url":{},"filename":{},"primary":true,"hashes":{{"sha512":{},"sha1":{}}}}}],"dependencies":[]}})",
            q(version_id), q(project_id), q(version_id), q(file_url(base(), path)),
            q(version_id + ".mrpack"), q(sha512_hex(archive)), q(sha1_hex(archive)))));
    server_.answer(
        "/modrinth/v2/project/" + project_id,
        test_kit::Answer::json(fmt::format(
            R"({{"id":{},"slug":{},"title":{},"description":"A pack","body":"","icon_url":{},"downloads":1}})",
            q(project_id), q(project_id), q(title), icon_url ? q(*icon_url) : "null")));
}

// The direct API and the proxy give the same answer, so a test works whichever of the two a client
// asks. The first registration copies the answer, because the second moves it.
void FakePlatform::serve_both_curseforge(const std::string& path, test_kit::Answer answer) {
    server_.answer("/cf/v1" + path, answer);
    server_.answer("/cfproxy/v1" + path, std::move(answer));
}

// Each file can be looked up alone, through its project and in the batch. A manual_only file has
// metadata but no content on the CDN path, in line with its null address.
void FakePlatform::serve_curseforge_files(const std::vector<CfFile>& files) {
    std::vector<std::string> all;
    for (const CfFile& f : files) {
        const std::string file = cf_file_json(f, curseforge_cdn());
        all.push_back(file);
        serve_both_curseforge(fmt::format("/mods/{}/files/{}", f.project_id, f.file_id),
                              test_kit::Answer::json(fmt::format(R"({{"data":{}}})", file)));
        serve_both_curseforge(
            fmt::format("/mods/{}", f.project_id),
            test_kit::Answer::json(fmt::format(
                R"({{"data":{{"id":{},"name":{},"slug":"project-{}","summary":"","links":{{"websiteUrl":{}}}}}}})",
                f.project_id, q(project_name(f)), f.project_id,
                q(fmt::format("{}/minecraft/mc-mods/project-{}", curseforge_web(),
                              f.project_id)))));
        if (!f.manual_only) serve(cdn_path(f.file_id, f.file_name), f.bytes);
    }
    // The batch answer lists every file of this call, whatever ids are requested, and a later call
    // replaces the list. Files that belong together therefore go into one call.
    serve_both_curseforge("/mods/files",
                          test_kit::Answer::json(fmt::format(R"({{"data":[{}]}})", joined(all))));
}

// Leaves the batch answer alone, so it can be combined with serve_curseforge_files() for the
// pack's mods in either order.
void FakePlatform::serve_curseforge_pack(std::int64_t project_id, std::int64_t file_id,
                                         const std::string& archive, const std::string& title) {
    CfFile pack;
    pack.project_id = project_id;
    pack.file_id = file_id;
    pack.file_name = fmt::format("pack-{}.zip", file_id);
    pack.bytes = archive;
    pack.project_name = title;
    const std::string file = cf_file_json(pack, curseforge_cdn());
    serve_both_curseforge(fmt::format("/mods/{}/files/{}", project_id, file_id),
                          test_kit::Answer::json(fmt::format(R"({{"data":{}}})", file)));
    serve_both_curseforge(
        fmt::format("/mods/{}", project_id),
        test_kit::Answer::json(fmt::format(
            R"({{"data":{{"id":{},"name":{},"slug":"pack-{}","summary":"A pack","logo":null}}}})",
            project_id, q(title), project_id)));
    serve(cdn_path(file_id, pack.file_name), archive);
}

// Compares plain text, not path segments: "/files/pack" also counts requests below
// "/files/packs/".
int FakePlatform::count_below(std::string_view prefix) const {
    int n = 0;
    for (const auto& seen : server_.requests())
        if (seen.path.starts_with(prefix)) ++n;
    return n;
}

std::string sha512_hex(std::string_view bytes) { return digest_hex(EVP_sha512(), bytes); }
std::string sha1_hex(std::string_view bytes) { return digest_hex(EVP_sha1(), bytes); }

// A xorshift generator with a fixed start value gives the same bytes on each run, without the
// repetition a zip could shrink. The start value must not be zero, because shifting and xoring
// would then yield zeros forever.
std::string incompressible_bytes(std::size_t size) {
    std::string out(size, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return out;
}

// The content is derived from the name, so files with different names differ in their hashes as
// well. It has to be read from f.file_name, as name has been moved from by then.
CfFile cf_file(std::int64_t project, std::int64_t file, std::string name, bool required) {
    CfFile f;
    f.project_id = project;
    f.file_id = file;
    f.required = required;
    f.file_name = std::move(name);
    f.bytes = "bytes of " + f.file_name;
    return f;
}

}  // namespace vexora::fixture
