// An exported pack installed again through `vexora-harness dispatch`: the .mrpack with the modpack
// file install, the signed packwiz zip with the packwiz installer given the instance's public key,
// each into a new instance whose game folder must hold the exported files byte for byte. The
// scripted fake on 127.0.0.1 plays Modrinth (the version lookup and its download address) and the
// file host of the unpacked packwiz pack.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace mp = vexora::fixture;
using test_kit::Answer;
using Files = std::map<std::string, std::string>;  // game-folder path -> bytes

// Bytes that do not repeat, so a file swapped for another or cut short shows.
std::string noise(const std::string& tag, std::size_t size) {
    std::string out;
    out.reserve(size);
    std::uint32_t x = 2166136261u;
    for (char c : tag) x = (x ^ static_cast<unsigned char>(c)) * 16777619u;
    while (out.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out.push_back(static_cast<char>(x & 0xff));
    }
    return out;
}

// Every regular file below `root`, by its "/"-separated relative path.
Files files_under(const fs::path& root) {
    Files out;
    if (!fs::is_directory(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            out[fs::relative(e.path(), root).generic_string()] = test_kit::contents(e.path());
    }
    return out;
}

// Only the entries whose path starts with one of `prefixes`.
Files within(const Files& files, std::initializer_list<std::string_view> prefixes) {
    Files out;
    for (const auto& [path, bytes] : files)
        for (auto prefix : prefixes)
            if (path.starts_with(prefix)) out[path] = bytes;
    return out;
}

constexpr const char* kModrinthJar = "mods/fast-render.jar";
constexpr const char* kLooseJar = "mods/loose tool.jar";

class ExportRoundTrip : public ModpackFixture {
protected:
    // The instance that is exported: a Modrinth mod named in user_content.json (the fake answers
    // its version, whose file it serves), a loose jar, a config tree, options.txt, and logs that
    // the selection leaves out.
    std::string source_instance() {
        const std::string id = make_instance("Source");
        const fs::path game = game_dir(id);
        const std::string modrinth_jar = noise("fast-render", 70000);
        exported_ = {
            {kModrinthJar, modrinth_jar},
            {kLooseJar, noise("loose", 30000)},
            {"config/fast-render/options.json", R"({"fps": 240})"},
            {"config/deep/a/b/c.txt", noise("deep", 5000)},
            {"config/empty.cfg", ""},
            {"config/my mod/settings.toml", "enabled = true\n"},
            {"options.txt", "fov:90\nlang:en_us\n"},
        };
        for (const auto& [path, bytes] : exported_) test_kit::write_file(game / path, bytes);
        test_kit::write_file(game / "logs" / "latest.log", "not exported");

        const Json items = {{"items",
                             {{{"name", "Fast Render"},
                               {"filename", "fast-render.jar"},
                               {"path", kModrinthJar},
                               {"category", "mods"},
                               {"modrinth_id", "fastrender"},
                               {"modrinth_version", "fr-v1"},
                               {"source", "modrinth"},
                               {"curseforge_id", nullptr},
                               {"curseforge_file", nullptr},
                               {"version", "1.0"},
                               {"title", "Fast Render"},
                               {"description", nullptr},
                               {"icon_url", nullptr}}}}};
        test_kit::write_file(instance_dir(id) / "user_content.json", items.dump(2));

        const std::string file_path = "/files/fast-render.jar";
        web().answer(file_path, Answer::json(modrinth_jar));
        const Json version = {{"id", "fr-v1"},
                              {"project_id", "fastrender"},
                              {"version_number", "1.0"},
                              {"game_versions", {"1.21.1"}},
                              {"loaders", {"fabric"}},
                              {"files",
                               {{{"url", base() + file_path},
                                 {"filename", "fast-render.jar"},
                                 {"primary", true},
                                 {"size", modrinth_jar.size()},
                                 {"hashes",
                                  {{"sha1", mp::sha1_hex(modrinth_jar)},
                                   {"sha512", mp::sha512_hex(modrinth_jar)}}}}}},
                              {"dependencies", Json::array()}};
        web().answer(std::string(kModrinth) + "/v2/version/fr-v1", Answer::json(version.dump()));
        return id;
    }

    // export_modpack_selected of everything exported_ holds; answers the pack's path.
    fs::path export_pack(const std::string& id, const std::string& format,
                         Json signing = Json::object()) {
        Json args = {
            {"instanceId", id},
            {"format", format},
            {"selection",
             {{"mods", {kModrinthJar, kLooseJar}}, {"files", {"config", "options.txt"}}}},
            {"meta",
             {{"name", "Round Trip"}, {"version", "2.0"}, {"mc_version", ""}, {"loader", ""}}}};
        for (const auto& [k, v] : signing.items()) args[k] = v;
        const Json path = dispatch().ok("export_modpack_selected", args);
        EXPECT_TRUE(path.is_string()) << path.dump();
        return path.is_string() ? fs::path(path.get<std::string>()) : fs::path();
    }

    // Every file of the unpacked packwiz zip served under /packs/{tag}/; answers the pack.toml
    // address.
    std::string host_packwiz_zip(const fs::path& zip, const std::string& tag) {
        const Json url = dispatch().ok("extract_packwiz_pack", {{"path", zip.string()}});
        EXPECT_TRUE(url.is_string() && url.get<std::string>().starts_with("file://")) << url.dump();
        if (!url.is_string()) return "";
        const fs::path folder = fs::path(url.get<std::string>().substr(7)).parent_path();
        hosted_ = files_under(folder);
        for (const auto& [path, bytes] : hosted_)
            web().answer("/packs/" + tag + "/" + path, Answer::json(bytes));
        return base() + "/packs/" + tag + "/pack.toml";
    }

    // The modpack://done payload of a sync of a new packwiz instance following `url`.
    Json sync_new_packwiz_instance(const std::string& name, const std::string& url,
                                   const std::string& key, std::string& id) {
        id = make_instance(name, [&](Json& i) {
            i["pack"] = {{"kind", "packwiz"}, {"url", url}, {"unsup", true}};
            i["unsup_public_key"] = key;
        });
        const std::size_t from = dispatch().mark();
        dispatch().ok("sync_modpack", {{"instanceId", id}});
        const auto events = events_until(from, "modpack://done", id);
        return events.empty() ? Json() : events.back().payload;
    }

    Files exported_;
    Files hosted_;  // the files of the pack last unpacked
};

TEST_F(ExportRoundTrip, MrpackInstallsTheExportedFilesByteForByte) {
    const std::string id = source_instance();
    const fs::path pack = export_pack(id, "mrpack");
    ASSERT_EQ(pack.extension(), ".mrpack");
    web().clear_log();

    const std::size_t from = dispatch().mark();
    dispatch().ok("install_modpack_file",
                  {{"filePath", pack.string()}, {"source", "modrinth"}, {"name", "Installed"}});
    const auto events = events_until(from, "pack://done");
    ASSERT_FALSE(events.empty());
    const Json done = events.back().payload;
    ASSERT_EQ(done["error"], nullptr) << events.back().raw;
    const std::string installed = done["instance"]["id"];

    const Files got = files_under(game_dir(installed));
    EXPECT_EQ(within(got, {"mods/", "config/", "options.txt"}), exported_);
    EXPECT_FALSE(got.contains("logs/latest.log"));
    // The Modrinth mod came from its download address, not out of the pack.
    EXPECT_EQ(web().count("/files/fast-render.jar"), 1);
}

TEST_F(ExportRoundTrip, SignedPackwizZipInstallsWithTheExportedKeyInEachForm) {
    const std::string id = source_instance();
    for (const std::string form : {"signify", "ed25519"}) {
        SCOPED_TRACE(form);
        const fs::path zip =
            export_pack(id, "packwiz", {{"unsup", true}, {"sign", true}, {"signFormat", form}});
        ASSERT_EQ(zip.extension(), ".zip");
        // Asked after the export: the key that signed it, made by that first signed export.
        const Json key = dispatch().ok("unsup_public_key", {{"instanceId", id}, {"format", form}});
        ASSERT_TRUE(key.is_string() && key.get<std::string>().starts_with(form + " "))
            << key.dump();

        const std::string url = host_packwiz_zip(zip, form);
        // The Modrinth mod travels as a metafile pointing at its download address.
        EXPECT_TRUE(hosted_.contains("mods/fast-render.pw.toml"));
        EXPECT_FALSE(hosted_.contains(kModrinthJar));
        std::string installed;
        const Json done = sync_new_packwiz_instance("Pw " + form, url, key, installed);
        EXPECT_EQ(done["error"], nullptr) << done.dump();
        EXPECT_EQ(web().count("/packs/" + form + "/unsup.sig"), 1) << "the signature was checked";
        EXPECT_EQ(within(files_under(game_dir(installed)), {"mods/", "config/", "options.txt"}),
                  exported_);
        EXPECT_FALSE(fs::exists(game_dir(installed) / "logs"));
    }
}

TEST_F(ExportRoundTrip, PackwizInstallRefusesAPackTomlChangedByOneByte) {
    const std::string id = source_instance();
    const fs::path zip =
        export_pack(id, "packwiz", {{"unsup", true}, {"sign", true}, {"signFormat", "ed25519"}});
    const Json key = dispatch().ok("unsup_public_key", {{"instanceId", id}, {"format", "ed25519"}});
    ASSERT_TRUE(key.is_string()) << key.dump();
    const std::string url = host_packwiz_zip(zip, "tampered");

    // One letter of the pack's name, so the file still reads and only the signature can refuse it.
    std::string toml = hosted_["pack.toml"];
    const auto at = toml.find("Round Trip");
    ASSERT_NE(at, std::string::npos) << toml;
    toml[at] = 'r';
    web().answer("/packs/tampered/pack.toml", Answer::json(toml));

    std::string installed;
    const Json done = sync_new_packwiz_instance("Tampered", url, key, installed);
    ASSERT_TRUE(done["error"].is_string()) << done.dump();
    EXPECT_NE(done["error"].get<std::string>().find("refusing to install"), std::string::npos)
        << done.dump();
    EXPECT_TRUE(
        within(files_under(game_dir(installed)), {"mods/", "config/", "options.txt"}).empty());
}

}  // namespace
}  // namespace e2e
