// Pack files, packwiz instances from an address and the import commands, through
// `vexora-harness dispatch` with a scripted pack host on 127.0.0.1.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "packwiz/testing/pack_fixture.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;
using test_kit::Answer;
using test_kit::ZipEntry;

// Empty text is refused, so a folder named just "drop-" does not pass for one with a number.
bool all_digits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Gives "" for a successful reply. A check that the error starts with some text then fails by
// itself when the command unexpectedly succeeds.
std::string reply_error(const Json& reply) {
    return reply.contains("err") ? reply["err"].get<std::string>() : "";
}

class PackFilesCommands : public ModpackFixture {
protected:
    // The archive goes to the scratch folder, outside the data folder, so anything found under
    // "imported" was put there by the command.
    fs::path write_zip(const std::string& name, const std::vector<ZipEntry>& entries) {
        const fs::path file = scratch() / name;
        test_kit::write_file(file, test_kit::zip(entries));
        return file;
    }
    // A pack.toml served at /packs/<name>/pack.toml; answers its address.
    std::string serve_pack(const std::string& name, const std::string& toml) {
        // Answer::json serves here as a plain way to send a body; the TOML goes out as written.
        // The path prefix is the pack's own folder, so files beside pack.toml, such as icon.png,
        // can be scripted per pack.
        web().answer("/packs/" + name + "/pack.toml", Answer::json(toml));
        return base() + "/packs/" + name + "/pack.toml";
    }
};

// -------------------------------------------------------------------------------------------
// write_temp_pack, detect_pack_file, extract_packwiz_pack

TEST_F(PackFilesCommands, WriteTempPackNames) {
    // Only the last part of the name may be used, with "\\" and "/" both separating. Names with
    // nothing usable left become pack.zip, while "mods/" merely loses its slash. The NUL case
    // gives its length, 12, because a plain literal would end after "bad".
    const struct {
        std::string filename;
        std::string stored;  // empty: the Io failure of a name holding NUL
    } cases[] = {
        {"D:\\packs\\My Pack.mrpack", "My Pack.mrpack"},
        {"", "pack.zip"},
        {"..", "pack.zip"},
        {"C:/", "pack.zip"},
        {"   ", "pack.zip"},
        {"mods/", "mods"},
        {std::string("bad\0name.zip", 12), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Json(c.filename).dump());
        // The four bytes include a NUL and 255, which is not valid UTF-8, so the check on the
        // contents shows that they are stored as binary and not as text.
        const Json reply = dispatch().call("write_temp_pack",
                                           {{"filename", c.filename}, {"bytes", {80, 75, 0, 255}}});
        if (c.stored.empty()) {
            // The random part of the folder name is unknown here, so only the path up to "drop-"
            // is compared, and the whole name is then searched for separately. The search works
            // across the NUL because both are std::string.
            const std::string error = reply_error(reply);
            EXPECT_TRUE(
                error.starts_with("i/o error on " + (data_dir() / "imported").string() + "/drop-"))
                << error;
            EXPECT_NE(error.find(c.filename), std::string::npos)
                << "the path names the whole name: " << reply.dump();
            continue;
        }
        ASSERT_TRUE(reply.contains("ok")) << reply.dump();
        const fs::path file = reply["ok"].get<std::string>();
        EXPECT_EQ(file.filename(), c.stored);
        EXPECT_EQ(file.parent_path().parent_path(), data_dir() / "imported");
        const std::string folder = file.parent_path().filename();
        // substr(5) skips "drop-" and is reached only if that prefix is there, so it cannot run
        // past the end.
        EXPECT_TRUE(folder.starts_with("drop-") && all_digits(folder.substr(5))) << folder;
        EXPECT_EQ(test_kit::contents(file), std::string("PK\0\xff", 4));
    }
    // The NUL name left its folder empty: nothing under a name cut short.
    std::size_t folders = 0, files = 0;
    // The conditional picks which counter to increase. Seven calls must give seven folders, though
    // four of them store the same name, pack.zip, and six files.
    for (const auto& e : fs::recursive_directory_iterator(data_dir() / "imported"))
        (e.is_directory() ? folders : files) += 1;
    EXPECT_EQ(folders, std::size(cases));
    EXPECT_EQ(files, std::size(cases) - 1);

    // Comes after the count because it adds a folder and a file of its own. An empty list is valid
    // and gives an empty file.
    const Json empty =
        dispatch().ok("write_temp_pack", {{"filename", "e.zip"}, {"bytes", Json::array()}});
    EXPECT_EQ(test_kit::contents(empty.get<std::string>()), "");
}

TEST_F(PackFilesCommands, BytesMustBeAListOfBytes) {
    // 256 and -1 lie just outside the range of a byte, 1.5 is not whole, and the last two are not
    // lists.
    for (const Json& bytes :
         {Json::array({256}), Json::array({-1}), Json::array({1.5}), Json("PK"), Json(nullptr)}) {
        const std::string error = reply_error(
            dispatch().call("write_temp_pack", {{"filename", "x.zip"}, {"bytes", bytes}}));
        EXPECT_TRUE(error.starts_with("invalid args `bytes` for command `write_temp_pack`"))
            << bytes.dump() << ": " << error;
    }
    // The arguments are checked before anything is written, so not even the parent folder exists.
    EXPECT_FALSE(fs::exists(data_dir() / "imported"));
}

TEST_F(PackFilesCommands, DetectPackFile) {
    // Every entry holds just "x", which is neither a valid JSON object nor valid TOML. Detection
    // can thus rest only on the entry names.
    const auto packed = [&](const std::string& name, const std::vector<std::string>& entries) {
        std::vector<ZipEntry> zipped;
        for (const auto& e : entries) zipped.push_back({e, "x"});
        return write_zip(name, zipped).string();
    };
    test_kit::write_file(scratch() / "text.zip", "not a zip");
    // An .mrpack name in any letter case decides without opening the file, which is why the absent
    // one succeeds and the absent .zip fails. Among entries, pack.toml goes before
    // modrinth.index.json and that before manifest.json, whatever their order in the archive.
    // pack.toml and unsup.toml count at any depth.
    const struct {
        std::string path;
        Json answer;        // the reply, or null with `error`
        std::string error;  // the failure's beginning
    } cases[] = {
        {(scratch() / "absent.MrPack").string(),
         {{"kind", "mrpack"}, {"source", "modrinth"}, {"unsup", false}},
         ""},
        {(scratch() / "absent.zip").string(), nullptr,
         "i/o error on " + (scratch() / "absent.zip").string() + ": "},
        {packed("both.zip", {"modrinth.index.json", "pack.toml"}),
         {{"kind", "packwiz"}, {"source", nullptr}, {"unsup", false}},
         ""},
        {packed("deep.zip", {"overrides/config/pack.toml"}),
         {{"kind", "packwiz"}, {"source", nullptr}, {"unsup", false}},
         ""},
        {packed("unsup.zip", {"pack.toml", "sub/unsup.toml"}),
         {{"kind", "packwiz"}, {"source", nullptr}, {"unsup", true}},
         ""},
        {packed("mr.zip", {"manifest.json", "modrinth.index.json"}),
         {{"kind", "mrpack"}, {"source", "modrinth"}, {"unsup", false}},
         ""},
        {packed("cf.zip", {"overrides/a.txt", "manifest.json"}),
         {{"kind", "curseforge"}, {"source", "curseforge"}, {"unsup", false}},
         ""},
        {packed("none.zip", {"readme.txt"}), nullptr,
         "modpack error: unrecognized pack file (expected a packwiz, CurseForge, or Modrinth "
         "pack)"},
        {(scratch() / "text.zip").string(), nullptr, "modpack error: not a valid zip: "},
    };
    for (const auto& c : cases) {
        const Json reply = dispatch().call("detect_pack_file", {{"path", c.path}});
        // An empty `error` marks the cases that must succeed. The failures compare only the
        // beginning, as the rest comes from the system or the zip reader.
        if (c.error.empty()) {
            EXPECT_EQ(reply.value("ok", Json()), c.answer) << c.path << ": " << reply.dump();
        } else {
            EXPECT_TRUE(reply_error(reply).starts_with(c.error)) << c.path << ": " << reply.dump();
        }
    }
}

TEST_F(PackFilesCommands, ExtractAnswersAFileUrlOfThePackToml) {
    // The nested pack.toml is stored first, so taking the first match would give "s"; the one at
    // the top must win. The third entry tries to leave the folder of the extraction.
    const fs::path zip =
        write_zip("pack.zip",
                  {{"sub/pack.toml", "s"}, {"pack.toml", "name = \"Top\"\n"}, {"../up.txt", "u"}});
    const std::string url =
        dispatch().ok("extract_packwiz_pack", {{"path", zip.string()}}).get<std::string>();
    const std::string prefix = "file://" + (data_dir() / "imported").string() + "/pw-";
    ASSERT_TRUE(url.starts_with(prefix) && url.ends_with("/pack.toml")) << url;
    // The 10 is the length of "/pack.toml"; what remains between it and the prefix is the number
    // of the folder. The ASSERT above keeps the subtraction from wrapping.
    EXPECT_TRUE(all_digits(url.substr(prefix.size(), url.size() - prefix.size() - 10))) << url;
    EXPECT_EQ(test_kit::contents(url.substr(7)), "name = \"Top\"\n");
    // From imported/pw-<number>, "../up.txt" would land exactly here.
    EXPECT_FALSE(fs::exists(data_dir() / "imported" / "up.txt"));

    // rfind with position 0 looks only at the beginning, so 0 means that the text starts with it.
    EXPECT_EQ(reply_error(dispatch().call("extract_packwiz_pack", {{"path", "nope/x.zip"}}))
                  .rfind("i/o error on nope/x.zip: ", 0),
              0u);
    // An archive without entries is still a valid zip, so the complaint must be about the
    // pack.toml and not about the format.
    const std::string empty = reply_error(
        dispatch().call("extract_packwiz_pack", {{"path", write_zip("e.zip", {}).string()}}));
    EXPECT_EQ(empty, "modpack error: no pack.toml found in the zip");
}

// -------------------------------------------------------------------------------------------
// create_packwiz_instance

constexpr const char* kPlainPack = R"(name = "Plain Pack"
version = "1.0"
pack-format = "packwiz:1.1.0"
[index]
file = "index.toml"
hash-format = "sha256"
hash = "00"
[versions]
minecraft = "1.20.1"
fabric = "0.15.7"
)";

std::string pack_toml(const std::string& name, const std::string& versions) {
    // `versions` is appended as it is and must bring its own [versions] header; "" gives a pack
    // without that table. The hash "00" matches no index, which does no harm because creating an
    // instance does not read the index.
    return "name = " + packwiz::fixture::toml_string(name) +
           "\npack-format = \"packwiz:1.1.0\"\n[index]\nfile = \"index.toml\"\nhash-format = "
           "\"sha256\"\nhash = \"00\"\n" +
           versions;
}

TEST_F(PackFilesCommands, CreatePackwizInstanceSetsEveryFieldOfTheRecord) {
    const std::string url = serve_pack("full", kPlainPack);
    const Json made = dispatch().ok("create_packwiz_instance", {{"name", "My Pack"}, {"url", url}});
    ASSERT_TRUE(made.is_object()) << made.dump();
    // Every key is spelled out so that a field added, dropped or renamed shows up here. Only
    // created_at is copied from the reply, since it depends on the clock; its form is checked
    // separately below.
    Json expected = {
        {"id", "my-pack"},
        {"name", "My Pack"},
        {"minecraft_version", "1.20.1"},
        {"loader", "fabric"},
        {"loader_version", {{"channel", "exact"}, {"value", "0.15.7"}}},
        {"max_memory_mb", nullptr},
        {"min_memory_mb", nullptr},
        {"java_path", nullptr},
        {"java_policy", nullptr},
        {"extra_jvm_args", Json::array()},
        {"resolution", nullptr},
        {"pre_launch_command", nullptr},
        {"post_exit_command", nullptr},
        {"pack", {{"kind", "packwiz"}, {"url", url}, {"unsup", false}}},
        {"featured", false},
        {"pinned", false},
        {"icon", nullptr},
        {"banner", nullptr},
        {"logo", nullptr},
        {"modpack_locked", true},
        {"news_url", nullptr},
        {"playercount_url", nullptr},
        {"show_news", false},
        {"show_playercount", false},
        {"created_at", made["created_at"]},
        {"last_played", nullptr},
        {"playtime_seconds", 0},
        {"notes", nullptr},
        {"tags", Json::array()},
        {"folder_id", nullptr},
        {"optional_mods", Json::array()},
        {"unsup_flavors", Json::array()},
        {"unsup_public_key", nullptr},
        {"pinned_settings", {"open_settings"}},
        {"account_override", nullptr},
        {"auto_join", nullptr},
        {"share", nullptr},
        {"shared_by", nullptr},
        {"shared_origin", false},
        {"global_files_enabled", true},
        {"global_files_profile", nullptr},
        {"integrations", Json::object()},
        {"schematic_folders", Json::object()},
    };
    EXPECT_EQ(made, expected);  // ordered: the keys in the record's order too
    EXPECT_TRUE(made["created_at"].get<std::string>().ends_with("Z")) << made["created_at"];
    // The stored record must be the very one answered, not just equal in the fields the pack sets.
    EXPECT_EQ(read_instance_json("my-pack"), made);
    // Only pack.toml, the share configuration beside it and the icon probe (once the record has
    // claimed the id): never the index.
    std::vector<std::string> paths;
    // The order is checked along with the set of paths. The last two have no scripted answer here,
    // and the creation must succeed without them.
    for (const auto& seen : web().requests()) paths.push_back(seen.path);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/packs/full/pack.toml", "/packs/full/vexora.share.json",
                                        "/packs/full/icon.png"}));
    EXPECT_FALSE(fs::exists(instance_dir("my-pack") / "packwiz.json"));
}

TEST_F(PackFilesCommands, CreatePackwizInstanceCases) {
    // The space in the folder name ends up unescaped in the file address below, so that form has
    // to work too.
    const fs::path local = scratch() / "local pack";
    test_kit::write_file(local / "pack.toml",
                         pack_toml("Local", "[versions]\nminecraft = \"1.21.4\"\n"));
    test_kit::write_file(local / "icon.png", "\x89PNG local");
    const std::string local_url = "file://" + (local / "pack.toml").string();
    // The icon probe judges by content type, so the two answers differ in it: one an image, the
    // other a page sent with success, as some hosts do for missing files.
    Answer png = Answer::json("\x89PNG");
    png.content_type = "image/png";
    Answer html = Answer::json("<html></html>");
    html.content_type = "text/html; charset=utf-8";

    using Check = std::function<void(const Json&)>;
    // `setup` runs inside the loop, just before its own call. Each served pack has its own letter
    // as its folder, so an icon scripted for one case cannot appear in another.
    const struct {
        std::string label;
        std::function<std::string()> setup;  // answers the pack address
        Json args;                           // beside `url`; `name` "" unless given
        Check check;
    } cases[] = {
        {"blank name takes the pack's",
         [&] { return serve_pack("a", kPlainPack); },
         {{"name", "   "}},
         [](const Json& i) {
             EXPECT_EQ(i["name"], "Plain Pack");
             EXPECT_EQ(i["id"], "plain-pack");
         }},
        {"name kept untrimmed",
         [&] { return serve_pack("b", kPlainPack); },
         {{"name", "  Padded  "}},
         [](const Json& i) {
             // Trimming applies to the id only; the name keeps its blanks.
             EXPECT_EQ(i["name"], "  Padded  ");
             EXPECT_EQ(i["id"], "padded");
         }},
        {"no versions",
         [&] { return serve_pack("c", pack_toml("C", "")); },
         {},
         [](const Json& i) {
             // A pack that names no versions still gives a usable instance: the default game
             // version, no loader, and the stable channel instead of an exact version.
             EXPECT_EQ(i["minecraft_version"], "1.21.1");
             EXPECT_EQ(i["loader"], "vanilla");
             EXPECT_EQ(i["loader_version"], Json({{"channel", "stable"}}));
         }},
        {"neoforge over fabric",
         [&] {
             return serve_pack("d", pack_toml("D",
                                              "[versions]\nminecraft = \"1.21.1\"\nfabric = "
                                              "\"0.16.0\"\nneoforge = \"21.1.77\"\n"));
         },
         {},
         [](const Json& i) {
             // NeoForge wins although fabric is listed first. The pack writes "neoforge" but the
             // record says "neo_forge".
             EXPECT_EQ(i["loader"], "neo_forge");
             EXPECT_EQ(i["loader_version"], Json({{"channel", "exact"}, {"value", "21.1.77"}}));
         }},
        {"empty names give the id modpack",
         [&] { return serve_pack("e", pack_toml("", "")); },
         {{"name", " "}},
         [](const Json& i) {
             // Both names are blank, so nothing is left to build an id from. The name stays empty
             // and only the id falls back.
             EXPECT_EQ(i["name"], "");
             EXPECT_EQ(i["id"], "modpack");
         }},
        {"choices and key",
         [&] { return serve_pack("f", kPlainPack); },
         {{"optional", {"mods/a.pw.toml"}},
          {"unsup", true},
          {"flavors", Json::array()},
          {"publicKey", "RWQ key"}},
         [](const Json& i) {
             // The choices are stored as sent, without being compared with the pack: its index has
             // not been read at this point.
             EXPECT_EQ(i["optional_mods"], Json({"mods/a.pw.toml"}));
             EXPECT_EQ(i["unsup_flavors"], Json::array());
             EXPECT_EQ(i["pack"]["unsup"], true);
             EXPECT_EQ(i["unsup_public_key"], "RWQ key");
         }},
        {"nulls are absent",
         [&] { return serve_pack("g", kPlainPack); },
         {{"optional", nullptr},
          {"unsup", nullptr},
          {"flavors", nullptr},
          {"publicKey", " \t"},
          {"meta", nullptr}},
         [](const Json& i) {
             // An explicit null gives the same record as a missing key, and a key made only of
             // blanks counts as none.
             EXPECT_EQ(i["optional_mods"], Json::array());
             EXPECT_EQ(i["unsup_flavors"], Json::array());
             EXPECT_EQ(i["pack"]["unsup"], false);
             EXPECT_EQ(i["unsup_public_key"], nullptr);
         }},
        {"meta",
         [&] { return serve_pack("h", kPlainPack); },
         {{"meta",
           {{"icon", "https://i/x.png"},
            {"banner", " "},
            {"description", "About"},
            {"newsUrl", " "},
            {"playercountUrl", "https://players"},
            {"minMemoryMb", 0},
            {"maxMemoryMb", 4294967295u},
            {"jvmArgs", {"", " ", "-Xss4m"}},
            {"sharedBy", "Alex"},
            {"unknown", {1, 2}}}}},
         [](const Json& i) {
             // Blank texts become null and blank JVM arguments are dropped, so three arguments
             // leave one. A given address also switches on its `show_` flag. The 0 is kept as a
             // value and not read as absent, and 4294967295 is the largest 32-bit number.
             // `sharedBy` marks the record as shared, and the unknown key is ignored.
             EXPECT_EQ(i["icon"], "https://i/x.png");
             EXPECT_EQ(i["banner"], nullptr);
             EXPECT_EQ(i["notes"], "About");
             EXPECT_EQ(i["news_url"], nullptr);
             EXPECT_EQ(i["show_news"], false);
             EXPECT_EQ(i["playercount_url"], "https://players");
             EXPECT_EQ(i["show_playercount"], true);
             EXPECT_EQ(i["min_memory_mb"], 0);
             EXPECT_EQ(i["max_memory_mb"], 4294967295u);
             EXPECT_EQ(i["extra_jvm_args"], Json({"-Xss4m"}));
             EXPECT_EQ(i["shared_by"], "Alex");
             EXPECT_EQ(i["shared_origin"], true);
         }},
        {"meta as an array",
         [&] { return serve_pack("i", kPlainPack); },
         {{"meta", {nullptr, "https://b", nullptr, "https://news"}}},
         [](const Json& i) {
             // The fields of an array are taken by position: index 1 is the banner and index 3 the
             // news address. Nulls leave their field unset, and the array may end early.
             EXPECT_EQ(i["banner"], "https://b");
             EXPECT_EQ(i["news_url"], "https://news");
             EXPECT_EQ(i["show_news"], true);
             EXPECT_EQ(i["shared_origin"], false);
         }},
        {"web icon",
         [&] {
             web().answer("/packs/j/icon.png", png);
             return serve_pack("j", kPlainPack);
         },
         {},
         [&](const Json& i) { EXPECT_EQ(i["icon"], base() + "/packs/j/icon.png"); }},
        {"web icon 404",
         [&] { return serve_pack("k", kPlainPack); },
         {},
         [](const Json& i) { EXPECT_EQ(i["icon"], nullptr); }},
        {"web icon is a page",
         [&] {
             // The request itself succeeds, so the status alone would have accepted this page as
             // an icon.
             web().answer("/packs/l/icon.png", html);
             return serve_pack("l", kPlainPack);
         },
         {},
         [](const Json& i) { EXPECT_EQ(i["icon"], nullptr); }},
        {"meta icon wins",
         [&] {
             // An icon is available on the web too, which proves that the given one takes
             // precedence rather than filling a gap.
             web().answer("/packs/m/icon.png", png);
             return serve_pack("m", kPlainPack);
         },
         {{"meta", {{"icon", "mine.png"}}}},
         [](const Json& i) { EXPECT_EQ(i["icon"], "mine.png"); }},
        {"file pack icon copied",
         [&] { return local_url; },
         {{"name", "From Disk"}},
         [&](const Json& i) {
             // The icon of a pack on disk is copied into the instance, and the record names the
             // copy. The pack's folder can then go away without the icon being lost.
             const fs::path copy = instance_dir("from-disk") / "branding" / "icon.png";
             EXPECT_EQ(i["icon"], copy.string());
             EXPECT_EQ(test_kit::contents(copy), "\x89PNG local");
             EXPECT_EQ(i["minecraft_version"], "1.21.4");
             EXPECT_EQ(i["pack"]["url"], local_url);
         }},
        {"file pack with meta icon",
         [&] { return local_url; },
         {{"name", "Disk Two"}, {"meta", {{"icon", "m.png"}}}},
         [&](const Json& i) {
             // With an icon given there is nothing to copy, so not even the folder is made.
             EXPECT_EQ(i["icon"], "m.png");
             EXPECT_FALSE(fs::exists(instance_dir("disk-two") / "branding"));
         }},
        {"scheme in capitals is fetched",
         [&] { return "HTTP" + serve_pack("o", kPlainPack).substr(4); },
         {},
         [](const Json& i) { EXPECT_EQ(i["minecraft_version"], "1.20.1"); }},
        {"query after pack.toml",
         [&] { return serve_pack("n", kPlainPack) + "?ref=main"; },
         {},
         [](const Json& i) { EXPECT_EQ(i["shared_origin"], false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Json args = c.args;
        // The label doubles as the name where a case gives none, which keeps the ids in this one
        // sandbox apart. Cases about naming set `name` themselves.
        if (!args.contains("name")) args["name"] = c.label;
        args["url"] = c.setup();
        const Json reply = dispatch().call("create_packwiz_instance", args);
        ASSERT_TRUE(reply.contains("ok")) << reply.dump();
        c.check(reply["ok"]);
        // Read back after every case, so no variant can answer something other than what it
        // stored.
        EXPECT_EQ(read_instance_json(reply["ok"]["id"]), reply["ok"]);
    }
}

TEST_F(PackFilesCommands, CreatePackwizInstanceFailures) {
    const std::string url = serve_pack("bad", kPlainPack);
    // A null value in `args` removes that argument from the call instead of sending null.
    // 4294967296 is one above the largest memory value accepted in the test before. One wrong
    // element is enough to refuse a whole list.
    const struct {
        std::string label;
        Json args;
        std::string error;  // the failure's beginning
    } cases[] = {
        {"negative memory",
         {{"meta", {{"minMemoryMb", -1}}}},
         "invalid args `meta` for command `create_packwiz_instance`"},
        {"fractional memory",
         {{"meta", {{"maxMemoryMb", 1.5}}}},
         "invalid args `meta` for command `create_packwiz_instance`"},
        {"memory beyond 32 bits",
         {{"meta", {{"maxMemoryMb", 4294967296u}}}},
         "invalid args `meta`"},
        {"a number among the flavors",
         {{"flavors", {"a", 1}}},
         "invalid args `flavors` for command `create_packwiz_instance`"},
        {"a number among the optional", {{"optional", {2}}}, "invalid args `optional`"},
        {"name missing", {{"name", nullptr}}, "invalid args `name`"},
        {"a jvm argument that is no string",
         {{"meta", {{"jvmArgs", {"a", true}}}}},
         "invalid args `meta`"},
    };
    for (const auto& c : cases) {
        // Starts from arguments that would succeed, since the pack is served, so each failure
        // comes from the one change.
        Json args = {{"name", "X"}, {"url", url}};
        for (const auto& [k, v] : c.args.items()) {
            if (v.is_null())
                args.erase(k);
            else
                args[k] = v;
        }
        const std::string error = reply_error(dispatch().call("create_packwiz_instance", args));
        EXPECT_TRUE(error.starts_with(c.error)) << c.label << ": " << error;
    }
    // A key given twice inside meta, which a JSON value cannot hold.
    EXPECT_EQ(
        reply_error(dispatch().call_text(
            "create_packwiz_instance",
            R"({"name":"X","url":")" + url + R"(","meta":{"banner":"a","banner":"b"}})")),
        "invalid args `meta` for command `create_packwiz_instance`: duplicate field `banner`");
    // Has to stand before the calls below, which do reach the web. The pack was served all along,
    // so a fetch made before the argument check would be counted here.
    EXPECT_EQ(web().requests().size(), 0u) << "nothing is fetched after an argument failure";

    // The two failures after the arguments: an address with no answer, whose status must appear in
    // the message, and a document that ends inside an array.
    const std::string missing = reply_error(dispatch().call(
        "create_packwiz_instance", {{"name", "X"}, {"url", base() + "/packs/none/pack.toml"}}));
    EXPECT_TRUE(missing.starts_with("modpack error: ")) << missing;
    EXPECT_NE(missing.find("404"), std::string::npos) << missing;
    const std::string unparsable = reply_error(dispatch().call(
        "create_packwiz_instance", {{"name", "X"}, {"url", serve_pack("junk", "name = [")}}));
    EXPECT_TRUE(unparsable.starts_with("modpack error: ")) << unparsable;
    // "x" is the id the name "X" would get, so none of the failures above has left a folder
    // behind.
    EXPECT_FALSE(fs::exists(data_dir() / "instances" / "x"));
}

// -------------------------------------------------------------------------------------------
// Import

TEST_F(PackFilesCommands, ImportCommandsAnswerEmptyLists) {
    // Taken first, so the end of the test can show that no import call added or changed an
    // instance.
    const Json before = dispatch().ok("get_instances");
    EXPECT_EQ(dispatch().ok("scan_importable"), Json::array());
    EXPECT_EQ(dispatch().ok("import_external", {{"keys", Json::array()}}), Json::array());
    // Keys are accepted with or without a prefix and simply yield nothing; only a missing list or
    // an element that is no string is an error.
    EXPECT_EQ(dispatch().ok("import_external", {{"keys", {"prism:a", "a"}}}), Json::array());
    EXPECT_TRUE(reply_error(dispatch().call("import_external")).starts_with("invalid args `keys`"));
    EXPECT_TRUE(reply_error(dispatch().call("import_external", {{"keys", {1}}}))
                    .starts_with("invalid args `keys`"));
    EXPECT_EQ(dispatch().ok("get_instances"), before);
}

// -------------------------------------------------------------------------------------------
// A dropped packwiz zip becomes an instance whose first sync installs the pack.

TEST_F(PackFilesCommands, ZippedPackToLockedInstanceToSync) {
    packwiz::fixture::PackSpec spec;
    spec.name = "Zipped Pack";
    spec.minecraft = "1.21.1";
    spec.entries = {packwiz::fixture::plain_file("config/zipped.txt", "from the zip"),
                    packwiz::fixture::plain_file("options.txt", "fov:80")};
    const auto pack = packwiz::fixture::generate_pack(spec, base());
    std::vector<ZipEntry> entries;
    // Each path is put under a folder, as when a whole folder is zipped. The pack.toml is then not
    // at the top, and the files must still be found relative to it.
    for (const auto& [path, bytes] : pack.pack_files)
        entries.push_back({"Zipped Pack/" + path, bytes});
    const fs::path zip = write_zip("zipped.zip", entries);

    const std::string url =
        dispatch().ok("extract_packwiz_pack", {{"path", zip.string()}}).get<std::string>();
    ASSERT_TRUE(url.starts_with("file://" + (data_dir() / "imported").string() + "/pw-")) << url;
    // The address keeps the inner folder, with its space unescaped, because the pack's other files
    // are looked up beside pack.toml.
    ASSERT_TRUE(url.ends_with("/Zipped Pack/pack.toml")) << url;
    // With an empty name the pack's own is taken, so the folder name in the zip plays no part in
    // it.
    const Json made = dispatch().ok("create_packwiz_instance", {{"name", ""}, {"url", url}});
    ASSERT_TRUE(made.is_object()) << made.dump();
    EXPECT_EQ(made["modpack_locked"], true);
    EXPECT_EQ(made["name"], "Zipped Pack");
    const std::string id = made["id"];

    // Marked before the sync starts, because its events may all have been printed by the time the
    // call returns.
    const std::size_t from = dispatch().mark();
    EXPECT_EQ(dispatch().ok("sync_modpack", {{"instanceId", id}}), nullptr);
    // If the event does not come, the helper reports it and answers what it has seen. The ASSERT
    // only guards back(), and the comparison of the last event then shows where the sync stopped.
    const auto events = events_until(from, "modpack://done", id);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().raw,
              R"({"instance_id":")" + id + R"(","error":null,"cancelled":false})");
    // This test scripts no answers on the web host, so these contents can only come from the
    // unpacked folder. One file lies in a subfolder and one at the top of the game folder.
    EXPECT_EQ(test_kit::contents(game_dir(id) / "config" / "zipped.txt"), "from the zip");
    EXPECT_EQ(test_kit::contents(game_dir(id) / "options.txt"), "fov:80");
}

}  // namespace
}  // namespace e2e
