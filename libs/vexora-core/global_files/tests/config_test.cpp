/*
 * Checks how the global-files configuration gets from text on disk to a normalised value and back.
 * Pure functions come first: the name-to-id rule, path normalisation, exact profile lookup and the
 * merging of sync results. The fixture tests then use real files in a temporary data folder, first
 * loading and saving, then the gate that looks at the launcher setting before it touches the
 * configuration. Most results are flattened to one string, so a table row can expect either
 * compact JSON or an exact error message. Several tests also compare the file itself, because
 * loading must leave it as it was.
 */
#include <gtest/gtest.h>

#include <optional>

#include "json/codec.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/global_files/sync_result.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// The normalised form of an empty configuration. A missing file, `{}` and an empty `profiles` list
// all have to load as this one text.
constexpr const char* kDefaultOnly =
    R"({"profiles":[{"id":"default","name":"Default","paths":[]}]})";

// Flattens a result to one string, the error message on failure and compact JSON on success, so
// both kinds of outcome fit the same column of a table.
template <class T>
std::string answer(const CoreResult<T>& r) {
    if (!r) return r.error().message();
    // The choice has to be made at compile time: for a void result there is no value to
    // dereference, so the JSON branch would not compile.
    if constexpr (std::is_void_v<T>)
        return "ok";
    else
        return json::to_text(*r, json::Layout::Compact);
}

// Joins paths with `|`, a mark that none of the rows use in a path. An empty list gives an empty
// string, which is what the row of bare slashes expects.
std::string joined(const CoreResult<std::vector<std::string>>& r) {
    if (!r) return r.error().message();
    std::string out;
    for (const auto& p : *r) out += (out.empty() ? "" : "|") + p;
    return out;
}

TEST(ProfileId, FollowsTheNameRule) {
    // A run of characters outside ASCII letters and digits becomes one hyphen, and none is left at
    // either end: in "Mods & Configs!" the three characters " & " give one hyphen and the "!"
    // gives nothing. A name with nothing left falls back to "profile".
    struct Row {
        const char* name;
        const char* id;
    } rows[] = {
        {"  My Profile ", "my-profile"},
        {"Mods & Configs!", "mods-configs"},
        {"Café", "caf"},
        {"---", "profile"},
        {"", "profile"},
        {"\u00a0\u2003Shared\u3000", "shared"},  // Unicode white space trimmed
        {"a\u00e9\u00e9b", "a-b"},               // non-ASCII letters are separators too
        {"ABC_def.9", "abc-def-9"},
        {"default", "default"},
    };
    for (const auto& row : rows) EXPECT_EQ(profile_id_from_name(row.name), row.id) << row.name;
}

TEST(GlobalPaths, NormalisesAndRefuses) {
    // Backslashes become slashes, outer slashes go, empty entries are dropped, and the rest is
    // sorted without entries that lie under another one. Inner `.` parts and doubled slashes stay
    // as written. The message quotes the cleaned path, so `/..\x` is reported as `../x`. In the
    // last row `bad/..` is named although `../worse` sorts before it, so refusal follows the order
    // of the input.
    struct Row {
        std::vector<std::string> paths;
        const char* result;
    } rows[] = {
        {{"options.txt", "\\config\\", "mods", "mods/a.jar", "config", ""},
         "config|mods|options.txt"},
        {{"config", "config/a", "config/a/b", "configs"}, "config|configs"},
        {{"mods/extra.jar", "mods-old", "mods"}, "mods|mods-old"},
        {{"a-b", "a", "a/c"}, "a|a-b"},  // "a/c" sorts after "a-b" yet is covered by "a"
        {{"//config//"}, "config"},
        {{"a/./b", "x//y"}, "a/./b|x//y"},
        {{"/", "\\\\", ""}, ""},
        {{"../x"}, "modpack error: invalid global file path: ../x"},
        {{"./x"}, "modpack error: invalid global file path: ./x"},
        {{"C:/x"}, "modpack error: invalid global file path: C:/x"},
        {{"C:x"}, "modpack error: invalid global file path: C:x"},
        {{"/..\\x"}, "modpack error: invalid global file path: ../x"},
        {{"a/b/../c"}, "modpack error: invalid global file path: a/b/../c"},
        {{"ok", "bad/..", "../worse"}, "modpack error: invalid global file path: bad/.."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(joined(normalize_global_paths(row.paths)), row.result) << row.result;
}

TEST(FindProfile, MatchesExactly) {
    // Two profiles share an id on purpose: the lookup must give the index of the first, 1, and not
    // 2. The comparison is case-sensitive, so "Shared" finds nothing.
    GlobalFilesConfig config{
        {{"default", "Default", {}}, {"shared", "S", {}}, {"shared", "T", {}}}};
    EXPECT_EQ(find_profile(config, "shared"), 1u);
    EXPECT_EQ(find_profile(config, "default"), 0u);
    EXPECT_EQ(find_profile(config, "Shared"), std::nullopt);
}

TEST(SyncResult, MergeAddsCountsAndAppendsBackups) {
    // The counts add field by field, 1+3 and 2+4, and the new backups go after the old ones, so
    // their order still tells which sync came first.
    GlobalFilesSyncResult into{1, 2, {"a"}};
    merge_sync_result(into, {3, 4, {"b", "c"}});
    EXPECT_EQ(into, (GlobalFilesSyncResult{4, 6, {"a", "b", "c"}}));
}

class GlobalFilesConfigFile : public testing::TempHome {
protected:
    fs::path file() const { return global_files_config_path(data_); }
    // Replaces the whole settings file with this single flag.
    void write_settings(bool enabled) {
        test_kit::write_file(data_ / "settings.json", std::string(R"({"global_files_enabled":)") +
                                                          (enabled ? "true" : "false") + "}");
    }
};

TEST_F(GlobalFilesConfigFile, LoadsTheFileTexts) {
    struct Row {
        // No file and an empty file are different cases: the first loads the defaults, the second
        // is a parse error.
        std::optional<std::string> text;  // none: no file
        std::string result;
    };
    const std::string ser = "failed to (de)serialize global files config: ";
    // A default profile is put in front when none is given, but one already in the list keeps its
    // place, as the row with "x" before "DEFAULT" shows. Ids are normalised before duplicates are
    // dropped: "A b" and "a-B" both become "a-b", and the first wins with its own paths. A blank
    // name takes the id. Arrays are accepted in place of objects, with fields by position. Columns
    // count characters read: the missing `name` is noticed at the closing brace, 13 + 10 = 23.
    Row rows[] = {
        {std::nullopt, kDefaultOnly},
        {"", ser + "EOF while parsing a value at line 1 column 0"},
        {" \n\t ", ser + "EOF while parsing a value at line 2 column 2"},
        {"{}", kDefaultOnly},
        {R"({"profiles":[]})", kDefaultOnly},
        {" {\"profiles\":[]} \n", kDefaultOnly},
        {R"({"profiles":[{"id":"Shared Stuff","name":"  ","paths":["config\\"]}]})",
         R"({"profiles":[{"id":"default","name":"Default","paths":[]},)"
         R"({"id":"shared-stuff","name":"shared-stuff","paths":["config"]}]})"},
        {R"({"profiles":[{"id":"A b","name":"first"},{"id":"a-B","name":"second","paths":["x"]}]})",
         R"({"profiles":[{"id":"default","name":"Default","paths":[]},{"id":"a-b","name":"first","paths":[]}]})"},
        {R"({"profiles":[{"id":"x","name":"X"},{"id":"DEFAULT","name":"Mine","paths":["options.txt"]},)"
         R"({"id":"default","name":"Second"}]})",
         R"({"profiles":[{"id":"x","name":"X","paths":[]},{"id":"default","name":"Mine","paths":["options.txt"]}]})"},
        {R"({"other":{"deep":[1,2]},"profiles":[{"id":"a","name":"A","extra":null}]})",
         R"({"profiles":[{"id":"default","name":"Default","paths":[]},{"id":"a","name":"A","paths":[]}]})"},
        {R"([[["p","P"],["q","Q",["b","a"]]]])",
         R"({"profiles":[{"id":"default","name":"Default","paths":[]},{"id":"p","name":"P","paths":[]},)"
         R"({"id":"q","name":"Q","paths":["a","b"]}]})"},
        {R"({"profiles":[{"id":"a"}]})", ser + "missing field `name` at line 1 column 23"},
        {R"({"profiles":[{"name":"A"}]})", ser + "missing field `id` at line 1 column 25"},
        {R"({"profiles":[{"id":"a","name":"A","name":"B"}]})",
         ser + "duplicate field `name` at line 1 column 40"},
        {R"({"profiles":[],"profiles":[]})",
         ser + "duplicate field `profiles` at line 1 column 25"},
        {R"({"profiles":null})",
         ser + "invalid type: null, expected a sequence at line 1 column 16"},
        {R"({"profiles":[{"id":"a","name":null}]})",
         ser + "invalid type: null, expected a string at line 1 column 34"},
        {R"({"profiles":[{"id":"a","name":"A","paths":["x",1]}]})",
         ser + "invalid type: integer `1`, expected a string at line 1 column 48"},
        {R"({"profiles":[]} x)", ser + "trailing characters at line 1 column 17"},
        {R"({"profiles":[{"id":"a","name":"A"},{"id":"b","name":"B","paths":["ok","../x"]}]})",
         "modpack error: invalid global file path: ../x"},
        {"{\"profiles\":[{\"id\":\"a\xff\",\"name\":\"A\"}]}",
         "i/o error on " + file().string() + ": stream did not contain valid UTF-8"},
    };
    for (const auto& row : rows) {
        // The rows share one data folder, so the file of the previous row has to go first, or the
        // row without a file would read it.
        fs::remove(file());
        if (row.text) test_kit::write_file(file(), *row.text);
        EXPECT_EQ(answer(load_global_files_config(data_)), row.result)
            << row.text.value_or("<no file>");
        // The file may exist only if this row wrote it, so a loader that saved its defaults would
        // fail on the first row.
        EXPECT_EQ(fs::exists(file()), row.text.has_value()) << "loading never writes";
    }
}

TEST_F(GlobalFilesConfigFile, UnreadableFileIsAnIoError) {
    // A folder exists but cannot be read as a file. This keeps "missing", which gives the
    // defaults, apart from "unreadable", which must be an error and must not pass as an empty
    // configuration.
    fs::create_directories(file());  // a folder where the file belongs
    auto r = load_global_files_config(data_);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Io);
    EXPECT_EQ(r.error().path(), file());
}

TEST_F(GlobalFilesConfigFile, SavesPrettyInPlace) {
    ASSERT_TRUE(save_global_files_config(data_, default_global_files_config().profiles));
    // The whole text is compared, so the indent of two spaces, the field order and the absence of
    // a final newline are all part of the expected format.
    EXPECT_EQ(test_kit::contents(file()),
              "{\n"
              "  \"profiles\": [\n"
              "    {\n"
              "      \"id\": \"default\",\n"
              "      \"name\": \"Default\",\n"
              "      \"paths\": []\n"
              "    }\n"
              "  ]\n"
              "}");

    // The user's link at the file's name stays a link; the write lands in its target.
    fs::path real = root_ / "elsewhere.json";
    test_kit::write_file(real, "old");
    // The name must be free, since creating a link fails when something is already there.
    fs::remove(file());
    fs::create_symlink(real, file());
    std::vector<GlobalFileProfile> profiles{{"default", "Default", {}},
                                            {"s", "S", {"config", "mods"}}};
    ASSERT_TRUE(save_global_files_config(data_, profiles));
    // `symlink_status` looks at the link and not at its target. A save that renamed a temporary
    // file over this name would turn it into a plain file and fail here.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
    auto back = load_global_files_config(data_);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->profiles, profiles);
}

TEST_F(GlobalFilesConfigFile, SaveFailsOnTheDataFolder) {
    // A plain file stands where a parent folder is needed, so the data folder cannot be made. The
    // error has to name that folder and not the configuration file inside it.
    test_kit::write_file(root_ / "plain", "x");
    auto r = save_global_files_config(root_ / "plain" / "data", {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().path(), root_ / "plain" / "data");
}

TEST_F(GlobalFilesConfigFile, GateNeedsTheSettingAndWritesAMissingFile) {
    // Off by default: the file is neither read nor written.
    test_kit::write_file(file(), "not json");
    // The file holds text that would fail to parse, so getting the "disabled" message shows that
    // the setting is checked before the file is read.
    EXPECT_EQ(answer(global_files_enabled_gate(data_)),
              "modpack error: Global Files is disabled in launcher settings");
    EXPECT_EQ(answer(require_global_files_enabled(data_)),
              "modpack error: Global Files is disabled in launcher settings");
    EXPECT_EQ(test_kit::contents(file()), "not json");
    fs::remove(file());

    write_settings(true);
    EXPECT_TRUE(require_global_files_enabled(data_));
    // With the setting on and no file, the gate returns the defaults and also writes them, unlike
    // plain loading.
    EXPECT_EQ(answer(global_files_enabled_gate(data_)), kDefaultOnly);
    auto written = test_kit::contents(file());
    EXPECT_EQ(written.front(), '{');
    EXPECT_EQ(written.back(), '}');

    // An existing file is loaded, not rewritten, even though loading normalised it.
    test_kit::write_file(file(), R"({"profiles":[{"id":"X Y","name":"N"}]})");
    EXPECT_EQ(
        answer(global_files_enabled_gate(data_)),
        R"({"profiles":[{"id":"default","name":"Default","paths":[]},{"id":"x-y","name":"N","paths":[]}]})");
    // The gate returned the id as "x-y", but the file must still say "X Y": normalising happens in
    // memory only.
    EXPECT_EQ(test_kit::contents(file()), R"({"profiles":[{"id":"X Y","name":"N"}]})");

    // A bad configuration fails the gate with the reader's message.
    test_kit::write_file(file(), R"({"profiles":[{"id":"a","name":"A","paths":["/../x"]}]})");
    EXPECT_EQ(answer(global_files_enabled_gate(data_)),
              "modpack error: invalid global file path: ../x");

    // The bad path is still in the file, so this also shows that the disabled setting wins over a
    // broken configuration.
    write_settings(false);
    EXPECT_EQ(answer(global_files_enabled_gate(data_)),
              "modpack error: Global Files is disabled in launcher settings");
}

TEST_F(GlobalFilesConfigFile, GatePassesTheSettingsErrorOn) {
    // An unreadable setting must not count as "off": the parse error comes through with its own
    // kind, and no default configuration is written on the way.
    test_kit::write_file(data_ / "settings.json", "{");
    auto r = global_files_enabled_gate(data_);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Serialization);
    EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
}  // namespace vexora
