/*
 * Pins the JSON form of the settings, the reading rules with their exact error texts, and what the
 * store keeps, replaces or refuses on disk. The Settings fixture works in a temporary home and
 * reads and writes settings.json directly, past the store, so that a test can plant broken or
 * sealed content. SettingsTokens builds on it with lookups in the raw file, which let the token
 * tests compare what is stored with what load_settings shows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "json/value.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/record_cases.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

using testing::Case;

class Settings : public testing::TempHome {
protected:
    // Returns the raw text; a file that cannot be opened gives an empty string.
    std::string file_text() {
        std::ifstream in(data_ / "settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write_file(std::string_view text) {
        // A test may plant a file before any store has run, so the folder is made here. The
        // temporary stream closes at the end of its statement, which puts the text on disk before
        // the caller reads it.
        std::filesystem::create_directories(data_);
        std::ofstream(data_ / "settings.json") << text;
    }
};

// Stops just after the opening quote of the only download folder, since that path depends on the
// temporary home; the test appends the path and the closing "]}.
constexpr const char* kDefaultsWithDownloads =
    R"({"default_max_memory_mb":4096,"default_min_memory_mb":512,"java_path":null,"java_policy":"auto","keep_open":true,)"
    R"("theme":"vizad-grey","accent_color":null,"pack_url":null,"dev_mode":false,"curseforge_api_key":null,)"
    R"("github_token":null,"forge_tokens":{},"selected_instance":null,"pre_launch_command":null,)"
    R"("post_exit_command":null,"launch_behavior":"keep","default_resolution":null,"start_minimized":false,)"
    R"("console_on_launch":false,"console_on_crash":true,"console_on_quit":false,"record_playtime":true,)"
    R"("show_playtime":true,"playtime_in_hours":false,"discord_rpc":true,"reduce_motion":false,"locale":"pt",)"
    R"("pseudo_localize":false,"high_contrast":false,"close_to_tray":false,"show_featured":true,)"
    R"("global_files_enabled":false,"instance_folders":[],"folders_above_instances":false,"advanced_mode":false,)"
    R"("auto_update":true,"last_version":null,"download_concurrency":16,"manual_download_folders":[")";

TEST_F(Settings, DefaultsHoldTheDownloadsFolder) {
    std::string want =
        std::string(kDefaultsWithDownloads) + (root_ / "home" / "Downloads").string() + "\"]}";
    EXPECT_EQ(serialize_LauncherSettings(default_launcher_settings()), want);
    // An object without keys and an array without elements both leave every field unseen, so each
    // must give the full defaults, including the folder that is looked up.
    EXPECT_EQ(testing::via_text<LauncherSettings>("{}"), want);
    EXPECT_EQ(testing::via_text<LauncherSettings>("[]"), want);
    EXPECT_EQ(testing::via_value<LauncherSettings>("[]"), want);
    // With HOME gone the Downloads folder cannot be resolved, and the list must be empty.
    unsetenv("HOME");
    EXPECT_TRUE(default_launcher_settings().manual_download_folders.empty());
}

TEST_F(Settings, ReadingRules) {
    // Returns either the error text or the "key":value piece cut from the compact output. The
    // search for the end starts key.size() + 3 characters on, past the two quotes and the colon,
    // and stops at the first comma or closing brace. A map is therefore cut short: forge_tokens
    // yields {"github":"b" without its brace.
    auto field = [](const std::string& text, std::string_view key) {
        auto r = deserialize_LauncherSettings(text);
        if (!r) return r.error().to_string();
        std::string compact = serialize_LauncherSettings(*r);
        auto at = compact.find(std::string("\"") + std::string(key) + "\":");
        return compact.substr(at, compact.find_first_of(",}", at + key.size() + 3) - at);
    };
    EXPECT_EQ(field(R"({"show_featured_servers":false})", "show_featured"),
              R"("show_featured":false)");
    // The alternative key is accepted on reading but must not appear in the output.
    EXPECT_EQ(serialize_LauncherSettings(
                  *deserialize_LauncherSettings(R"({"show_featured_servers":false})"))
                  .find("servers"),
              std::string::npos);
    EXPECT_EQ(field(R"({"download_concurrency":0})", "download_concurrency"),
              R"("download_concurrency":0)");
    // Key names are compared with their case; "Theme" is passed over as unknown and the default
    // stays.
    EXPECT_EQ(field(R"({"Theme":"x"})", "theme"), R"("theme":"vizad-grey")");
    // Inside the map a repeated key is allowed and the last one wins, unlike a repeated field of
    // the record, which is refused below.
    EXPECT_EQ(field(R"({"forge_tokens":{"github":"a","github":"b"}})", "forge_tokens"),
              R"("forge_tokens":{"github":"b")");
    // The first array position is default_max_memory_mb. The error points at column 4, the end of
    // ["x" in the text.
    EXPECT_EQ(field(R"(["x",7])", "default_max_memory_mb"),
              "invalid type: string \"x\", expected u32 at line 1 column 4");
    EXPECT_EQ(field(R"([1,2,"/usr/bin/java"])", "java_path"), R"("java_path":"/usr/bin/java")");

    // Each case pairs a text with its full message, position included. The numbers sit at the
    // edges of their types: 4294967296 is one more than a u32 holds, 70000 is above the u16 limit
    // of 65535, and 4096.0 is refused although it is whole. The last case has two faults: reading
    // the text stops at theme, which comes first there, while its extra message names the fault in
    // dev_mode and has no position.
    const Case cases[] = {
        {R"({"show_featured":true,"show_featured_servers":false})",
         "duplicate field `show_featured` at line 1 column 45"},
        {R"({"theme":null})", "invalid type: null, expected a string at line 1 column 13"},
        {R"({"locale":null})", "invalid type: null, expected a string at line 1 column 14"},
        {R"({"keep_open":"yes"})",
         "invalid type: string \"yes\", expected a boolean at line 1 column 18"},
        {R"({"default_max_memory_mb":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 35"},
        {R"({"default_max_memory_mb":4096.0})",
         "invalid type: floating point `4096.0`, expected u32 at line 1 column 31"},
        {R"({"download_concurrency":-1})",
         "invalid value: integer `-1`, expected usize at line 1 column 26"},
        {R"({"default_resolution":[70000,1080]})",
         "invalid value: integer `70000`, expected u16 at line 1 column 28"},
        {R"({"default_resolution":[1920]})",
         "invalid length 1, expected a tuple of size 2 at line 1 column 28"},
        {R"({"default_resolution":["a","b"]})",
         "invalid type: string \"a\", expected u16 at line 1 column 26"},
        {R"({"instance_folders":[{"id":"f"}]})", "missing field `name` at line 1 column 31"},
        {R"({"instance_folders":[["f"]]})",
         "invalid length 1, expected struct InstanceFolder with 4 elements at line 1 column 26"},
        {R"({"instance_folders":[5]})",
         "invalid type: integer `5`, expected struct InstanceFolder at line 1 column 22"},
        {R"({"manual_download_folders":null})",
         "invalid type: null, expected a sequence at line 1 column 31"},
        {R"({"forge_tokens":[]})", "invalid type: sequence, expected a map at line 1 column 16"},
        {"5", "invalid type: integer `5`, expected struct LauncherSettings at line 1 column 1"},
        {R"({"theme":null,"dev_mode":"x"})",
         "invalid type: null, expected a string at line 1 column 13",
         "invalid type: string \"x\", expected a boolean"},
    };
    testing::check_cases<LauncherSettings>(cases);
    // The repeat is refused as soon as the second key has been read, at column 20, before its
    // value is looked at.
    EXPECT_EQ(testing::via_text<LauncherSettings>(R"({"theme":"a","theme":"b"})"),
              "duplicate field `theme` at line 1 column 20");

    // Array and object forms may be mixed in one list. The two-element array fills id and name and
    // leaves the other two members at their defaults.
    auto folders = deserialize_LauncherSettings(
        R"({"instance_folders":[["f","Favourites"],{"id":"g","name":"G","collapsed":true}]})");
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->instance_folders,
              (std::vector<InstanceFolder>{{"f", "Favourites", std::nullopt, false},
                                           {"g", "G", std::nullopt, true}}));
    // Gives all 39 fields by position and one element more, so the count in the message is 40. An
    // error from a parsed value carries no line or column.
    auto long_array = json::parse_value(
        R"([4096,512,null,"auto",true,"t",null,null,false,null,null,{},null,null,null,"keep",)"
        R"(null,false,false,true,false,true,true,false,true,false,"pt",false,false,false,true,)"
        R"(false,[],false,false,true,null,16,[],"extra"])");
    ASSERT_TRUE(long_array);
    EXPECT_EQ(deserialize_LauncherSettings_from_value(*long_array).error().to_string(),
              "invalid length 40, expected fewer elements in array");
}

TEST_F(Settings, MissingEmptyAndUnreadableFiles) {
    auto missing = load_settings(data_);
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, default_launcher_settings());
    // Loading the defaults must not create the file.
    EXPECT_FALSE(std::filesystem::exists(data_ / "settings.json"));

    // A file that exists but is empty or blank is an error, not a missing file that would give the
    // defaults.
    for (const char* text : {"", "  \n"}) {
        write_file(text);
        auto r = load_settings(data_);
        ASSERT_FALSE(r);
        // rfind with position 0 tests for a prefix; the rest is left out because the position
        // differs between the two texts.
        EXPECT_EQ(r.error().message().rfind(
                      "failed to (de)serialize settings: EOF while parsing a value at line ", 0),
                  0u)
            << r.error().message();
    }
    // A byte order mark is well-formed UTF-8, so it passes the encoding check and is then refused
    // by the JSON reader at column 1.
    write_file("\xEF\xBB\xBF{}");
    EXPECT_EQ(load_settings(data_).error().message(),
              "failed to (de)serialize settings: expected value at line 1 column 1");
    // The x is the fourth character, hence column 4.
    write_file("{} x");
    EXPECT_EQ(load_settings(data_).error().message(),
              "failed to (de)serialize settings: trailing characters at line 1 column 4");
    // Bytes that are not UTF-8 fail the reading of the file, which the message names.
    write_file("{\"theme\": \"a\xFFz\"}");
    EXPECT_EQ(load_settings(data_).error().message(), "i/o error on " +
                                                          (data_ / "settings.json").string() +
                                                          ": stream did not contain valid UTF-8");
    // An array shorter than the table is allowed: its three values fill the first three fields and
    // theme keeps its default.
    write_file("[8192, 1024, \"/opt/java\"]");
    auto short_array = load_settings(data_);
    ASSERT_TRUE(short_array);
    EXPECT_EQ(short_array->default_max_memory_mb, 8192u);
    EXPECT_EQ(short_array->java_path, "/opt/java");
    EXPECT_EQ(short_array->theme, "vizad-grey");
}

TEST_F(Settings, TokensAreStoredProtectedAndReadBackClear) {
    LauncherSettings s = default_launcher_settings();
    s.curseforge_api_key = "cf-key";
    s.github_token = "ghp_secret";
    s.forge_tokens = {{"gitlab", "glpat-secret"}};
    // global_files_enabled equals its default here, so the store does not go through the hook.
    ASSERT_TRUE(store_settings(CoreContext{data_}, s));
    std::string text = file_text();
    // The whole file is searched, so a token written in clear under any key would be found.
    for (const char* secret : {"cf-key", "ghp_secret", "glpat-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // The space after the colon shows the pretty layout, and the closing brace below shows that no
    // newline follows the record.
    EXPECT_NE(text.find("\"theme\": \"vizad-grey\""), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    auto back = load_settings(data_);
    ASSERT_TRUE(back);
    // Compares every member, so the unprotected settings must survive the round trip too.
    EXPECT_EQ(*back, s);
    EXPECT_EQ(curseforge_api_key(data_), "cf-key");
    // The front end sees the clear values.
    EXPECT_NE(serialize_LauncherSettings(*back).find(R"("github_token":"ghp_secret")"),
              std::string::npos);
}

TEST_F(Settings, ClearTokensOfEarlierFilesAreProtectedAtTheNextStore) {
    // Neither value carries the protection mark, so both are read as clear text.
    write_file(R"({"github_token":"ghp_old","curseforge_api_key":"   "})");
    auto s = load_settings(data_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->github_token, "ghp_old");
    EXPECT_EQ(curseforge_api_key(data_), "");  // blank: the build's key, empty in test builds
    // Nothing is changed between loading and storing; writing the record is enough to protect the
    // token.
    ASSERT_TRUE(store_settings(CoreContext{data_}, *s));
    EXPECT_EQ(file_text().find("ghp_old"), std::string::npos);
    EXPECT_EQ(load_settings(data_)->github_token, "ghp_old");
}

// A value the current key cannot open (here: a marked text of nothing, the same under any key).
constexpr const char* kSealed = "vexora-protected:v1:AAAA";

class SettingsTokens : public Settings {
protected:
    // The key lies under the config folder, apart from the data folder, so a test can move it
    // without touching settings.json.
    std::filesystem::path key_file() const {
        return root_ / "config" / "VexoraLauncher" / "protection.key";
    }
    // The stored text of a field of the file, or of an entry of forge_tokens; "null" or "absent".
    std::string stored(std::string_view key, std::string_view entry = {}) {
        // Parses the file as plain JSON, without the record's codecs, so protected texts come back
        // undecoded. If the file does not parse, the error text is returned, and a comparison then
        // fails with the reason in view.
        auto file = json::parse_value(file_text());
        if (!file) return file.error().to_string();
        const json::Value* v = file->find(key);
        // An empty entry name means that the field itself is wanted.
        if (v && !entry.empty()) v = v->find(entry);
        if (!v) return "absent";
        return v->is_null() ? "null" : v->as_string();
    }
    // The stored texts of the four tokens used below.
    std::map<std::string, std::string> stored_tokens() {
        // "github" and "gitlab" are entries of forge_tokens; the separate field github_token has
        // its own key.
        return {{"curseforge_api_key", stored("curseforge_api_key")},
                {"github_token", stored("github_token")},
                {"github", stored("forge_tokens", "github")},
                {"gitlab", stored("forge_tokens", "gitlab")}};
    }
    // What the front end makes of get_settings and sends back with save_settings.
    LauncherSettings through_front_end(const LauncherSettings& s) {
        auto value = json::parse_value(serialize_LauncherSettings(s));
        EXPECT_TRUE(value);
        auto back = deserialize_LauncherSettings_from_value(*value);
        // The streamed error() is evaluated only when the expectation fails, that is, when there
        // is an error to read.
        EXPECT_TRUE(back) << back.error().to_string();
        return back.value_or(LauncherSettings{});
    }
};

TEST_F(SettingsTokens, TokensOutliveAKeyMovedAwayAndReadAgainWhenItReturns) {
    LauncherSettings s = default_launcher_settings();
    s.curseforge_api_key = "cf-key";
    s.github_token = "ghp_legacy";
    s.forge_tokens = {{"github", "ghp_forge"}, {"gitlab", "glpat-forge"}};
    ASSERT_TRUE(store_settings(CoreContext{data_}, s));
    const std::string key_aside = (root_ / "key-aside").string();
    const auto before = stored_tokens();
    // Makes sure the snapshot holds protected texts; otherwise the later comparison could succeed
    // on nulls or clear values.
    for (const auto& [name, text] : before)
        ASSERT_TRUE(text.starts_with("vexora-protected:v1:")) << name;
    // Taking the key away makes the values unreadable while the file itself stays as it was.
    std::filesystem::rename(key_file(), key_aside);

    // The front end is shown no value and never the stored text.
    auto shown = load_settings(data_);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->github_token, std::nullopt);
    EXPECT_EQ(shown->curseforge_api_key, std::nullopt);
    EXPECT_TRUE(shown->forge_tokens.empty());
    const std::string compact = serialize_LauncherSettings(*shown);
    // The three token keys are neighbours in the table, so a single search checks them all, the
    // map being empty and not null.
    EXPECT_NE(compact.find(R"("curseforge_api_key":null,"github_token":null,"forge_tokens":{},)"),
              std::string::npos);
    EXPECT_EQ(compact.find("vexora-protected"), std::string::npos);
    EXPECT_EQ(curseforge_api_key(data_), "");  // the build's key, never the stored text

    // A save of another setting from the page, then one made in the back end (load, change,
    // store): a fresh key is made, and the stored texts go back byte for byte.
    LauncherSettings page = through_front_end(*shown);
    // The page's record now has null for every token, so the store must take the sealed texts from
    // the file.
    page.theme = "vizad-ocean";
    ASSERT_TRUE(store_settings(CoreContext{data_}, page));
    // The store makes sure of a key before writing. This new key does not open the old texts, so
    // the load below still sees them as sealed.
    ASSERT_TRUE(std::filesystem::exists(key_file()));
    auto in_back_end = load_settings(data_);
    ASSERT_TRUE(in_back_end);
    in_back_end->selected_instance = "fabric-1-21";
    ASSERT_TRUE(store_settings(CoreContext{data_}, *in_back_end));
    // Two stores have run under the new key, and neither may have rewritten or dropped an old
    // text.
    EXPECT_EQ(stored_tokens(), before);
    EXPECT_EQ(stored("theme"), "vizad-ocean");

    // This replaces the new key with the old one. The texts were kept unchanged, so they open
    // again, and the two settings changed in between must be there as well.
    std::filesystem::rename(key_aside, key_file());
    auto back = load_settings(data_);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->curseforge_api_key, "cf-key");
    EXPECT_EQ(back->github_token, "ghp_legacy");
    EXPECT_EQ(back->forge_tokens, s.forge_tokens);
    EXPECT_EQ(back->theme, "vizad-ocean");
    EXPECT_EQ(back->selected_instance, "fabric-1-21");
}

TEST_F(SettingsTokens, OnlyAValueFromTheRecordReplacesASealedOne) {
    const std::string file =
        std::string(R"({"github_token":")") + kSealed + R"(","curseforge_api_key":")" + kSealed +
        R"(","forge_tokens":{"github":")" + kSealed + R"(","gitlab":")" + kSealed + R"("}})";
    // Read as stored, the record still never shows a sealed value toward the front end.
    auto as_stored = deserialize_LauncherSettings(file);
    ASSERT_TRUE(as_stored);
    // Deserializing keeps the sealed text in the record, because the store needs it there;
    // load_settings is what removes it. The compact writer gives null for it all the same.
    EXPECT_EQ(as_stored->github_token, kSealed);
    const std::string compact = serialize_LauncherSettings(*as_stored);
    EXPECT_NE(compact.find(R"("curseforge_api_key":null,"github_token":null,"forge_tokens":{},)"),
              std::string::npos);
    struct Step {
        const char* name;
        void (*change)(LauncherSettings&);
        std::map<std::string, std::string>
            want;  // kSealed: that text kept; else the clear value now stored
    };
    // The steps tell a missing value from an empty one: a token that is null or has no entry
    // leaves the sealed text in place, while "" is a value like any other and replaces it.
    const Step steps[] = {
        {"nothing given: all kept",
         [](LauncherSettings&) {},
         {{"github_token", kSealed},
          {"curseforge_api_key", kSealed},
          {"github", kSealed},
          {"gitlab", kSealed}}},
        {"new values replace",
         [](LauncherSettings& s) {
             s.github_token = "ghp_new";
             s.forge_tokens["gitlab"] = "glpat-new";
         },
         {{"github_token", "ghp_new"},
          {"curseforge_api_key", kSealed},
          {"github", kSealed},
          {"gitlab", "glpat-new"}}},
        {"the empty text clears",
         [](LauncherSettings& s) {
             s.curseforge_api_key = "";
             s.forge_tokens["github"] = "";
         },
         {{"github_token", kSealed},
          {"curseforge_api_key", ""},
          {"github", ""},
          {"gitlab", kSealed}}},
    };
    for (const auto& step : steps) {
        // Every step starts from the same four sealed values, so no step depends on the one
        // before.
        write_file(file);
        auto s = load_settings(data_);
        ASSERT_TRUE(s);
        // The change is made after the trip through JSON, where sealed values have already become
        // null or missing entries, just as a page would send them back.
        LauncherSettings page = through_front_end(*s);
        step.change(page);
        ASSERT_TRUE(store_settings(CoreContext{data_}, page)) << step.name;
        // Taken from the raw file, while read goes through load_settings; the first shows which
        // text was kept, the second what a given value reads as.
        const auto got = stored_tokens();
        auto read = load_settings(data_);
        ASSERT_TRUE(read);
        for (const auto& [name, want] : step.want) {
            if (want == kSealed) {
                EXPECT_EQ(got.at(name), kSealed) << step.name << ": " << name;
                continue;
            }
            // Given values are written protected and read as given.
            EXPECT_TRUE(got.at(name).starts_with("vexora-protected:v1:") && got.at(name) != kSealed)
                << step.name << ": " << name << " = " << got.at(name);
            // A name that is not one of the two fields is looked up in forge_tokens, where at()
            // throws if the entry has been lost.
            std::optional<std::string> value = name == "github_token" ? read->github_token
                                               : name == "curseforge_api_key"
                                                   ? read->curseforge_api_key
                                                   : std::optional(read->forge_tokens.at(name));
            EXPECT_EQ(value, want) << step.name << ": " << name;
        }
    }
    // Null still clears a value that unprotects.
    auto s = load_settings(data_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->forge_tokens.at("github"), "");
    // Dropping the entry now removes it for good: the stored value unprotects, so it is not sealed
    // and is not carried over.
    s->forge_tokens.erase("github");
    ASSERT_TRUE(store_settings(CoreContext{data_}, *s));
    EXPECT_EQ(stored("forge_tokens", "github"), "absent");
}

TEST_F(Settings, StoringOverwritesAnUnreadableFile) {
    write_file("not json");
    EXPECT_FALSE(load_settings(data_));
    LauncherSettings s = default_launcher_settings();
    s.global_files_enabled = true;  // the old file counts as off: the pass runs over no instances
    // A store needs nothing from the old file: when that cannot be read, there are no sealed
    // values to keep and the new record replaces it.
    ASSERT_TRUE(store_settings(CoreContext{data_}, s));
    EXPECT_TRUE(load_settings(data_)->global_files_enabled);
}

TEST_F(Settings, ModifyingAtOnceLosesNoChangeAndAnUnreadableFileIsLeftAlone) {
    const CoreContext core{data_};
    std::vector<std::thread> writers;
    // Four threads add five folders each, with ids from "0-0" to "3-4", so 20 must remain. The
    // lock has to cover loading as well as storing; otherwise two threads could start from the
    // same list and the later write would drop the other's folder.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&core, t] {
            // A failed ASSERT returns from the thread's lambda only, so the other threads carry
            // on.
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(modify_settings(core, [&](LauncherSettings& s) {
                    s.instance_folders.push_back(
                        {std::to_string(t) + "-" + std::to_string(i), "F", std::nullopt, false});
                }));
        });
    // The count is read only after all writers have finished.
    for (auto& w : writers) w.join();
    EXPECT_EQ(load_settings(data_)->instance_folders.size(), 20u);

    write_file("not json");
    bool changed = false;
    // Unlike store_settings, this needs the old record to start from. Loading fails before the
    // change is called, so the callback must not run and the file must keep its text.
    auto refused = modify_settings(core, [&](LauncherSettings&) { changed = true; });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message().rfind("failed to (de)serialize settings: ", 0), 0u)
        << refused.error().message();
    EXPECT_FALSE(changed);
    EXPECT_EQ(file_text(), "not json");
}

}  // namespace
}  // namespace vexora
