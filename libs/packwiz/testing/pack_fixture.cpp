/*
 * Builds a small packwiz pack in memory from a PackSpec, and can write it to disk or serve it over
 * local HTTP. Hashes chain upwards: a file's digest goes into its metafile or straight into the
 * index, a metafile's digest into the index, and the index's digest into pack.toml, so
 * generate_pack works from the entries outwards. An override in a PackEntry or PackSpec can
 * falsify one link while the links above it still match. FakePackHost shares its file table and
 * request log between the test's calls and the server's threads, under one mutex.
 */
#include "packwiz/testing/pack_fixture.hpp"

#include <fmt/format.h>

#include <utility>

#include "json/writer.hpp"
#include "modplatform/client/hash_hex.hpp"
#include "test_kit/files.hpp"

namespace packwiz::fixture {

namespace {

// The order of the pieces matters, because a TOML key belongs to the last header above it: `side`
// has to come before [download], and the Curseforge `mode` before an [option] or [update] table
// opens.
std::string metafile_toml(const PackEntry& e, std::string_view download_base,
                          std::string_view format, std::string_view hash) {
    std::string t =
        fmt::format("name = {}\nfilename = {}\n", toml_string(e.name), toml_string(e.filename));
    if (e.side) t += fmt::format("side = {}\n", toml_string(*e.side));
    t += "\n[download]\n";
    if (e.host == Host::Modrinth) {
        // Has to agree with download_path, which stores the bytes under the same
        // /mr/{id}/{filename}; if one changes alone, the url leads to a 404.
        t += fmt::format("url = {}\n", toml_string(fmt::format("{}/mr/{}/{}", download_base,
                                                               e.modrinth_id, e.filename)));
    } else if (e.host == Host::Url && !e.url.empty()) {
        t += fmt::format("url = {}\n", toml_string(e.url));
    }
    t += fmt::format("hash-format = {}\nhash = {}\n", toml_string(format), toml_string(hash));
    if (e.host == Host::Curseforge) t += "mode = \"metadata:curseforge\"\n";
    if (e.option_default) {
        t += fmt::format("\n[option]\noptional = true\ndefault = {}\n",
                         *e.option_default ? "true" : "false");
    }
    if (e.host == Host::Curseforge) {
        t += fmt::format("\n[update.curseforge]\nproject-id = {}\nfile-id = {}\n",
                         e.curseforge_project, e.curseforge_file);
    }
    // Decided by the id and not by the host, so a Url or Curseforge entry that carries a Modrinth
    // id gets this table too.
    if (!e.modrinth_id.empty()) {
        t += fmt::format("\n[update.modrinth]\nmod-id = {}\nversion = {}\n",
                         toml_string(e.modrinth_id), toml_string(e.modrinth_version));
    }
    return t;
}

// Where the host serves a metafile's file, or nothing when it is not on the host.
std::optional<std::string> download_path(const PackEntry& e) {
    if (!e.hosted) return std::nullopt;
    if (e.host == Host::Modrinth) return fmt::format("/mr/{}/{}", e.modrinth_id, e.filename);
    if (e.host == Host::Curseforge) {
        // File id 4567890 gives /cdn/files/4567/890/. The remainder is not padded, so 4567008
        // gives /cdn/files/4567/8/.
        return fmt::format("/cdn/files/{}/{}/{}", e.curseforge_file / 1000,
                           e.curseforge_file % 1000, e.filename);
    }
    // Host::Url entries end here: their bytes do not reach the pack's downloads, so a test that
    // wants them served has to put them on the host itself.
    return std::nullopt;
}

}  // namespace

std::string toml_string(std::string_view text) {
    // JSON's string escapes are all TOML basic-string escapes too.
    std::string out;
    json::write_escaped(out, text);
    return out;
}

PackEntry plain_file(std::string path, std::string bytes) {
    PackEntry e;
    e.path = std::move(path);
    e.bytes = std::move(bytes);
    return e;
}

PackEntry modrinth_mod(std::string path, std::string filename, std::string bytes,
                       std::string mod_id) {
    PackEntry e;
    e.path = std::move(path);
    e.bytes = std::move(bytes);
    e.metafile = true;
    // Copied before the next line moves `filename` away. The version is likewise built before
    // `mod_id` is moved, so "abc" gives "v-abc".
    e.name = filename;
    e.filename = std::move(filename);
    e.host = Host::Modrinth;
    e.modrinth_version = "v-" + mod_id;
    e.modrinth_id = std::move(mod_id);
    return e;
}

PackEntry curseforge_mod(std::string path, std::string filename, std::string bytes,
                         std::int64_t project_id, std::int64_t file_id) {
    PackEntry e;
    e.path = std::move(path);
    e.bytes = std::move(bytes);
    e.metafile = true;
    e.name = filename;
    e.filename = std::move(filename);
    e.host = Host::Curseforge;
    e.curseforge_project = project_id;
    e.curseforge_file = file_id;
    return e;
}

GeneratedPack generate_pack(const PackSpec& spec, std::string_view download_base) {
    GeneratedPack pack;
    std::string index = fmt::format("hash-format = {}\n", toml_string(spec.index_hash_format));
    for (const PackEntry& e : spec.entries) {
        std::string hash;
        if (e.metafile) {
            const std::string format =
                e.hash_format.value_or(e.host == Host::Curseforge ? "sha1" : "sha512");
            // An overridden hash lands in the metafile's [download] table only. The index still
            // holds the metafile's true digest, so the mismatch shows up at the download and not
            // before.
            const std::string file_hash = e.hash.value_or(modplatform::hash_hex(format, e.bytes));
            std::string text =
                e.metafile_text.value_or(metafile_toml(e, download_base, format, file_hash));
            // Taken over the final text, a replacement from metafile_text included, so the index
            // matches whatever the metafile says.
            hash = modplatform::hash_hex(spec.index_hash_format, text);
            pack.pack_files[e.path] = std::move(text);
            if (auto where = download_path(e)) pack.downloads[*where] = e.bytes;
        } else {
            const std::string format = e.hash_format.value_or(spec.index_hash_format);
            hash = e.hash.value_or(modplatform::hash_hex(format, e.bytes));
            // An unhosted plain file keeps its index entry, which then names a path that the pack
            // does not contain.
            if (e.hosted) pack.pack_files[e.path] = e.bytes;
        }
        index += fmt::format("\n[[files]]\nfile = {}\nhash = {}\n", toml_string(e.path),
                             toml_string(hash));
        // A metafile's hash_format describes its download, while its digest in the index uses the
        // index's format. Writing the key for it would mislabel that digest.
        if (e.hash_format && !e.metafile) {
            index += fmt::format("hash-format = {}\n", toml_string(*e.hash_format));
        }
        if (e.metafile) index += "metafile = true\n";
        if (e.preserve) index += "preserve = true\n";
    }

    std::string toml = fmt::format("name = {}\nauthor = \"Fixture\"\n", toml_string(spec.name));
    if (!spec.version.empty()) toml += fmt::format("version = {}\n", toml_string(spec.version));
    toml += "pack-format = \"packwiz:1.1.0\"\n";
    // The digest covers the finished index text, so `index` must not change after this. Its format
    // is fixed to sha256 here; index_hash_format applies to the entries inside the index.
    toml += fmt::format(
        "\n[index]\nfile = {}\nhash-format = \"sha256\"\nhash = {}\n", toml_string(spec.index_file),
        toml_string(spec.index_hash.value_or(modplatform::hash_hex("sha256", index))));
    if (spec.minecraft || spec.neoforge) {
        toml += "\n[versions]\n";
        if (spec.minecraft) toml += fmt::format("minecraft = {}\n", toml_string(*spec.minecraft));
        if (spec.neoforge) toml += fmt::format("neoforge = {}\n", toml_string(*spec.neoforge));
    }
    pack.pack_files[spec.index_file] = std::move(index);
    pack.pack_files["pack.toml"] = std::move(toml);
    if (spec.unsup_toml) pack.pack_files["unsup.toml"] = *spec.unsup_toml;
    return pack;
}

void write_pack(const GeneratedPack& pack, const std::filesystem::path& folder) {
    // Keys must be relative: joining an absolute path with `/` would discard `folder`.
    for (const auto& [path, bytes] : pack.pack_files) test_kit::write_file(folder / path, bytes);
}

FakePackHost::FakePackHost(std::size_t threads) : server_(threads) {
    server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        // Logged before the lookup, so requests answered with 404 are counted as well.
        log_.push_back(req.path);
        auto it = files_.find(req.path);
        if (it == files_.end()) {
            res.status = 404;
            return;
        }
        res.status = 200;
        // The bytes are copied into the response under the lock, so a later serve() or remove()
        // cannot disturb an answer already made.
        res.set_content(it->second, "application/octet-stream");
    });
}

bool FakePackHost::start() { return server_.start(); }

// Files swap under a single lock, so a request sees either the old set or the new one. The log is
// kept; clear_log() empties it.
void FakePackHost::serve(const GeneratedPack& pack) {
    std::lock_guard lock(mutex_);
    files_.clear();
    for (const auto& [path, bytes] : pack.pack_files) files_["/p/" + path] = bytes;
    for (const auto& [path, bytes] : pack.downloads) files_[path] = bytes;
}

void FakePackHost::put(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
}

void FakePackHost::remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
}

std::vector<std::string> FakePackHost::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

int FakePackHost::count(std::string_view path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Whole paths are compared, so a pack file is counted by its served path, such as
    // "/p/pack.toml".
    for (const auto& p : log_) n += p == path ? 1 : 0;
    return n;
}

void FakePackHost::clear_log() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

}  // namespace packwiz::fixture
