/*
 * Checks enabling, disabling and removing content by what is left on disk, in the index and in the
 * answer text. A file is enabled under its plain name and disabled under the same name with
 * ".disabled" added, so a switch is a rename between the two. Each test builds its instance
 * through the shared fixture, calls the function under test with a context, id and relative path,
 * then reads the files back. The modpack's manifest and the record's lock flag decide which calls
 * are refused.
 */
#include "vexora-core/content/content_switch.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content_instance.hpp"

namespace vexora {
namespace {

using content_testing::ContentInstance;
using content_testing::item;
using content_testing::managed;
namespace fs = std::filesystem;

constexpr const char* kRel = "mods/a.jar";

class ContentSwitch : public ContentInstance {
protected:
    // "plain disabled": each form's tag, or "-" when it is not there.
    std::string forms() {
        // The stored bytes serve as the tag, so the result shows which file ended up under which
        // name, not just that one exists. With "P" only in the plain file the result is "P -".
        auto tag = [](const fs::path& p) {
            std::string text = test_kit::contents(p);
            return text == "<missing>" ? std::string("-") : text;
        };
        return tag(game() / kRel) + " " + tag(game() / (std::string(kRel) + ".disabled"));
    }
    // Success and failure both become text, so one table column can hold either.
    std::string answer_of(const CoreResult<void>& r) { return r ? "ok" : r.error().message(); }
};

// Each row builds an instance from nothing, makes one switch and compares both the answer and the
// two forms. A refusal needs two things together: the manifest lists exactly this path, and the
// instance counts as locked.
TEST_F(ContentSwitch, RenamesBetweenTheFormsUnlessTheLockedModpackManagesThePath) {
    enum class Record { Locked, Unlocked, Missing };
    enum class Pack { Manages, Other, CaseOnly, Damaged };
    struct Case {
        Record record;
        Pack pack;
        const char* before;  // "plain disabled" as forms() writes it
        bool enable;
        const char* after;
        const char* answer;
    };
    // The full text is compared, including the prefix that the error kind puts before the message.
    constexpr const char* kRefused = "modpack error: Unlock the modpack to disable its content";
    // With both forms present, the one being switched replaces the other: "P D" enabled becomes "D
    // -", so the plain file's bytes are lost, and disabled becomes "- P". A switch to the form
    // already in place, or with neither file there, still answers "ok". The refusal comes even
    // when no file exists. Paths are matched by case, so "mods/A.jar" does not cover "mods/a.jar",
    // and a manifest that can't be parsed manages nothing.
    const Case cases[] = {
        {Record::Unlocked, Pack::Other, "P -", false, "- P", "ok"},
        {Record::Unlocked, Pack::Other, "- D", true, "D -", "ok"},
        {Record::Unlocked, Pack::Other, "P -", true, "P -", "ok"},
        {Record::Unlocked, Pack::Other, "- D", false, "- D", "ok"},
        {Record::Unlocked, Pack::Other, "P D", true, "D -", "ok"},
        {Record::Unlocked, Pack::Other, "P D", false, "- P", "ok"},
        {Record::Unlocked, Pack::Other, "- -", false, "- -", "ok"},
        {Record::Locked, Pack::Other, "P -", false, "- P", "ok"},
        {Record::Unlocked, Pack::Manages, "P -", false, "- P", "ok"},
        {Record::Locked, Pack::Manages, "P -", false, "P -", kRefused},
        {Record::Locked, Pack::Manages, "- D", true, "- D", kRefused},
        {Record::Locked, Pack::Manages, "- -", true, "- -", kRefused},
        {Record::Missing, Pack::Manages, "P -", false, "P -", kRefused},
        {Record::Locked, Pack::CaseOnly, "P -", false, "- P", "ok"},
        {Record::Locked, Pack::Damaged, "P -", false, "- P", "ok"},
    };
    for (const Case& c : cases) {
        // Without this, files and the record from the previous row would remain, and the row with
        // a missing record would find a locked one.
        fs::remove_all(data_);
        if (c.record != Record::Missing) make_record(c.record == Record::Locked);
        switch (c.pack) {
            case Pack::Manages:
                write_packwiz({managed(kRel)});
                break;
            case Pack::Other:
                write_packwiz({managed("mods/other.jar")});
                break;
            case Pack::CaseOnly:
                write_packwiz({managed("mods/A.jar")});
                break;
            case Pack::Damaged:
                test_kit::write_file(folder() / "packwiz.json", "{");
                break;
        }
        std::string before = c.before;
        // Index 0 is the plain form and index 2 the disabled one, with a space between them.
        if (before[0] == 'P') put(kRel, "P");
        if (before[2] == 'D') put(std::string(kRel) + ".disabled", "D");
        const std::string where = std::string(c.before) + (c.enable ? " enable" : " disable");
        EXPECT_EQ(answer_of(set_content_enabled(core_, id_, kRel, c.enable)), c.answer) << where;
        EXPECT_EQ(forms(), c.after) << where;
    }
}

TEST_F(ContentSwitch, ARefusedRenameNamesItsTargetAndKeepsTheFile) {
    make_record(false);
    put(kRel, "P");
    // A folder with something in it stands where the disabled file would go, so the rename can't
    // replace it and fails.
    put(std::string(kRel) + ".disabled/inside", "x");
    auto r = set_content_enabled(core_, id_, kRel, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Io);
    EXPECT_EQ(r.error().path(), game() / "mods/a.jar.disabled");
    EXPECT_EQ(test_kit::contents(game() / kRel), "P");
}

TEST_F(ContentSwitch, RemovalDeletesBothFormsAndTheItemButNeverManagedContent) {
    make_record(false);
    write_packwiz({managed("mods/pack.jar")});
    put("mods/pack.jar", "pack");
    put(kRel, "P");
    put(std::string(kRel) + ".disabled", "D");
    // The removed path is listed twice, so the test shows that every item with that path goes, not
    // just the first.
    write_index(
        {item(kRel, "A", "AAAA"), item("mods/b.jar", "B", "BBBB"), item(kRel, "A twice", "AAAA")});

    EXPECT_EQ(answer_of(remove_content(core_, id_, "mods/pack.jar")),
              "modpack error: Modpack content can't be removed");
    EXPECT_EQ(test_kit::contents(game() / "mods/pack.jar"), "pack");
    // Removal of managed content is refused whether or not the modpack is locked, unlike
    // switching, which an unlocked modpack allows.
    ASSERT_TRUE(modify_instance(data_, id_, [](Instance& i) { i.modpack_locked = true; }));
    EXPECT_EQ(answer_of(remove_content(core_, id_, "mods/pack.jar")),
              "modpack error: Modpack content can't be removed");

    EXPECT_EQ(answer_of(remove_content(core_, id_, kRel)), "ok");
    EXPECT_EQ(forms(), "- -");
    auto left = load_user_content(context());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path, "mods/b.jar");
}

TEST_F(ContentSwitch, RemovingAPathThatIsNotThereStillWritesTheIndex) {
    make_record(false);
    EXPECT_EQ(answer_of(remove_content(core_, id_, "mods/none.jar")), "ok");
    EXPECT_EQ(index_text(), "{\n  \"items\": []\n}");

    test_kit::write_file(folder() / "user_content.json", "damaged");
    test_kit::write_file(folder() / "packwiz.json", "damaged too");
    // The disabled name is now a non-empty folder. Removal leaves it and its content alone, yet
    // still answers "ok" and replaces the damaged index with an empty one.
    put(kRel + std::string(".disabled/inside"), "a folder in the file's place");
    EXPECT_EQ(answer_of(remove_content(core_, id_, kRel)), "ok");
    EXPECT_EQ(index_text(), "{\n  \"items\": []\n}");
    EXPECT_TRUE(fs::exists(game() / "mods/a.jar.disabled/inside"));
}

TEST_F(ContentSwitch, AnUnsafePathTouchesNoFileInsideOrOutsideTheGameFolder) {
    make_record(false);
    // Both forms exist outside the game folder, so an attempt to switch in either direction would
    // have a file to move and would show up below.
    put("../outside.jar", "out");
    put("../outside.jar.disabled", "out off");
    put("mods/x.jar", "x");
    write_index({item("../outside.jar", "Out", "O"), item("mods/x.jar", "X", "X")});
    // The first two spell the same file outside the game folder. The spellings with "//" and "/./"
    // would reach the existing mods/x.jar if handed to the file system, so they show that the text
    // of the path is judged and not only where it leads.
    for (const char* bad : {"../outside.jar", "mods/../../outside.jar", "/etc/passwd",
                            "mods//x.jar", "mods/./x.jar", "mods\\x.jar"}) {
        EXPECT_EQ(answer_of(set_content_enabled(core_, id_, bad, false)), "ok") << bad;
        EXPECT_EQ(answer_of(set_content_enabled(core_, id_, bad, true)), "ok") << bad;
        EXPECT_EQ(answer_of(remove_content(core_, id_, bad)), "ok") << bad;
    }
    EXPECT_EQ(test_kit::contents(folder() / "outside.jar"), "out");
    EXPECT_EQ(test_kit::contents(folder() / "outside.jar.disabled"), "out off");
    EXPECT_EQ(test_kit::contents(game() / "mods/x.jar"), "x");
    EXPECT_FALSE(fs::exists(game() / "mods/x.jar.disabled"));
    // The record with that path is still dropped, as any removed path's item is.
    auto left = load_user_content(context());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path, "mods/x.jar");
}

TEST_F(ContentSwitch, AnIdThatIsNotAPlainNameIsNotFoundBeforeAnyWork) {
    // No record is made first, so the last check can show that these calls create no instances
    // folder either.
    for (const char* id : {"", ".", "..", "a/b", "a\\b"}) {
        EXPECT_EQ(answer_of(set_content_enabled(core_, id, kRel, false)),
                  fmt::format("instance '{}' was not found", id));
        EXPECT_EQ(answer_of(remove_content(core_, id, kRel)),
                  fmt::format("instance '{}' was not found", id));
    }
    EXPECT_FALSE(fs::exists(data_ / "instances"));
}

TEST_F(ContentSwitch, TheLockIsTheRecordsFlagAndAnUnreadableRecordCountsAsLocked) {
    // There is no record yet, and a missing one counts as locked just as the damaged one below
    // does.
    EXPECT_TRUE(is_modpack_locked(data_, id_));
    make_record(false);
    EXPECT_FALSE(is_modpack_locked(data_, id_));
    test_kit::write_file(folder() / "instance.json", "{");
    EXPECT_TRUE(is_modpack_locked(data_, id_));
}

}  // namespace
}  // namespace vexora
