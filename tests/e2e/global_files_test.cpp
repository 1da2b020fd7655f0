// The global-files profile commands, the sync of one instance and the launcher-wide switch
// through `vexora-harness dispatch`, on real folders and symbolic links in the sandbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;
using test_kit::contents;
using test_kit::write_file;

constexpr const char* kDisabled = "modpack error: Global Files is disabled in launcher settings";

// Works on three places: the profile folders under shared/global-files hold the shared files, an
// instance's game folder holds links to them, and whatever a link displaced lies in that
// instance's global-files-backups. The helpers check each place on disk, so that a test does not
// rest on the command's answer alone.
class GlobalFiles : public ModpackFixture {
protected:
    void enable() { write_settings({{"global_files_enabled", true}}); }

    fs::path global_dir() const { return data_dir() / "shared" / "global-files"; }
    fs::path profile_dir(const std::string& id) const { return global_dir() / id; }
    fs::path backups_dir(const std::string& id) const {
        return instance_dir(id) / "global-files-backups";
    }
    // The raw text, for tests that a refused command left the file as it was, byte for byte.
    std::string config_text() const { return contents(data_dir() / "global-files.json"); }
    // Parses without exceptions: a missing or broken file gives a discarded value, and the
    // comparison fails instead of the test being thrown out of.
    Json config() const { return Json::parse(config_text(), nullptr, false); }

    Json call(const std::string& cmd, const Json& args) { return dispatch().call(cmd, args); }
    std::string err(const std::string& cmd, const Json& args) {
        return call(cmd, args).value("err", "<none>");
    }
    // The compact answer of a command that must succeed.
    std::string answer(const std::string& cmd, const Json& args) {
        const Json reply = call(cmd, args);
        EXPECT_TRUE(reply.contains("ok")) << cmd << ": " << reply.dump();
        return reply.contains("ok") ? reply["ok"].dump() : reply.dump();
    }
    // The source instance supplies the first content of each listed path, which is copied into the
    // profile's folder. The whole reply is returned, since callers look at refusals as well as at
    // successes.
    Json save(const Json& profile, const std::string& source) {
        return call("save_global_files_profile",
                    {{"profile", profile}, {"sourceInstanceId", source}});
    }
    // A null profile leaves the profileId argument out altogether, which selects the default
    // profile.
    Json set(const std::string& id, bool enabled, const Json& profile = nullptr) {
        Json args = {{"instanceId", id}, {"enabled", enabled}};
        if (!profile.is_null()) args["profileId"] = profile;
        return call("set_instance_global_files", args);
    }
    // A record without the key and one that stores null both give null here, the form in which an
    // instance is on the default profile.
    Json profile_of(const std::string& id) const {
        const Json record = read_instance_json(id);
        return record.contains("global_files_profile") ? record["global_files_profile"] : Json();
    }

    // Looks at the link itself and compares the path stored in it. A link to the right file by
    // another spelling, such as a relative path, does not count; a link whose target is gone still
    // does.
    static bool links_to(const fs::path& link, const fs::path& target) {
        std::error_code ec;
        return fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == target;
    }
    // True for an entry that exists and is not a link itself; a missing one gives false, so this
    // doubles as a check of existence. It says nothing of links inside a folder.
    static bool is_plain(const fs::path& p) {
        std::error_code ec;
        const auto status = fs::symlink_status(p, ec);
        return !ec && !fs::is_symlink(status) && fs::exists(status);
    }
    // The backup of `rel` for instance `id`: <instance>/global-files-backups/<ms>/<rel>.
    bool is_backup_of(const std::string& backup, const std::string& id,
                      const std::string& rel) const {
        const fs::path p(backup);
        const std::string prefix = backups_dir(id).string() + "/";
        if (!backup.starts_with(prefix) || !backup.ends_with("/" + rel)) return false;
        // Cuts out what stands between the prefix and "/" + rel. For
        // <prefix>1700000000000/options.txt the 11 characters of the name and the slash come off
        // the end and leave 13 digits. Without a time folder the length wraps around, substr takes
        // "options.txt" to its end, and the digit test refuses it.
        const std::string ms =
            backup.substr(prefix.size(), backup.size() - prefix.size() - rel.size() - 1);
        return !ms.empty() && ms.find_first_not_of("0123456789") == std::string::npos;
    }
};

TEST_F(GlobalFiles, WithTheSettingOffEveryCommandFailsBeforeAnyWork) {
    // Each of these would fail for another reason too, such as an unknown instance or a malformed
    // profile id. Getting kDisabled for all of them shows that the switch is checked first.
    const std::vector<std::pair<std::string, Json>> commands = {
        {"sync_global_files", {{"instanceId", "nobody"}}},
        {"save_global_files_profile",
         {{"profile", {{"id", "x"}, {"name", "X"}, {"paths", {"options.txt"}}}},
          {"sourceInstanceId", "nobody"}}},
        {"delete_global_files_profile", {{"profileId", "Not An Id"}}},
        {"set_instance_global_files",
         {{"instanceId", "nobody"}, {"enabled", true}, {"profileId", "nope"}}},
    };
    for (const auto& [cmd, args] : commands) EXPECT_EQ(err(cmd, args), kDisabled) << cmd;
    EXPECT_FALSE(fs::exists(data_dir() / "global-files.json"));
    EXPECT_FALSE(fs::exists(global_dir()));

    // Arguments are read first, whatever the setting.
    EXPECT_TRUE(
        err("save_global_files_profile", {{"profile", {{"id", "x"}}}, {"sourceInstanceId", "a"}})
            .starts_with("invalid args `profile` for command `save_global_files_profile`"));
    EXPECT_TRUE(err("set_instance_global_files", {{"instanceId", "a"}, {"enabled", "yes"}})
                    .starts_with("invalid args `enabled` for command `set_instance_global_files`"));
}

TEST_F(GlobalFiles, SaveNormalisesTheProfileAndRefusesWhatItMust) {
    enable();
    const std::string a = make_instance("a");
    write_file(game_dir(a) / "options.txt", "from a");

    // The id is trimmed, lower-cased and hyphenated to "shared-stuff". The name loses its outer
    // white space, the wide U+3000 included, and the path its trailing backslash. Nothing is
    // linked, as no instance is on this new profile, not even the source.
    EXPECT_EQ(answer("save_global_files_profile", {{"profile",
                                                    {{"id", " Shared Stuff "},
                                                     {"name", "\u3000 Shared stuff  "},
                                                     {"paths", {"options.txt\\"}}}},
                                                   {"sourceInstanceId", a}}),
              R"({"linked":0,"detached":0,"backups":[]})");
    // The array form of the record; an empty id becomes "profile".
    EXPECT_TRUE(save(Json::array({"", "Other", Json::array()}), a).contains("ok"));
    // The default profile comes first although it was not saved here; the others follow in the
    // order of their saving.
    EXPECT_EQ(config()["profiles"], Json::parse(R"([{"id":"default","name":"Default","paths":[]},
                              {"id":"shared-stuff","name":"Shared stuff","paths":["options.txt"]},
                              {"id":"profile","name":"Other","paths":[]}])"));
    EXPECT_EQ(contents(profile_dir("shared-stuff") / "options.txt"), "from a");

    const std::string before = config_text();
    struct Refused {
        Json profile;
        std::string source;
        std::string message;
    };
    // The order of the checks shows in the first row, whose name is blank as well: the unknown
    // instance is reported. The name clashes ignore ASCII case, so "DEFAULT" meets "Default". The
    // last row passes the checks of the name and the path's form and fails when the file is looked
    // for in the source.
    const std::vector<Refused> refused = {
        {{{"id", "x"}, {"name", " "}}, "missing", "instance 'missing' was not found"},
        {{{"id", "x"}, {"name", " \t "}}, a, "modpack error: profile name cannot be empty"},
        {{{"id", "x"}, {"name", "X"}, {"paths", {"../x"}}},
         a,
         "modpack error: invalid global file path: ../x"},
        {{{"id", "new"}, {"name", "DEFAULT"}},
         a,
         "modpack error: a global-files profile with that name already exists"},
        {{{"id", "new"}, {"name", "shared STUFF"}},
         a,
         "modpack error: a global-files profile with that name already exists"},
        {{{"id", "x"}, {"name", "X"}, {"paths", {"nothing.txt"}}},
         a,
         "modpack error: nothing.txt does not exist in the source instance"},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(save(r.profile, r.source).value("err", "<none>"), r.message) << r.profile.dump();
        // Compared after each row, so that a profile stored before its refusal would be noticed at
        // once.
        EXPECT_EQ(config_text(), before) << r.profile.dump();
    }

    // The profile being updated may change the case of its own name; the default one too.
    EXPECT_TRUE(save({{"id", "default"}, {"name", "DEFAULT"}}, a).contains("ok"));
    EXPECT_TRUE(
        save({{"id", "shared-stuff"}, {"name", "SHARED STUFF"}, {"paths", {"options.txt"}}}, a)
            .contains("ok"));
    // Case beyond ASCII is not folded: these are two names.
    EXPECT_TRUE(save({{"id", "upper"}, {"name", "\u00c4pfel"}}, a).contains("ok"));
    EXPECT_TRUE(save({{"id", "lower"}, {"name", "\u00e4pfel"}}, a).contains("ok"));
    std::vector<std::string> names;
    // Kept in a variable, because config()["profiles"] in the loop's head would refer into a
    // temporary that is gone before the first pass.
    const Json saved = config();
    for (const Json& p : saved["profiles"]) names.push_back(p["name"]);
    // An update keeps the profile's place in the list: the two renamed ones stay first and second,
    // and new ones go to the end.
    EXPECT_EQ(names, (std::vector<std::string>{"DEFAULT", "SHARED STUFF", "Other", "\u00c4pfel",
                                               "\u00e4pfel"}));
}

TEST_F(GlobalFiles, UpdatingAProfilesPathsDetachesTheRemovedOnesAndLinksTheNew) {
    enable();
    const std::string a = make_instance("a");
    const std::string b = make_instance("b");
    write_file(game_dir(a) / "config" / "a.cfg", "a config");
    write_file(game_dir(a) / "options.txt", "a options");
    write_file(game_dir(a) / "mods" / "x.jar", "x");
    write_file(game_dir(b) / "mods" / "own.jar", "own");
    // The index of the instance's content lies beside the game folder, not in it. It is shared
    // along with mods, so b's own one will have to make way too.
    write_file(instance_dir(b) / "user_content.json", R"({"items":[]})");

    ASSERT_TRUE(
        save({{"id", "shared"}, {"name", "Shared"}, {"paths", {"config", "options.txt"}}}, a)
            .contains("ok"));
    const Json linked = set(b, true, "shared");
    // config and options.txt. b had neither, so both links go into free places.
    ASSERT_EQ(linked["ok"].value("linked", 0), 2) << linked.dump();

    // Replaces config by mods in the profile. This command works on the instances that use the
    // profile, so b changes without a call of its own.
    const Json updated =
        save({{"id", "shared"}, {"name", "Shared"}, {"paths", {"mods", "options.txt"}}}, a);
    ASSERT_TRUE(updated.contains("ok")) << updated.dump();
    const Json& result = updated["ok"];
    // config alone: options.txt is in the old list and in the new one, so its link stays and
    // counts neither as detached nor as linked.
    EXPECT_EQ(result["detached"], 1);
    EXPECT_EQ(result["linked"], 2);  // mods and user_content.json
    ASSERT_EQ(result["backups"].size(), 2u) << result.dump();
    EXPECT_TRUE(is_backup_of(result["backups"][0], b, "mods")) << result.dump();
    // The index is backed up under .launcher-metadata, while the profile's folder keeps its shared
    // copy under .vexora-metadata. The two names are not interchangeable.
    EXPECT_TRUE(is_backup_of(result["backups"][1], b, ".launcher-metadata/user_content.json"))
        << result.dump();

    EXPECT_TRUE(is_plain(game_dir(b) / "config"));
    // Detaching leaves a real copy of the shared content behind, so b keeps a config folder that
    // it did not have before it was linked.
    EXPECT_EQ(contents(game_dir(b) / "config" / "a.cfg"), "a config");
    EXPECT_TRUE(links_to(game_dir(b) / "options.txt", profile_dir("shared") / "options.txt"));
    EXPECT_TRUE(links_to(game_dir(b) / "mods", profile_dir("shared") / "mods"));
    EXPECT_EQ(contents(game_dir(b) / "mods" / "x.jar"), "x");
    // What b had in mods is moved aside whole, not merged with the shared folder.
    EXPECT_EQ(contents(fs::path(result["backups"][0].get<std::string>()) / "own.jar"), "own");
    EXPECT_TRUE(links_to(instance_dir(b) / "user_content.json",
                         profile_dir("shared") / ".vexora-metadata" / "user_content.json"));
    // The source instance stays on its own profile, untouched.
    EXPECT_TRUE(is_plain(game_dir(a) / "mods"));
    EXPECT_TRUE(is_plain(game_dir(a) / "options.txt"));
}

TEST_F(GlobalFiles, DeletingAProfileGivesItsInstancesCopiesAndTheDefaultProfile) {
    enable();
    const std::string a = make_instance("a");
    write_file(game_dir(a) / "options.txt", "a options");
    write_file(game_dir(a) / "config" / "a.cfg", "a config");
    ASSERT_TRUE(save({{"id", "default"}, {"name", "Default"}, {"paths", {"options.txt"}}}, a)
                    .contains("ok"));
    ASSERT_TRUE(
        save({{"id", "shared"}, {"name", "Shared"}, {"paths", {"config"}}}, a).contains("ok"));
    // Made after the saves, so that saving "default" has not linked them.
    const std::string b = make_instance("b");
    const std::string c = make_instance("c");
    for (const std::string& id : {b, c}) write_file(game_dir(id) / "options.txt", id + " options");
    // "shared" lists config alone, so the options.txt of b and c stay their own for now.
    ASSERT_TRUE(set(b, true, "shared").contains("ok"));
    ASSERT_TRUE(set(c, true, "shared").contains("ok"));
    // c's own switch turned off behind the commands' back: its link stays until the delete.
    Json record = read_instance_json(c);
    // update_instance stores the record and does not touch the links, which gives an instance that
    // is switched off and still linked.
    record["global_files_enabled"] = false;
    dispatch().ok("update_instance", {{"instance", record}});
    ASSERT_TRUE(links_to(game_dir(c) / "config", profile_dir("shared") / "config"));

    const std::string before = config_text();
    // The id is taken as it is, without the normalising that a save does: "Default" is malformed
    // because of its capital and does not stand for "default". "nope" is well formed but unknown,
    // hence the other message.
    for (const auto& [id, message] : std::vector<std::pair<std::string, std::string>>{
             {"Default", "modpack error: invalid global-files profile id"},
             {"", "modpack error: invalid global-files profile id"},
             {"default", "modpack error: the default global-files profile cannot be deleted"},
             {"nope", "modpack error: global-files profile not found"}}) {
        EXPECT_EQ(err("delete_global_files_profile", {{"profileId", id}}), message) << id;
    }
    EXPECT_EQ(config_text(), before);

    const Json deleted = call("delete_global_files_profile", {{"profileId", "shared"}});
    ASSERT_TRUE(deleted.contains("ok")) << deleted.dump();
    const Json& result = deleted["ok"];
    // The delete has to detach c in spite of its switch, or c would be left with a link into a
    // folder that moves away.
    EXPECT_EQ(result["detached"], 2);  // b's and c's config
    EXPECT_EQ(result["linked"], 1);    // b's options.txt to the default profile
    ASSERT_EQ(result["backups"].size(), 1u) << result.dump();
    EXPECT_TRUE(is_backup_of(result["backups"][0], b, "options.txt")) << result.dump();
    // b falls back to the default profile and is linked to it in the same command, so its own
    // options.txt is moved to a backup first.
    EXPECT_EQ(contents(fs::path(result["backups"][0].get<std::string>())), "b options");

    for (const std::string& id : {b, c}) {
        EXPECT_TRUE(is_plain(game_dir(id) / "config")) << id;
        EXPECT_EQ(contents(game_dir(id) / "config" / "a.cfg"), "a config") << id;
        // The stored choice is cleared for both, the switched-off one too, so that no record names
        // a deleted profile.
        EXPECT_TRUE(profile_of(id).is_null()) << id;
    }
    EXPECT_TRUE(links_to(game_dir(b) / "options.txt", profile_dir("default") / "options.txt"));
    EXPECT_TRUE(is_plain(game_dir(c) / "options.txt"));  // switched off: not linked to "default"
    EXPECT_EQ(contents(game_dir(c) / "options.txt"), "c options");
    EXPECT_EQ(config()["profiles"].size(), 1u);
    // The folder is moved to the archive under its id with a suffix, not deleted; the shared files
    // can still be found there.
    EXPECT_FALSE(fs::exists(profile_dir("shared")));
    std::vector<fs::path> archived;
    for (const auto& e : fs::directory_iterator(data_dir() / "shared" / "global-files-archive"))
        archived.push_back(e.path());
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_TRUE(archived[0].filename().string().starts_with("shared-"));
    EXPECT_EQ(contents(archived[0] / "config" / "a.cfg"), "a config");
}

TEST_F(GlobalFiles, SettingAnInstancesProfileDetachesTheOneBefore) {
    enable();
    const std::string a = make_instance("a");
    write_file(game_dir(a) / "config" / "a.cfg", "a config");
    write_file(game_dir(a) / "options.txt", "a options");
    ASSERT_TRUE(save({{"id", "default"}, {"name", "Default"}, {"paths", {"options.txt"}}}, a)
                    .contains("ok"));
    ASSERT_TRUE(
        save({{"id", "shared"}, {"name", "Shared"}, {"paths", {"config"}}}, a).contains("ok"));
    const std::string b = make_instance("b");  // after the saves: linked to nothing yet
    const fs::path config_link = game_dir(b) / "config";
    ASSERT_TRUE(set(b, true, "shared").contains("ok"));
    ASSERT_TRUE(links_to(config_link, profile_dir("shared") / "config"));

    // The same profile again: the link is replaced by a copy, which is moved aside for a new link.
    const Json again = set(b, true, "shared");
    ASSERT_TRUE(again.contains("ok")) << again.dump();
    // Setting the same profile is not a shortcut. The detach turns the link into a plain copy, the
    // linking finds that copy in its way and backs it up: one detached, one linked, one backup.
    EXPECT_EQ(again["ok"]["detached"], 1);
    EXPECT_EQ(again["ok"]["linked"], 1);
    ASSERT_EQ(again["ok"]["backups"].size(), 1u);
    EXPECT_TRUE(is_backup_of(again["ok"]["backups"][0], b, "config"));
    EXPECT_EQ(contents(fs::path(again["ok"]["backups"][0].get<std::string>()) / "a.cfg"),
              "a config");
    EXPECT_TRUE(links_to(config_link, profile_dir("shared") / "config"));

    // No profileId: the default profile, stored as none.
    const Json fallback = set(b, true);
    ASSERT_TRUE(fallback.contains("ok")) << fallback.dump();
    EXPECT_EQ(fallback["ok"]["detached"], 1);
    EXPECT_EQ(fallback["ok"]["linked"], 1);  // options.txt, which b lacked: no backup
    EXPECT_EQ(fallback["ok"]["backups"], Json::array());
    EXPECT_TRUE(is_plain(config_link));
    EXPECT_TRUE(links_to(game_dir(b) / "options.txt", profile_dir("default") / "options.txt"));
    // The default profile is stored as no profile at all, not as "default".
    EXPECT_TRUE(profile_of(b).is_null());
    EXPECT_EQ(read_instance_json(b)["global_files_enabled"], true);

    // An unknown id (ids are not normalised here) fails after the current profile was detached.
    EXPECT_EQ(set(b, false, "Default").value("err", ""),
              "modpack error: global-files profile not found");
    // options.txt was a link to the default profile before the failed call. It is now a copy of
    // the shared text, so a refusal here does not mean that nothing has changed on disk.
    EXPECT_TRUE(is_plain(game_dir(b) / "options.txt"));
    EXPECT_EQ(contents(game_dir(b) / "options.txt"), "a options");
    // The call asked for false; the record is not written when the profile is unknown.
    EXPECT_EQ(read_instance_json(b)["global_files_enabled"], true);

    // Switched off: detached only, the choice kept.
    ASSERT_TRUE(set(b, true, "shared").contains("ok"));
    // The profile given is stored even though nothing is linked to it, so that switching on again
    // can find the choice.
    EXPECT_EQ(answer("set_instance_global_files",
                     {{"instanceId", b}, {"enabled", false}, {"profileId", "shared"}}),
              R"({"linked":0,"detached":1,"backups":[]})");
    EXPECT_EQ(read_instance_json(b)["global_files_enabled"], false);
    EXPECT_EQ(profile_of(b), "shared");
    EXPECT_TRUE(is_plain(config_link));
}

TEST_F(GlobalFiles, SyncLinksOneInstanceAndSkipsOneSwitchedOff) {
    enable();
    const std::string a = make_instance("a");
    // The second argument edits the instance's record, here to switch the feature off for this one
    // instance.
    const std::string off =
        make_instance("off", [](Json& i) { i["global_files_enabled"] = false; });
    // Profile and shared file are written by hand instead of saved by command, so that no instance
    // is linked before the first sync.
    write_file(data_dir() / "global-files.json",
               R"({"profiles":[{"id":"default","name":"Default","paths":["options.txt"]}]})");
    write_file(profile_dir("default") / "options.txt", "shared");
    write_file(game_dir(off) / "options.txt", "own");

    EXPECT_EQ(answer("sync_global_files", {{"instanceId", a}}),
              R"({"linked":1,"detached":0,"backups":[]})");
    // A second sync finds the link in place and does nothing, so it can be repeated without piling
    // up backups.
    EXPECT_EQ(answer("sync_global_files", {{"instanceId", a}}),
              R"({"linked":0,"detached":0,"backups":[]})");
    EXPECT_EQ(answer("sync_global_files", {{"instanceId", off}}),
              R"({"linked":0,"detached":0,"backups":[]})");
    EXPECT_TRUE(is_plain(game_dir(off) / "options.txt"));
    // An id that would lead out of the instances' folder is answered like an unknown one.
    EXPECT_EQ(err("sync_global_files", {{"instanceId", "../a"}}), "instance '../a' was not found");
}

TEST_F(GlobalFiles, TheLauncherSwitchLinksAndDetachesAndAFailedDetachKeepsItOn) {
    const std::string a = make_instance("a");
    const std::string off =
        make_instance("off", [](Json& i) { i["global_files_enabled"] = false; });
    // A file name so long that the detach's temporary name beside it cannot exist.
    const std::string lengthy(240, 'l');
    const std::string z =
        make_instance("z", [](Json& i) { i["global_files_profile"] = "lengthy"; });
    write_file(data_dir() / "global-files.json",
               Json({{"profiles",
                      {{{"id", "default"}, {"name", "Default"}, {"paths", {"options.txt"}}},
                       {{"id", "lengthy"}, {"name", "Lengthy"}, {"paths", {lengthy}}}}}})
                   .dump());
    write_file(profile_dir("default") / "options.txt", "shared");
    write_file(profile_dir("lengthy") / lengthy, "long");
    // z gets no file of its own, so its link goes into a free place. a and off each hold their own
    // id as text, which tells their files from the shared one.
    for (const std::string& id : {a, off}) write_file(game_dir(id) / "options.txt", id);

    // The whole settings object is read, changed in one field and sent back, so that the other
    // settings stay as they are. Here the switch is turned by the command under test, not by
    // enable().
    Json settings = dispatch().ok("get_settings");
    settings["global_files_enabled"] = true;
    ASSERT_EQ(answer("save_settings", {{"settings", settings}}), "null");
    // One save links every instance that takes part, each to its own profile: a to the default, z
    // to "lengthy". off has its own switch off and is passed over.
    EXPECT_TRUE(links_to(game_dir(a) / "options.txt", profile_dir("default") / "options.txt"));
    EXPECT_TRUE(links_to(game_dir(z) / lengthy, profile_dir("lengthy") / lengthy));
    EXPECT_TRUE(is_plain(game_dir(off) / "options.txt"));
    EXPECT_EQ(contents(game_dir(off) / "options.txt"), "off");

    // Switching off has to turn each link into a copy first. For z this fails on the long name,
    // and the failure comes back as the error of save_settings.
    settings["global_files_enabled"] = false;
    const std::string failure = err("save_settings", {{"settings", settings}});
    EXPECT_TRUE(failure.starts_with("i/o error on " + game_dir(z).string())) << failure;
    // The instances before z are detached, z keeps its link, and the stored switch stays on.
    EXPECT_TRUE(is_plain(game_dir(a) / "options.txt"));
    // The copy holds the shared text, not a's own "a": detaching does not bring the backup back.
    EXPECT_EQ(contents(game_dir(a) / "options.txt"), "shared");
    EXPECT_TRUE(links_to(game_dir(z) / lengthy, profile_dir("lengthy") / lengthy));
    // The setting is stored after the detaching has succeeded. Were it stored first, z would keep
    // a link while the feature counted as off.
    EXPECT_EQ(dispatch().ok("get_settings")["global_files_enabled"], true);

    // With the obstacle gone the whole pass runs again and the switch goes off.
    fs::remove(profile_dir("lengthy") / lengthy);
    // Removes the link itself; its target was deleted just above. z then has nothing left to
    // detach and a is already plain, so the pass can complete.
    fs::remove(game_dir(z) / lengthy);
    ASSERT_EQ(answer("save_settings", {{"settings", settings}}), "null");
    EXPECT_EQ(dispatch().ok("get_settings")["global_files_enabled"], false);
}

TEST_F(GlobalFiles, LinkedInstancesDoNotReachThroughTheirLinks) {
    enable();
    const std::string a = make_instance("a");
    const std::string b = make_instance("b");
    write_file(game_dir(a) / "mods" / "x.jar", "x");
    write_file(game_dir(a) / "mods" / "y.jar", "y");
    write_file(game_dir(a) / "options.txt", "options");
    const std::string item =
        R"({"name":"X","filename":"x.jar","path":"mods/x.jar","category":"mods","source":"modrinth"})";
    const std::string other =
        R"({"name":"Y","filename":"y.jar","path":"mods/y.jar","category":"mods","source":"modrinth"})";
    // Two entries, so that removing one can be told from losing the whole index.
    write_file(instance_dir(b) / "user_content.json", R"({"items":[)" + item + "," + other + "]}");
    ASSERT_TRUE(save({{"id", "shared"}, {"name", "Shared"}, {"paths", {"mods", "options.txt"}}}, a)
                    .contains("ok"));
    ASSERT_TRUE(set(a, true, "shared").contains("ok"));
    ASSERT_TRUE(set(b, true, "shared").contains("ok"));
    const fs::path shared_index = profile_dir("shared") / ".vexora-metadata" / "user_content.json";
    const fs::path index = instance_dir(b) / "user_content.json";
    ASSERT_TRUE(links_to(index, shared_index));
    // The shared index must list x.jar at this point, or its absence after the removal would prove
    // nothing.
    ASSERT_NE(contents(shared_index).find("mods/x.jar"), std::string::npos);

    // A write of b's index through the content store goes to the shared file; the link stays.
    EXPECT_EQ(answer("remove_content", {{"instanceId", b}, {"path", "mods/x.jar"}}), "null");
    // A write that puts a new file in place of the old one by renaming would replace the link with
    // a plain file and part b from the profile; this check guards against that.
    EXPECT_TRUE(links_to(index, shared_index));
    EXPECT_EQ(contents(shared_index).find("mods/x.jar"), std::string::npos);
    EXPECT_NE(contents(shared_index).find("mods/y.jar"), std::string::npos);

    // Deleting a linked instance removes its links, never what they point to.
    std::vector<std::pair<fs::path, std::string>> files;
    // Takes the content of each shared file before the delete, to compare it afterwards.
    for (const auto& e : fs::recursive_directory_iterator(profile_dir("shared")))
        if (e.is_regular_file()) files.emplace_back(e.path(), contents(e.path()));
    // y.jar, options.txt and the index make three. Without this check an empty list would let the
    // loop at the end pass unnoticed.
    ASSERT_GE(files.size(), 3u);
    EXPECT_EQ(answer("delete_instance", {{"instanceId", b}}), "null");
    EXPECT_FALSE(fs::exists(instance_dir(b)));
    for (const auto& [file, text] : files) EXPECT_EQ(contents(file), text) << file;
}

TEST_F(GlobalFiles, ShareOneFileBetweenTwoInstancesThenDeleteTheProfile) {
    enable();
    const std::string a = make_instance("a");
    const std::string b = make_instance("b");
    // The ids are written out as "a" and "b" further down, so the test cannot go on with other
    // ones.
    ASSERT_EQ(a, "a");
    ASSERT_EQ(b, "b");
    write_file(game_dir(a) / "options.txt", "a's options");
    write_file(game_dir(b) / "options.txt", "b's options");

    // The id "Shared" is stored as "shared", which is the form the later commands must use, as
    // they do not normalise it.
    EXPECT_EQ(
        answer("save_global_files_profile",
               {{"profile", {{"id", "Shared"}, {"name", "Shared"}, {"paths", {"options.txt"}}}},
                {"sourceInstanceId", "a"}}),
        R"({"linked":0,"detached":0,"backups":[]})");

    const Json linked = call("set_instance_global_files",
                             {{"instanceId", "b"}, {"enabled", true}, {"profileId", "shared"}});
    ASSERT_TRUE(linked.contains("ok")) << linked.dump();
    ASSERT_EQ(linked["ok"]["backups"].size(), 1u) << linked.dump();
    const std::string backup = linked["ok"]["backups"][0];
    // The backup's path contains a time and cannot be known beforehand, so the expected answer is
    // built around the path received, whose form is checked next.
    EXPECT_EQ(linked["ok"].dump(),
              Json({{"linked", 1}, {"detached", 0}, {"backups", {backup}}}).dump());
    EXPECT_TRUE(is_backup_of(backup, "b", "options.txt")) << backup;
    EXPECT_EQ(contents(backup), "b's options");
    EXPECT_TRUE(links_to(game_dir("b") / "options.txt", profile_dir("shared") / "options.txt"));
    EXPECT_EQ(contents(game_dir("b") / "options.txt"), "a's options");

    // Nothing is linked after the detach, because the default profile that b falls back to has no
    // paths here.
    EXPECT_EQ(answer("delete_global_files_profile", {{"profileId", "shared"}}),
              R"({"linked":0,"detached":1,"backups":[]})");
    EXPECT_TRUE(is_plain(game_dir("b") / "options.txt"));
    // b keeps the text it shared last; its former options are in the backup and are not put back.
    EXPECT_EQ(contents(game_dir("b") / "options.txt"), "a's options");
    EXPECT_FALSE(fs::exists(profile_dir("shared")));
    std::vector<fs::path> archived;
    for (const auto& e : fs::directory_iterator(data_dir() / "shared" / "global-files-archive"))
        archived.push_back(e.path());
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(contents(archived[0] / "options.txt"), "a's options");
}

}  // namespace
}  // namespace e2e
