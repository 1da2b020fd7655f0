/*
 * Checks that replacing or creating a file is all or nothing, and that the sweeps remove only what
 * ended writers left behind. Each test works in a temporary folder of its own and judges the
 * outcome from the disk: the target's content, and the full list of names in the folder, where a
 * forgotten temporary file would show. Failures are compared by error code, followed where it
 * matters by a look at what had to stay as it was. The sweep tests build names around the pid of
 * an ended process and that of the test itself.
 */
#include "platform/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "test_kit/files.hpp"

namespace platform {
namespace {

using test_kit::contents;
using test_kit::TempDir;
using test_kit::write_file;

// Sorted, because a directory iterator promises no order and the tests compare whole lists. Only
// the folder's own entries are listed, not those of folders inside it.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits, so a stray
// special bit would fail the comparison too.
mode_t permissions(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_mode & 07777;
}

AtomicOptions with_mode(mode_t mode) {
    AtomicOptions options;
    options.mode = mode;
    return options;
}

AtomicOptions named(std::string temp_name) {
    AtomicOptions options;
    options.temp_name = std::move(temp_name);
    return options;
}

// umask is per process; each test that changes it puts it back.
class ScopedUmask {
public:
    // umask can only be read by setting it, so one call both installs the new mask and gives the
    // old one for the destructor to put back.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(AtomicReplace, ReplacesContentAndLeavesNoTemporaryFile) {
    TempDir temp;
    const auto target = temp.path() / "settings.json";
    // Longer than the new content, so writing over the old bytes without cutting the file would
    // leave a visible tail.
    write_file(target, "old content that is longer than the new one");

    ASSERT_TRUE(atomic_replace(target, "new"));
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(entries(temp.path()), std::vector<std::string>{"settings.json"});
}

// Of writers racing for one new name, one makes it whole and the others find it taken; none
// writes over it or leaves a temporary file.
TEST(AtomicCreate, OneOfManyWritersMakesTheFile) {
    TempDir temp;
    const auto target = temp.path() / "instance.json";
    constexpr int kWriters = 8;
    // Sized before the threads start: each writes only its own element, so no lock is needed, and
    // the joins come before the first read.
    std::vector<std::string> outcomes(kWriters);
    std::vector<std::thread> writers;
    for (int n = 0; n < kWriters; ++n)
        writers.emplace_back([&, n] {
            // Each writer fills its 4096 bytes with a letter of its own, from 'a' to 'h', so a mix
            // of two writers can be told from a whole file.
            auto made = atomic_create(target, std::string(4096, static_cast<char>('a' + n)));
            outcomes[n] = made ? "made" : made.error().message();
        });
    for (auto& w : writers) w.join();
    std::ranges::sort(outcomes);
    // In sorted order the seven "File exists" come before the one "made", as capitals sort before
    // small letters.
    std::vector<std::string> expected(kWriters - 1, "File exists");
    expected.push_back("made");
    EXPECT_EQ(outcomes, expected);
    const std::string made = contents(target);
    // Which writer won is open; the first byte names it, and the rest must be the same letter at
    // full length.
    EXPECT_EQ(made, std::string(4096, made.at(0)));
    EXPECT_EQ(entries(temp.path()), std::vector<std::string>{"instance.json"});
}

TEST(AtomicReplace, RoundTripsLargeBinaryContent) {
    TempDir temp;
    const auto target = temp.path() / "blob.bin";
    // 17 bytes past 3 MiB, so the size is no multiple of a usual buffer size and the last piece is
    // a short one.
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The pattern holds zero bytes and repeats every 251 bytes. As 251 is odd and prime, a
        // block repeated or moved by a power of two does not match.
        bytes[i] = static_cast<char>(i * 31 % 251);
    }
    ASSERT_TRUE(atomic_replace(target, bytes));
    const auto back = read_file(target);
    ASSERT_TRUE(back);
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
    EXPECT_TRUE(*back == bytes);

    // Empty content is a valid replacement: the target ends up with no bytes, and reading it gives
    // an empty string, not an error.
    ASSERT_TRUE(atomic_replace(target, ""));
    EXPECT_EQ(read_file(target), std::string());
}

TEST(AtomicReplace, ModeIsExactWhenGivenElseUmaskApplies) {
    TempDir temp;
    // Takes away all rights of group and others. A mode merely passed to open would turn 0644 into
    // 0600, so the first check shows that a given mode holds against the umask.
    ScopedUmask mask(077);
    ASSERT_TRUE(atomic_replace(temp.path() / "shared", "x", with_mode(0644)));
    EXPECT_EQ(permissions(temp.path() / "shared"), 0644u);
    ASSERT_TRUE(atomic_replace(temp.path() / "key", "x", with_mode(0600)));
    EXPECT_EQ(permissions(temp.path() / "key"), 0600u);
    ASSERT_TRUE(atomic_replace(temp.path() / "plain", "x"));
    EXPECT_EQ(permissions(temp.path() / "plain"), 0600u);  // 0644 less the umask
}

TEST(AtomicReplace, FailureLeavesTargetAndFolderAsTheyWere) {
    TempDir temp;
    // A non-empty folder cannot be renamed over, so the failure comes after the write.
    const auto target = temp.path() / "occupied";
    std::filesystem::create_directories(target / "inside");

    const auto result = atomic_replace(target, "bytes");
    // Which of the two codes comes back is left open, as the system may report either for a rename
    // onto a filled folder.
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error() == std::errc::is_a_directory ||
                result.error() == std::errc::directory_not_empty)
        << result.error().message();
    EXPECT_EQ(entries(temp.path()), std::vector<std::string>{"occupied"});
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
}

TEST(AtomicReplace, WritesThroughLinksAndKeepsThem) {
    TempDir temp;
    namespace fs = std::filesystem;
    const auto shared = temp.path() / "shared";
    const auto own = temp.path() / "own";
    write_file(shared / "real.json", "old");
    fs::create_directories(own / "hop");
    // own/index.json -> hop/middle (relative to own/) -> ../../shared/real.json (relative to hop/)
    fs::create_symlink("hop/middle", own / "index.json");
    fs::create_symlink("../../shared/real.json", own / "hop" / "middle");

    // Both hops are relative, each to the folder its own link lies in. Resolving the second
    // against own/ instead of own/hop/ would miss the real file.
    ASSERT_TRUE(atomic_replace(own / "index.json", "new"));
    EXPECT_EQ(contents(shared / "real.json"), "new");
    EXPECT_TRUE(fs::is_symlink(own / "index.json"));
    EXPECT_TRUE(fs::is_symlink(own / "hop" / "middle"));
    // Neither the folder of the real file nor that of the links may keep a temporary file.
    EXPECT_EQ(entries(shared), std::vector<std::string>{"real.json"});
    EXPECT_EQ(entries(own), (std::vector<std::string>{"hop", "index.json"}));

    // A dangling link: the file is made where it points.
    fs::create_symlink(shared / "later.json", own / "later.json");
    ASSERT_TRUE(atomic_replace(own / "later.json", "made"));
    EXPECT_EQ(contents(shared / "later.json"), "made");
    EXPECT_TRUE(fs::is_symlink(own / "later.json"));

    // Links that lead round in a circle end in an error, leaving both.
    fs::create_symlink("ring-b", own / "ring-a");
    fs::create_symlink("ring-a", own / "ring-b");
    // Each ring link points at the other, so following them never reaches a file; the call has to
    // give up by itself.
    const auto ring = atomic_replace(own / "ring-a", "x");
    ASSERT_FALSE(ring);
    EXPECT_EQ(ring.error(), std::errc::too_many_symbolic_link_levels);
    EXPECT_TRUE(fs::is_symlink(own / "ring-a"));
    EXPECT_TRUE(fs::is_symlink(own / "ring-b"));
}

TEST(AtomicReplace, MissingFolderIsReported) {
    TempDir temp;
    // The parent folder is not created on the way: the listing below stays empty.
    const auto result = atomic_replace(temp.path() / "absent" / "file", "bytes");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(entries(temp.path()).empty());
}

TEST(AtomicReplace, NamedTemporaryFile) {
    TempDir temp;
    const auto target = temp.path() / "state";

    // The chosen temporary name is gone after success, since the temporary file has become the
    // target.
    ASSERT_TRUE(atomic_replace(target, "first", named("state.partial")));
    EXPECT_EQ(contents(target), "first");
    EXPECT_EQ(entries(temp.path()), std::vector<std::string>{"state"});

    // Someone else's file of that name is neither used nor removed.
    write_file(temp.path() / "state.partial", "theirs");
    // The name is taken, so the call fails before the target changes: "first" is still there, and
    // so is the other file's content.
    const auto busy = atomic_replace(target, "second", named("state.partial"));
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error(), std::errc::file_exists);
    EXPECT_EQ(contents(temp.path() / "state.partial"), "theirs");
    EXPECT_EQ(contents(target), "first");

    // The temporary name must be a plain file name. One with a separator or ".." could place the
    // file outside the target's folder.
    for (const char* bad : {"../escape", "sub/name", ".."}) {
        const auto refused = atomic_replace(target, "third", named(bad));
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error(), std::errc::invalid_argument) << bad;
    }
    EXPECT_EQ(contents(target), "first");
}

TEST(RemoveStaleTemporaries, OnlyPlainLeftoversOfEndedWriters) {
    TempDir temp;
    const std::string dead = std::to_string(test_kit::ended_pid());
    const std::string live = std::to_string(::getpid());
    // The last marker in a name decides. In the third name, reading the first one would find pid 1
    // instead of the ended writer.
    const std::vector<std::string> stale = {
        "settings.json.tmp-" + dead + "-1718000000123456789", "msa_accounts.tmp-" + dead + "-5",
        "a.tmp-1-2.json.tmp-" + dead + "-7",  // the target's own name may look like one
    };
    // Each of these breaks one condition: no marker, a writer still running, a last number that is
    // missing or not all digits, an empty pid, nothing before the marker, or text after the
    // number. Pid 0 is refused, and so is a pid of twenty nines, which is beyond 64 bits.
    std::vector<std::string> kept = {
        "settings.json",
        "settings.json.tmp-" + live + "-1",  // its writer still runs
        "settings.json.tmp-" + dead + "-",
        "settings.json.tmp-" + dead + "-12x",
        "settings.json.tmp--1",
        "settings.json.tmp-" + dead,
        ".tmp-" + dead + "-1",
        "x.tmp-" + dead + "-1.part",
        "x.tmp-0-1",
        "x.tmp-99999999999999999999-1",
    };
    for (const auto& name : stale) {
        write_file(temp.path() / name, "partial");
    }
    for (const auto& name : kept) {
        write_file(temp.path() / name, "keep");
    }
    // A folder, a link and a file one level down are never touched.
    std::filesystem::create_directories(temp.path() / ("dir.tmp-" + dead + "-1") /
                                        ("x.tmp-" + dead + "-1"));
    std::filesystem::create_symlink(temp.path() / "settings.json",
                                    temp.path() / ("link.tmp-" + dead + "-1"));
    // Added after the loop that writes the kept files, because these two exist as a folder and a
    // link.
    kept.push_back("dir.tmp-" + dead + "-1");
    kept.push_back("link.tmp-" + dead + "-1");
    std::sort(kept.begin(), kept.end());

    EXPECT_EQ(remove_stale_temporaries(temp.path()), stale.size());
    EXPECT_EQ(entries(temp.path()), kept);
    EXPECT_TRUE(std::filesystem::exists(temp.path() / ("dir.tmp-" + dead + "-1") /
                                        ("x.tmp-" + dead + "-1")));
    EXPECT_EQ(contents(temp.path() / "settings.json"), "keep");
    // A second sweep finds nothing left to remove, which is a success with count 0; a missing
    // folder, below, is an error.
    EXPECT_EQ(remove_stale_temporaries(temp.path()), 0u);

    const auto missing = remove_stale_temporaries(temp.path() / "nothing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

// Told what its writers' temporaries are named after, the sweep leaves a look-alike of another.
TEST(RemoveStaleTemporaries, OfNamedFilesOnly) {
    TempDir temp;
    const std::string dead = std::to_string(test_kit::ended_pid());
    const std::string live = std::to_string(::getpid());
    // The first three have a listed head and an ended writer and must go. The others stay:
    // notes.txt is not listed, "settings" is only the start of a listed head, and the last one's
    // writer still runs.
    for (const auto& name : {"settings.json.tmp-" + dead + "-1", "msa_accounts.tmp-" + dead + "-2",
                             "a.tmp-1-2.json.tmp-" + dead + "-3", "notes.txt.tmp-" + dead + "-4",
                             "settings.tmp-" + dead + "-5", "settings.json.tmp-" + live + "-6"})
        write_file(temp.path() / name, "partial");
    const std::set<std::string, std::less<>> heads = {"settings.json", "msa_accounts",
                                                      "a.tmp-1-2.json"};
    EXPECT_EQ(remove_stale_temporaries_of(temp.path(), heads), 3u);
    EXPECT_EQ(entries(temp.path()), (std::vector<std::string>{"notes.txt.tmp-" + dead + "-4",
                                                              "settings.json.tmp-" + live + "-6",
                                                              "settings.tmp-" + dead + "-5"}));
}

TEST(ReadFile, ReportsMissingFileAndFolder) {
    TempDir temp;
    const auto missing = read_file(temp.path() / "nothing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);

    // A folder can be opened for reading on Linux, so this failure has to be told apart from a
    // missing file.
    const auto folder = read_file(temp.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), std::errc::is_a_directory);
}

}  // namespace
}  // namespace platform
