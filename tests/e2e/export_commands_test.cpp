// The export commands through `vexora-harness dispatch`: argument reading, saved export
// configurations, the pack signing key, exports into the Downloads folder (a fake Modrinth
// answering the version lookups) and text files written there.
#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "modpack_kit.hpp"
#include "packwiz/signing/public_key.hpp"
#include "test_archives/tar_archives.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;
using test_kit::Answer;

// Checks the export commands through a real dispatch process, from argument errors to the finished
// archives. Tests build an instance on disk, script Modrinth's version lookups where a mod needs
// them, send a command and then open the resulting zip from Downloads to look for entries by name.
// The fixture gathers the content index items across calls, so several mods can be added to one
// instance. Tests that export create the Downloads folder first, since the path helper only
// computes it.
struct ZipFile {
    std::string name;
    std::string bytes;
};

// Every entry of a zip in archive order; a failure to open or read is reported.
std::vector<ZipFile> read_zip(const fs::path& file) {
    std::vector<ZipFile> out;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    // Reads in blocks of 65536 bytes. A failure to open is recorded without ending the test, and
    // the caller gets an empty list, so its next search for an entry finds nothing.
    if (archive_read_open_filename(a, file.c_str(), 1 << 16) != ARCHIVE_OK) {
        ADD_FAILURE() << file << ": " << archive_error_string(a);
        archive_read_free(a);
        return out;
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        // The name is copied at once, because libarchive reuses the entry when it moves to the
        // next header.
        ZipFile f{archive_entry_pathname(entry), {}};
        char buffer[1 << 14];
        la_ssize_t n = 0;
        // archive_read_data gives the number of bytes read, 0 at the end of the entry and a
        // negative value on error, so the loop ends on both and the sign is looked at afterwards.
        while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
            f.bytes.append(buffer, static_cast<std::size_t>(n));
        if (n < 0) ADD_FAILURE() << file << " " << f.name << ": " << archive_error_string(a);
        out.push_back(std::move(f));
    }
    // Also closes the file and releases the entry, which belongs to the reader.
    archive_read_free(a);
    return out;
}

// Returns a pointer into the given vector, or null when no name matches exactly. The vector must
// outlive the pointer, which is why callers keep it in a local variable instead of passing a
// temporary.
const ZipFile* find_entry(const std::vector<ZipFile>& files, const std::string& name) {
    for (const auto& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    // A missing folder counts as empty. Tests that expect no files therefore create Downloads
    // beforehand, so that a stray write would have somewhere to land.
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
            out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

// Paths, fake answers and index records shared by the export tests. The item list starts empty in
// each test, since GoogleTest builds a new fixture object for each one.
class ExportCommands : public ModpackFixture {
protected:
    fs::path downloads() const {
        // Goes up two levels from the data folder: a data folder /t/a/b gives /t/home/Downloads.
        // It must match the Downloads folder the harness writes to.
        return data_dir().parent_path().parent_path() / "home" / "Downloads";
    }

    // The failure text of a call that must fail.
    std::string error_of(const std::string& command, const Json& args) {
        Json answer = dispatch().call(command, args);
        // An unexpected success comes back as marked text, so the comparison fails and shows what
        // was answered.
        if (!answer.contains("err")) return "<answered " + answer.dump() + ">";
        return answer["err"].get<std::string>();
    }

    // A Modrinth item of the content index, its file in the game folder.
    void add_modrinth_mod(const std::string& id, const std::string& filename,
                          const std::string& bytes, const std::string& project,
                          const std::string& version) {
        test_kit::write_file(game_dir(id) / "mods" / filename, bytes);
        // The project id doubles as the display name, so a tree node made from this item carries
        // the id as its name.
        index_items_.push_back({{"name", project},
                                {"filename", filename},
                                {"path", "mods/" + filename},
                                {"category", "mods"},
                                {"modrinth_id", project},
                                {"modrinth_version", version},
                                {"source", "modrinth"}});
        // Rewrites the file with all items gathered so far, so a second mod does not displace the
        // first. The list is not split by instance: adding mods to two instances in one test would
        // mix them.
        test_kit::write_file(instance_dir(id) / "user_content.json",
                             Json{{"items", index_items_}}.dump(2));
    }

    // The version lookup of the fake, with hashes of its own.
    Json serve_version(const std::string& version, const std::string& filename) {
        // These are fixed letters, not digests of any file. An export that shows them must have
        // taken them from the lookup rather than hashed the local jar.
        Json hashes = {{"sha1", std::string(40, 'a')}, {"sha512", std::string(128, 'b')}};
        // The size 999999 is false on purpose of comparison: the walkthrough expects the local
        // jar's real size in the pack index instead.
        Json answer = {{"id", version},
                       {"project_id", "proj"},
                       {"version_number", "1.0"},
                       {"game_versions", {"1.21.1"}},
                       {"loaders", {"fabric"}},
                       {"files",
                        {{{"url", base() + "/files/" + filename},
                          {"filename", filename},
                          {"primary", true},
                          {"size", 999999},
                          {"hashes", hashes}}}},
                       {"dependencies", Json::array()}};
        // Answers the lookup by version id, which an export uses because the content index already
        // names the exact version.
        web().answer(std::string(kModrinth) + "/v2/version/" + version,
                     Answer::json(answer.dump()));
        return hashes;
    }

    Json stored_configs(const std::string& id) const {
        // Reads the file itself rather than asking list_export_configs, so a test can tell what
        // was stored from what is answered. Malformed text gives a discarded value.
        return Json::parse(test_kit::contents(instance_dir(id) / "export_configs.json"), nullptr,
                           false);
    }

private:
    // Begins as an array rather than null, so that the index has a list under items from the
    // start.
    Json index_items_ = Json::array();
};

// The first argument that cannot be read, in the command's order, names the failure; nothing
// runs and nothing is written.
TEST_F(ExportCommands, ArgumentFailuresNameTheFirstBadArgument) {
    const std::string id = make_instance("Args");
    // The folder exists, so finding it empty at the end shows that nothing was written, not that
    // there was no place to write.
    fs::create_directories(downloads());
    const Json selection = Json::object();
    // The smallest header that is complete as an object. The author and loader version may be left
    // out here, but not in the list form.
    const Json meta4 = {
        {"name", "n"}, {"version", "1"}, {"mc_version", "1.21.1"}, {"loader", "vanilla"}};
    // The base is taken by value, so each case changes its own copy and the shared arguments stay
    // intact.
    auto with = [](Json base, const Json& extra) {
        for (const auto& [k, v] : extra.items()) base[k] = v;
        return base;
    };
    const Json selected = {{"instanceId", id}, {"format", "mrpack"}, {"selection", selection}};
    // Removes one member from a copy of the header; without loader, the failure must name exactly
    // that field.
    auto meta_without = [&](const std::string& key) {
        Json m = meta4;
        m.erase(key);
        return m;
    };
    const std::string ems = "export_modpack_selected";
    // Builds the full expected message, so the cases spell out just the detail behind the colon.
    auto invalid = [](const std::string& key, const std::string& command,
                      const std::string& detail) {
        return "invalid args `" + key + "` for command `" + command + "`: " + detail;
    };
    // A missing key repeats the command and key in the detail: format on export_modpack ends in
    // "command export_modpack missing required key format".
    auto missing = [&](const std::string& key, const std::string& command) {
        return invalid(key, command, "command " + command + " missing required key " + key);
    };

    struct Case {
        std::string command;
        Json args;
        std::string expected;
    };
    // Rows with two bad arguments fix the reading order: format, then selection, then meta, then
    // unsup. In its list form meta needs six elements, so five are reported as too short and seven
    // as too long. A null author is a type error, unlike a null loader_version, which another test
    // accepts. Enum names are matched with their case, so Packwiz is unknown while packwiz is
    // valid.
    const std::vector<Case> cases = {
        {"export_tree", Json::object(), missing("instanceId", "export_tree")},
        {"list_export_configs",
         {{"instanceId", 5}},
         invalid("instanceId", "list_export_configs",
                 "invalid type: integer `5`, expected a string")},
        {"export_modpack", {{"instanceId", id}}, missing("format", "export_modpack")},
        {ems, {{"instanceId", id}, {"format", "mrpack"}}, missing("selection", ems)},
        // Neither format nor selection: format comes first.
        {ems, {{"instanceId", id}}, missing("format", ems)},
        {ems,
         {{"instanceId", id}, {"format", 1}, {"selection", 2}},
         invalid("format", ems, "invalid type: integer `1`, expected a string")},
        // Both members bad: the first in byte order of their names is named.
        {ems, with(selected, {{"selection", {{"mods", 5}, {"files", 5}}}}),
         invalid("selection", ems, "invalid type: integer `5`, expected a sequence")},
        {ems, with(selected, {{"selection", 7}}),
         invalid("selection", ems, "invalid type: integer `7`, expected struct ExportSelection")},
        // A bad selection is reported before a bad later argument.
        {ems, with(selected, {{"selection", {{"mods", {1}}}}, {"unsup", "true"}}),
         invalid("selection", ems, "invalid type: integer `1`, expected a string")},
        {ems, with(selected, {{"meta", meta_without("loader")}}),
         invalid("meta", ems, "missing field `loader`")},
        {ems, with(selected, {{"meta", Json::object()}}),
         invalid("meta", ems, "missing field `name`")},
        {ems, with(selected, {{"meta", with(meta4, {{"author", nullptr}})}}),
         invalid("meta", ems, "invalid type: null, expected a string")},
        {ems, with(selected, {{"meta", {"n", "", "1", "1.21.1", "vanilla"}}}),
         invalid("meta", ems, "invalid length 5, expected struct ExportMeta with 6 elements")},
        {ems, with(selected, {{"meta", {"n", "", "1", "1.21.1", "vanilla", nullptr, "x"}}}),
         invalid("meta", ems, "invalid length 7, expected fewer elements in array")},
        {ems, with(selected, {{"meta", 5}}),
         invalid("meta", ems, "invalid type: integer `5`, expected struct ExportMeta")},
        {ems, with(selected, {{"meta", {{"bad", 1}}}, {"unsup", "true"}}),
         invalid("meta", ems, "missing field `name`")},
        {ems, with(selected, {{"unsup", "true"}}),
         invalid("unsup", ems, "invalid type: string \"true\", expected a boolean")},
        {ems, with(selected, {{"sign", "true"}}),
         invalid("sign", ems, "invalid type: string \"true\", expected a boolean")},
        {ems, with(selected, {{"signFormat", 1}}),
         invalid("signFormat", ems, "invalid type: integer `1`, expected a string")},
        {"save_export_config", {{"instanceId", id}}, missing("config", "save_export_config")},
        {"save_export_config",
         {{"instanceId", id},
          {"config",
           {{"format", "packwiz"},
            {"pack_name", "p"},
            {"version", "1"},
            {"selection", selection}}}},
         invalid("config", "save_export_config", "missing field `id`")},
        {"save_export_config",
         {{"instanceId", id},
          {"config",
           {{"id", ""},
            {"name", "n"},
            {"format", "Packwiz"},
            {"pack_name", "p"},
            {"version", "1"},
            {"selection", selection}}}},
         invalid("config", "save_export_config",
                 "unknown variant `Packwiz`, expected one of `packwiz`, `modrinth`, `curseforge`")},
        {"delete_export_config", {{"instanceId", id}}, missing("configId", "delete_export_config")},
        {"run_export_config", {{"configId", "c"}}, missing("instanceId", "run_export_config")},
        {"unsup_public_key", {{"instanceId", id}}, missing("format", "unsup_public_key")},
        {"regenerate_unsup_key",
         {{"instanceId", id}, {"format", nullptr}},
         invalid("format", "regenerate_unsup_key", "invalid type: null, expected a string")},
        {"write_export_file",
         {{"name", "n"}, {"ext", "md"}},
         missing("contents", "write_export_file")},
        {"write_export_file",
         {{"name", "n"}, {"ext", true}, {"contents", ""}},
         invalid("ext", "write_export_file", "invalid type: boolean `true`, expected a string")},
    };
    // Expectations rather than assertions, so one wrong message does not hide the rows after it.
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.command, c.args), c.expected) << c.command << " " << c.args.dump();
    }
    EXPECT_EQ(names_in(downloads()), std::vector<std::string>{});
    // Neither the rejected configurations nor the rejected key commands may have created their
    // files.
    EXPECT_FALSE(fs::exists(instance_dir(id) / "export_configs.json"));
    EXPECT_FALSE(fs::exists(instance_dir(id) / "unsup_signing.json"));
}

// The forms of `meta` and the signing switches that are accepted: each export answers a pack
// named after the header it took.
TEST_F(ExportCommands, AcceptedArgumentFormsExport) {
    const std::string id = make_instance("Own Name");
    fs::create_directories(downloads());
    test_kit::write_file(game_dir(id) / "config" / "a.txt", "a");
    // The member ignored is not part of a selection; it is there to show that unknown members are
    // passed over, whatever they hold.
    const Json selection = {{"files", {"config"}}, {"ignored", {{"deep", nullptr}}}};
    const Json base = {{"instanceId", id}, {"format", "mrpack"}, {"selection", selection}};
    struct Case {
        Json extra;
        std::string file;       // in Downloads
        std::string pack_name;  // modrinth.index.json's "name"
    };
    // The order of the rows matters. The first two both fall back to the instance's name, so the
    // second finds Own-Name.mrpack taken and gets the suffix (1). It also shows that null counts
    // as absent for meta and the three signing arguments. The remaining rows cover an unknown
    // member, a null loader_version and the list form with its six elements.
    const std::vector<Case> cases = {
        {Json::object(), "Own-Name.mrpack", "Own Name"},
        {{{"meta", nullptr}, {"unsup", nullptr}, {"sign", nullptr}, {"signFormat", nullptr}},
         "Own-Name (1).mrpack",
         "Own Name"},
        {{{"meta",
           {{"name", "Four"}, {"version", "2"}, {"mc_version", ""}, {"loader", ""}, {"extra", 1}}}},
         "Four.mrpack",
         "Four"},
        {{{"meta",
           {{"name", "Null LV"},
            {"version", "2"},
            {"mc_version", ""},
            {"loader", ""},
            {"loader_version", nullptr}}}},
         "Null-LV.mrpack",
         "Null LV"},
        {{{"meta", {"Six", "me", "3", "1.21.1", "vanilla", nullptr}}}, "Six.mrpack", "Six"},
    };
    for (const auto& c : cases) {
        // Starts from a fresh copy, so that the arguments of one row do not leak into the next.
        Json args = base;
        for (const auto& [k, v] : c.extra.items()) args[k] = v;
        Json answer = dispatch().call("export_modpack_selected", args);
        // An assertion, because the archive read next exists only if the export succeeded. A
        // failed call has no ok member and compares as null.
        ASSERT_EQ(answer.value("ok", Json()), (downloads() / c.file).string())
            << args.dump() << answer.dump();
        const auto files = read_zip(downloads() / c.file);
        const ZipFile* index = find_entry(files, "modrinth.index.json");
        ASSERT_NE(index, nullptr) << c.file;
        // The name inside the pack keeps its space, as in "Null LV", while the file becomes
        // Null-LV.mrpack.
        EXPECT_EQ(Json::parse(index->bytes, nullptr, false).value("name", ""), c.pack_name)
            << c.file;
        // Choosing the folder config carries the files within it, stored under overrides.
        EXPECT_NE(find_entry(files, "overrides/config/a.txt"), nullptr) << c.file;
    }

    // Without the switches a packwiz export is plain: no unsup files, no key made.
    Json packwiz = base;
    packwiz["format"] = "packwiz";
    Json answer = dispatch().call("export_modpack_selected", packwiz);
    // No suffix this time: Own-Name.mrpack is taken, but Own-Name.zip is another filename.
    ASSERT_EQ(answer.value("ok", Json()), (downloads() / "Own-Name.zip").string()) << answer.dump();
    const auto files = read_zip(downloads() / "Own-Name.zip");
    EXPECT_NE(find_entry(files, "pack.toml"), nullptr);
    EXPECT_EQ(find_entry(files, "unsup.toml"), nullptr);
    EXPECT_EQ(find_entry(files, "unsup.sig"), nullptr);
    // Reading the key creates it, so an unsigned export has to leave the key alone altogether.
    EXPECT_FALSE(fs::exists(instance_dir(id) / "unsup_signing.json"));
}

TEST_F(ExportCommands, RunExportConfig) {
    // An unknown configuration is reported before the instance is looked at.
    EXPECT_EQ(
        error_of("run_export_config", {{"instanceId", "no-such-instance"}, {"configId", "nope"}}),
        "modpack error: export config 'nope' not found");

    const std::string id = make_instance("Signed");
    fs::create_directories(downloads());
    test_kit::write_file(game_dir(id) / "config" / "a.txt", "a");
    // The same message for an instance that exists, so the unknown configuration decides in both
    // cases.
    EXPECT_EQ(error_of("run_export_config", {{"instanceId", id}, {"configId", "nope"}}),
              "modpack error: export config 'nope' not found");

    // The configuration's own name, Release, and its pack_name, Pack, differ so that the file name
    // below shows which one is used.
    const Json config = {
        {"id", "release"},     {"name", "Release"},  {"format", "packwiz"},
        {"pack_name", "Pack"}, {"version", "1.2.3"}, {"selection", {{"files", {"config"}}}},
        {"unsup", true},       {"sign", true},       {"sign_format", ""}};
    dispatch().ok("save_export_config", {{"instanceId", id}, {"config", config}});
    // Running needs just the two ids; format, selection and signing switches come from the saved
    // record.
    EXPECT_EQ(dispatch().ok("run_export_config", {{"instanceId", id}, {"configId", "release"}}),
              (downloads() / "Pack.zip").string());

    // An empty sign_format signs in the signify form, with the instance's one key.
    const auto files = read_zip(downloads() / "Pack.zip");
    const ZipFile* sig = find_entry(files, "unsup.sig");
    const ZipFile* pack = find_entry(files, "pack.toml");
    // Both entries must be present before their bytes are used below.
    ASSERT_NE(sig, nullptr);
    ASSERT_NE(pack, nullptr);
    // The version comes from the configuration and has to reach pack.toml.
    EXPECT_NE(pack->bytes.find("1.2.3"), std::string::npos) << pack->bytes;
    // The public key is fetched in both text forms, because the form also decides which kind of
    // signature it can verify.
    auto signify = packwiz::parse_public_key(
        dispatch()
            .ok("unsup_public_key", {{"instanceId", id}, {"format", "signify"}})
            .get<std::string>());
    auto plain = packwiz::parse_public_key(
        dispatch()
            .ok("unsup_public_key", {{"instanceId", id}, {"format", "ed25519"}})
            .get<std::string>());
    // Both results are dereferenced next, so the test stops here if either text does not parse.
    ASSERT_TRUE(signify && plain);
    // The signature covers the exact bytes of pack.toml as they stand in the archive.
    EXPECT_TRUE(packwiz::verify_unsup_signature(*signify, pack->bytes, sig->bytes));
    // The plain form rejects the same signature although the key behind it is the same. This is
    // what proves that the empty sign_format chose signify.
    EXPECT_FALSE(packwiz::verify_unsup_signature(*plain, pack->bytes, sig->bytes));
}

// Both forms of one key, the key made once (also by two first calls at once) and renewed.
TEST_F(ExportCommands, SigningKeyCommands) {
    const std::string id = make_instance("Keys");
    // Asking for a key also creates it when the instance has none, so the first use of this helper
    // writes the key file.
    auto key = [&](const std::string& instance, const std::string& format) {
        return dispatch()
            .ok("unsup_public_key", {{"instanceId", instance}, {"format", format}})
            .get<std::string>();
    };

    const std::string plain = key(id, "ed25519");
    const fs::path key_file = instance_dir(id) / "unsup_signing.json";
    ASSERT_TRUE(fs::exists(key_file));
    // 43 base64 characters and one padding sign make 44, which decode to the 32 bytes of an
    // Ed25519 public key.
    EXPECT_TRUE(std::regex_match(plain, std::regex("ed25519 [A-Za-z0-9+/]{43}="))) << plain;
    const std::string signify = key(id, "signify");
    // 56 characters without padding decode to 42 bytes, ten more than the bare key, since the
    // signify form puts an algorithm mark and a key number in front.
    EXPECT_TRUE(std::regex_match(signify, std::regex("signify [A-Za-z0-9+/]{56}"))) << signify;
    // Case and surrounding white space do not matter for ed25519.
    for (const std::string format : {"ED25519", "  ed25519\t"})
        EXPECT_EQ(key(id, format), plain) << format;
    // The other texts tried here, the empty one included, give the signify form rather than an
    // error.
    for (const std::string format : {"", "minisign", "Signify"})
        EXPECT_EQ(key(id, format), signify) << format;

    // The same public key behind both texts.
    auto parsed_plain = packwiz::parse_public_key(plain);
    auto parsed_signify = packwiz::parse_public_key(signify);
    ASSERT_TRUE(parsed_plain && parsed_signify);
    // The alternative is checked first, because std::get throws when the variant holds another
    // type.
    ASSERT_TRUE(std::holds_alternative<packwiz::UnsupEd25519Key>(*parsed_plain));
    ASSERT_TRUE(std::holds_alternative<packwiz::UnsupSignifyKey>(*parsed_signify));
    EXPECT_EQ(std::get<packwiz::UnsupEd25519Key>(*parsed_plain).key,
              std::get<packwiz::UnsupSignifyKey>(*parsed_signify).key);

    // The seed is stored protected, readable by the owner only.
    const Json stored = Json::parse(test_kit::contents(key_file), nullptr, false);
    // Checked in steps, since reading the seed as a string would throw if it were missing or of
    // another type.
    ASSERT_TRUE(stored.contains("seed")) << stored.dump();
    ASSERT_TRUE(stored["seed"].is_string()) << stored.dump();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the prefix.
    EXPECT_EQ(stored["seed"].get<std::string>().rfind("vexora-protected:v1:", 0), 0u)
        << stored.dump();
    // The word struct is needed because the function stat has the same name.
    struct stat st {};
    ASSERT_EQ(::stat(key_file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string renewed =
        dispatch()
            .ok("regenerate_unsup_key", {{"instanceId", id}, {"format", "ed25519"}})
            .get<std::string>();
    // Renewal has to make a new key, not repeat the stored one.
    EXPECT_NE(renewed, plain);
    EXPECT_TRUE(std::regex_match(renewed, std::regex("ed25519 [A-Za-z0-9+/]{43}="))) << renewed;
    // Later reads must give the renewed key in both forms; a signify text unchanged from before
    // would mean the old key was still in use.
    EXPECT_EQ(key(id, "ed25519"), renewed);
    EXPECT_NE(key(id, "signify"), signify);

    // First calls at once, for instances without a key (the id needs no instance record):
    // each instance answers one key.
    std::vector<std::string> fresh = {"fresh-a", "fresh-b", "fresh-c", "fresh-d"};
    std::vector<std::future<std::string>> answers;
    // Two calls per instance, started on threads of their own by the async policy. The instance
    // name is captured by copy, because the loop variable is gone before the call may run.
    for (const auto& f : fresh)
        for (int i = 0; i < 2; ++i)
            answers.push_back(std::async(std::launch::async, [&, f] { return key(f, "signify"); }));
    // Answers were added in pairs, so instance i owns places 2i and 2i + 1: fresh-b, at index 1,
    // has 2 and 3. Each future can be read once, hence the local copy.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const std::string first = answers[2 * i].get();
        EXPECT_EQ(answers[2 * i + 1].get(), first) << fresh[i];
        // A third call, made after both have finished, shows that the key they answered is also
        // the one that was kept.
        EXPECT_EQ(key(fresh[i], "signify"), first) << fresh[i];
    }

    // A key that cannot be stored fails the renewal, naming the path.
    test_kit::write_file(instance_dir("blocked"), "a file, not a folder");
    // The instance folder's path is taken by a plain file, so the key file cannot be created under
    // it. Just the start of the message is compared, as the path follows it.
    EXPECT_EQ(error_of("regenerate_unsup_key", {{"instanceId", "blocked"}, {"format", ""}})
                  .rfind("i/o error on ", 0),
              0u);
}

// Walks one instance through its saved configurations, each step building on the list the one
// before left: first saves, updates, id collisions and deletes. Moving a step changes the expected
// ids and counts of those after it.
TEST_F(ExportCommands, SavedConfigurations) {
    const std::string id = make_instance("Configs");
    auto list = [&] { return dispatch().ok("list_export_configs", {{"instanceId", id}}); };
    auto save = [&](Json config) {
        return dispatch().ok("save_export_config",
                             {{"instanceId", id}, {"config", std::move(config)}});
    };
    // A record without an id shows as a question mark, so it cannot pass unnoticed as an empty id.
    auto ids = [](const Json& configs) {
        std::vector<std::string> out;
        for (const auto& c : configs) out.push_back(c.value("id", "?"));
        return out;
    };
    // Leaves out author, created_at and the signing members, so the saves also show which defaults
    // are filled in.
    auto config = [](const std::string& config_id, const std::string& name) {
        return Json{{"id", config_id},     {"name", name},   {"format", "modrinth"},
                    {"pack_name", "Pack"}, {"version", "1"}, {"selection", Json::object()}};
    };

    // No file yet, which reads as an empty list.
    EXPECT_EQ(list(), Json::array());
    // Valid JSON of the wrong shape also reads as empty rather than failing the command.
    test_kit::write_file(instance_dir(id) / "export_configs.json", R"({"not":"a list"})");
    EXPECT_EQ(list(), Json::array());
    // Removed so that the next save starts without a file.
    fs::remove(instance_dir(id) / "export_configs.json");

    // The answer is the stored record whole, every member written, in the record's order.
    const std::time_t before = std::time(nullptr);
    Json fresh = save(config("", "First"));
    // The times taken around the save bound created_at from both sides. All three are whole
    // seconds, so equal values are allowed.
    const std::time_t after = std::time(nullptr);
    const std::string first_id = fresh.value("id", "");
    EXPECT_TRUE(std::regex_match(first_id, std::regex("export-\\d+"))) << first_id;
    const auto created = fresh.value("created_at", std::uint64_t{0});
    EXPECT_GE(created, static_cast<std::uint64_t>(before));
    EXPECT_LE(created, static_cast<std::uint64_t>(after));
    // The id and time are taken from the answer, since they were checked above; everything else is
    // fixed.
    Json expected = {{"id", first_id},
                     {"name", "First"},
                     {"format", "modrinth"},
                     {"pack_name", "Pack"},
                     {"author", ""},
                     {"version", "1"},
                     {"selection",
                      {{"mods", Json::array()},
                       {"files", Json::array()},
                       {"known_mods", Json::array()},
                       {"optional", Json::object()},
                       {"flavor_groups", Json::array()},
                       {"flavor_assignments", Json::object()}}},
                     {"created_at", created},
                     {"unsup", false},
                     {"sign", false},
                     {"sign_format", ""}};
    // Compared as text, because equality of objects alone would not necessarily show a changed
    // member order.
    EXPECT_EQ(fresh.dump(), expected.dump());

    // White space only is blank too; a spaced id is kept as sent and matched exactly.
    Json blank = save(config(" \t", "Blank"));
    // The extra number is optional: this save may fall in the same second as the first, whose id
    // is then taken.
    EXPECT_TRUE(std::regex_match(blank.value("id", ""), std::regex("export-\\d+(-\\d+)?")))
        << blank.dump();
    EXPECT_NE(blank.value("id", ""), first_id);
    save(config(" x ", "Spaced"));
    Json kept = config("x", "Kept");
    // A time other than 0 is stored as sent, even for a new record.
    kept["created_at"] = 42;
    EXPECT_EQ(save(kept).value("created_at", 0), 42);
    EXPECT_EQ(ids(list()), (std::vector<std::string>{first_id, blank.value("id", ""), " x ", "x"}));

    // An update with created_at 0 keeps the stored time and the place in the list.
    Json renamed = save(config(first_id, "Renamed"));
    // The helper sends no created_at, which is treated like 0.
    EXPECT_EQ(renamed.value("created_at", std::uint64_t{0}), created);
    Json listed = list();
    EXPECT_EQ(ids(listed), (std::vector<std::string>{first_id, blank.value("id", ""), " x ", "x"}));
    EXPECT_EQ(listed[0].value("name", ""), "Renamed");
    // Saving x must not have overwritten the entry whose id has spaces around it.
    EXPECT_EQ(listed[2].value("name", ""), "Spaced");
    // Five saves leave four records, because the last one was an update.
    EXPECT_EQ(stored_configs(id).size(), 4u);

    // Two new configurations in one second stay apart: every id of the coming seconds is taken.
    Json taken = Json::array();
    const std::time_t now = std::time(nullptr);
    // Covers the second before now up to 30 seconds ahead, 32 ids in all, so saves made within
    // that time find their plain id in use.
    for (std::time_t t = now - 1; t <= now + 30; ++t) {
        Json c = config("export-" + std::to_string(t), "Taken");
        c["author"] = "";
        c["created_at"] = 0;  // takes the current time when updated
        taken.push_back(c);
    }
    test_kit::write_file(instance_dir(id) / "export_configs.json", taken.dump(2));
    // Both saves send an empty id and so have to work around the taken ones.
    Json a = save(config("", "A"));
    Json b = save(config("", "B"));
    // Here the second number is required: the plain form with the seconds alone is already in the
    // file.
    EXPECT_TRUE(std::regex_match(a.value("id", ""), std::regex("export-\\d+-\\d+"))) << a.dump();
    EXPECT_NE(a.value("id", ""), b.value("id", ""));
    // 32 taken records and the two new ones make 34; none was overwritten.
    EXPECT_EQ(list().size(), taken.size() + 2);
    // The stored time is 0 as well, so there is nothing to keep and the current time is used.
    Json updated = save(config("export-" + std::to_string(now), "Taken"));
    EXPECT_GE(updated.value("created_at", std::uint64_t{0}), static_cast<std::uint64_t>(now));

    // Deleting removes every entry of the id; an unknown id leaves the list as it was.
    Json twice = Json::array({config("d", "one"), config("e", "keep"), config("d", "two")});
    // Written straight to the file, because a save would update the first d instead of adding a
    // second.
    test_kit::write_file(instance_dir(id) / "export_configs.json", twice.dump(2));
    EXPECT_TRUE(
        dispatch().ok("delete_export_config", {{"instanceId", id}, {"configId", "d"}}).is_null());
    // Both entries named d are gone, not just the first, and e between them stays.
    EXPECT_EQ(ids(list()), std::vector<std::string>{"e"});
    EXPECT_TRUE(
        dispatch().ok("delete_export_config", {{"instanceId", id}, {"configId", "zzz"}}).is_null());
    EXPECT_EQ(ids(list()), std::vector<std::string>{"e"});

    // Without a file, a delete leaves an empty list behind.
    const std::string other = make_instance("No Configs");
    EXPECT_TRUE(dispatch()
                    .ok("delete_export_config", {{"instanceId", other}, {"configId", "x"}})
                    .is_null());
    // Read from the file, since the list command would answer the same empty list if no file had
    // been written.
    EXPECT_EQ(stored_configs(other), Json::array());
}

// One Modrinth mod named in the content index and one loose jar, through the tree and two
// exports into Downloads.
TEST_F(ExportCommands, ModrinthModAndLooseJarWalkthrough) {
    const std::string id = make_instance("Walk");
    fs::create_directories(downloads());
    // The jar and its index entry belong together: the entry is what turns this file into a
    // Modrinth mod, while the jar added next has none and stays loose.
    add_modrinth_mod(id, "sodium.jar", "sodium bytes", "AANobbMI", "ver1");
    test_kit::write_file(game_dir(id) / "mods" / "loose.jar", "loose bytes");
    const Json hashes = serve_version("ver1", "sodium.jar");

    Json tree = dispatch().ok("export_tree", {{"instanceId", id}});
    // Two members exactly, with mods ahead of files. Checking the first key relies on Json keeping
    // insertion order, as sorted keys would put files first.
    ASSERT_TRUE(tree.is_object() && tree.size() == 2 && tree.begin().key() == "mods")
        << tree.dump();
    ASSERT_EQ(tree["mods"].size(), 1u) << tree.dump();
    // The side is copied from the answer itself, so its value is left open while its presence and
    // place among the members are still compared.
    EXPECT_EQ(tree["mods"][0].dump(), Json({{"path", "mods/sodium.jar"},
                                            {"name", "AANobbMI"},
                                            {"filename", "sodium.jar"},
                                            {"category", "mods"},
                                            {"side", tree["mods"][0].value("side", "")},
                                            {"source", "modrinth"},
                                            {"project_id", "AANobbMI"},
                                            {"version_id", "ver1"},
                                            {"enabled", true}})
                                          .dump());
    // Points into tree, so the tree must not be changed while the pointer is in use.
    const Json* mods_node = nullptr;
    for (const auto& node : tree["files"])
        if (node.value("rel_path", "") == "mods") mods_node = &node;
    ASSERT_NE(mods_node, nullptr) << tree.dump();
    std::vector<std::string> loose;
    for (const auto& child : (*mods_node)["children"]) loose.push_back(child.value("rel_path", ""));
    // sodium.jar lies in the same folder but is already listed as a mod, so it must not appear a
    // second time as a file.
    EXPECT_EQ(loose, std::vector<std::string>{"mods/loose.jar"}) << tree.dump();

    // The two jars are chosen by different lists: the platform mod under mods, the loose one under
    // files. The empty mc_version and loader are accepted, as a header needs the members but not
    // their values.
    const Json args = {
        {"instanceId", id},
        {"format", "mrpack"},
        {"selection", {{"mods", {"mods/sodium.jar"}}, {"files", {"mods/loose.jar"}}}},
        {"meta", {{"name", "My Pack"}, {"version", "1.0.0"}, {"mc_version", ""}, {"loader", ""}}}};
    // The file is named after the header's "My Pack", not after the instance Walk.
    EXPECT_EQ(dispatch().ok("export_modpack_selected", args),
              (downloads() / "My-Pack.mrpack").string());
    const auto files = read_zip(downloads() / "My-Pack.mrpack");
    const ZipFile* index_file = find_entry(files, "modrinth.index.json");
    ASSERT_NE(index_file, nullptr);
    const Json index = Json::parse(index_file->bytes, nullptr, false);
    ASSERT_EQ(index["files"].size(), 1u) << index.dump();
    EXPECT_EQ(index["files"][0]["path"], "mods/sodium.jar");
    // The hashes of the lookup, which do not fit the local bytes, so they were passed through.
    EXPECT_EQ(index["files"][0]["hashes"], hashes);
    EXPECT_EQ(index["files"][0]["downloads"], Json::array({base() + "/files/sodium.jar"}));
    // The local jar has 12 bytes, and that number is expected rather than the 999999 of the
    // lookup.
    EXPECT_EQ(index["files"][0]["fileSize"], std::string("sodium bytes").size());
    const ZipFile* carried = find_entry(files, "overrides/mods/loose.jar");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->bytes, "loose bytes");
    // A mod listed for download must not also be carried in the pack.
    EXPECT_EQ(find_entry(files, "overrides/mods/sodium.jar"), nullptr);

    // The same arguments again give a second file beside the first, which is left in place.
    EXPECT_EQ(dispatch().ok("export_modpack_selected", args),
              (downloads() / "My-Pack (1).mrpack").string());
    // An unknown format is an error and does not fall back to one of the known ones.
    EXPECT_EQ(error_of("export_modpack", {{"instanceId", id}, {"format", "zip"}}),
              "modpack error: unknown export format 'zip'");
    EXPECT_EQ(
        error_of("export_modpack", {{"instanceId", "no-such-instance"}, {"format", "mrpack"}}),
        "instance 'no-such-instance' was not found");

    const std::string key = dispatch()
                                .ok("unsup_public_key", {{"instanceId", id}, {"format", "ed25519"}})
                                .get<std::string>();
    EXPECT_TRUE(std::regex_match(key, std::regex("ed25519 [A-Za-z0-9+/]{43}="))) << key;
    const Json stored =
        Json::parse(test_kit::contents(instance_dir(id) / "unsup_signing.json"), nullptr, false);
    EXPECT_TRUE(stored.value("seed", Json()).is_string()) << stored.dump();
    // Only the two successful exports left files. The name with (1) sorts first because a space
    // comes before a full stop.
    EXPECT_EQ(names_in(downloads()),
              (std::vector<std::string>{"My-Pack (1).mrpack", "My-Pack.mrpack"}));
}

// The default selection of export_modpack: enabled platform mods and the folders ticked by
// default, so the loose jar travels with the pack.
TEST_F(ExportCommands, ExportModpackTakesTheDefaultSelection) {
    const std::string id = make_instance("Default Pack");
    fs::create_directories(downloads());
    add_modrinth_mod(id, "on.jar", "on", "on-project", "on-v");
    add_modrinth_mod(id, "off.jar", "off", "off-project", "off-v");
    // Only the file is renamed; the index still says mods/off.jar. Whether a mod is enabled must
    // therefore be found from the disk.
    fs::rename(game_dir(id) / "mods" / "off.jar", game_dir(id) / "mods" / "off.jar.disabled");
    test_kit::write_file(game_dir(id) / "mods" / "loose.jar", "loose");
    // Both lookups are answered, so if off.jar is absent from the pack it was not selected, rather
    // than not found.
    serve_version("on-v", "on.jar");
    serve_version("off-v", "off.jar");

    // Spaces and capitals around the format are accepted here.
    EXPECT_EQ(dispatch().ok("export_modpack", {{"instanceId", id}, {"format", " MRPACK "}}),
              (downloads() / "Default-Pack.mrpack").string());
    const auto files = read_zip(downloads() / "Default-Pack.mrpack");
    const ZipFile* index_file = find_entry(files, "modrinth.index.json");
    ASSERT_NE(index_file, nullptr);
    const Json index = Json::parse(index_file->bytes, nullptr, false);
    ASSERT_EQ(index["files"].size(), 1u) << index.dump();
    EXPECT_EQ(index["files"][0]["path"], "mods/on.jar");
    // Without a header the pack takes the instance's name, space included; the hyphen belongs to
    // the filename alone.
    EXPECT_EQ(index["name"], "Default Pack");
    EXPECT_NE(find_entry(files, "overrides/mods/loose.jar"), nullptr);
    // A disabled mod is left out in both ways, neither listed for download nor carried as a file.
    EXPECT_EQ(find_entry(files, "overrides/mods/off.jar.disabled"), nullptr);
}

// A quit (SIGTERM, as a session's end quits the window) while an export writes a large pack:
// the export stops between its chunks and answers its cancel, the half-written file goes, and
// the harness ends.
TEST_F(ExportCommands, AQuitStopsARunningExportAndLeavesNoFile) {
    const std::string id = make_instance("Big Pack");
    fs::create_directories(downloads());
    // 96 MiB that deflate cannot shrink: seconds of work, so that the quit comes mid-way.
    for (int i = 0; i < 12; ++i)
        test_kit::write_file(game_dir(id) / "bulk" / fmt::format("part-{}.bin", i),
                             test_kit::incompressible(8u << 20));
    // Fetched once before the second thread starts, so the export and the quit go to the same
    // process.
    Dispatch& d = dispatch();
    // The call returns only when the export ends, so it runs on its own thread while this one
    // watches the folder.
    auto answer = std::async(std::launch::async, [&] {
        return d.call("export_modpack_selected",
                      {{"instanceId", id}, {"format", "cf"}, {"selection", {{"files", {"bulk"}}}}});
    });
    // The pack being written, under its temporary name.
    auto written = [&]() -> std::uintmax_t {
        // Adds up everything in Downloads, so the test need not know the temporary name.
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(downloads())) {
            std::error_code ec;
            // A file may vanish between being listed and being measured; the error code lets it be
            // skipped instead of throwing.
            const auto size = fs::file_size(e.path(), ec);
            if (!ec) bytes += size;
        }
        return bytes;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for 1 MiB on disk, a small part of the 96, so the quit comes after writing has begun
    // but long before it ends. The 60 second limit keeps a stuck export from hanging the loop.
    while (written() < (1u << 20) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stops the test if the loop ended by its time limit, because the quit would then prove
    // nothing about a running export.
    ASSERT_GE(written(), 1u << 20) << d.transcript();

    d.quit();
    // Read after the quit on purpose: waiting for the answer first would let the export finish.
    // The reply still has to arrive while the process is ending.
    const Json reply = answer.get();
    EXPECT_EQ(reply.value("err", ""), "the operation was cancelled") << reply.dump();
    // Neither the temporary file nor a finished pack may remain.
    EXPECT_EQ(names_in(downloads()), std::vector<std::string>{});
    EXPECT_EQ(d.transcript().find("still running at the end"), std::string::npos) << d.transcript();
}

TEST_F(ExportCommands, WriteExportFile) {
    fs::create_directories(downloads());
    // Takes the name the first write would use, so that write has to step aside.
    test_kit::write_file(downloads() / "Pack-List.md", "the user's own");
    auto write = [&](const std::string& name, const std::string& ext, const std::string& contents) {
        return dispatch().ok("write_export_file",
                             {{"name", name}, {"ext", ext}, {"contents", contents}});
    };
    // The space becomes a hyphen, and the taken Pack-List.md leads to the suffix (1) ahead of the
    // extension.
    EXPECT_EQ(write("Pack List", "md", "# mods\r\n"), (downloads() / "Pack-List (1).md").string());
    // The line ending must survive byte for byte.
    EXPECT_EQ(test_kit::contents(downloads() / "Pack-List (1).md"), "# mods\r\n");
    EXPECT_EQ(test_kit::contents(downloads() / "Pack-List.md"), "the user's own");
    // Nothing usable is left of this name, so modpack takes its place. Empty contents still make a
    // file.
    EXPECT_EQ(write(" !? ", "txt", ""), (downloads() / "modpack.txt").string());
    EXPECT_EQ(test_kit::contents(downloads() / "modpack.txt"), "");
    // The accented letter stays, while the space, slash and backslash each become a hyphen. A full
    // stop is put before the extension as sent, so .md gives two.
    EXPECT_EQ(write("Café a/b\\c", ".md", "x"), (downloads() / "Café-a-b-c..md").string());

    // An extension that is not one plain name part is refused before anything is written.
    const auto before = names_in(downloads());
    // The last extension holds a zero byte; its length of 3 is given because the literal would
    // otherwise end at that byte.
    for (const std::string& ext :
         std::vector<std::string>{"../x", "a/b", "a\\b", "..", ".", std::string("m\0d", 3)}) {
        EXPECT_EQ(error_of("write_export_file", {{"name", "n"}, {"ext", ext}, {"contents", "x"}}),
                  "modpack error: invalid file extension: " + ext)
            << ext;
    }
    // Compared with the list taken before the loop, as the folder already holds the files written
    // above.
    EXPECT_EQ(names_in(downloads()), before);
    // An extension with ../ must not have placed a file beside the Downloads folder.
    EXPECT_FALSE(fs::exists(downloads().parent_path() / "x"));
}

}  // namespace
}  // namespace e2e
