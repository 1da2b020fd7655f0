// The profiles of app.db, the choice of the app's folder, the search over both launchers with
// its sort, and a database locked by its owner.
#include "vexora-core/import/modrinth_app.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/base64.hpp"
#include "sqlite_fixture.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/import/importable.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using import_testing::kProfilesTable;
using import_testing::run_sql;
using test_kit::write_file;

// The search for launchers takes no path and finds them under root_/data, so the tests build their
// app folders there.
class ModrinthApp : public testing::TempHome {
protected:
    fs::path roaming() const { return root_ / "data"; }
    fs::path app() const { return roaming() / "ModrinthApp"; }
};

// Eight rows go in and six come out, in insertion order. "nullname" is dropped for its null name
// and "blob" for a game version that is a blob and not text.
TEST_F(ModrinthApp, ReadsTheProfileRows) {
    write_file(app() / "icon.png", "A");
    write_file(app() / "profiles" / "rel" / "pic.webp", "W");
    write_file(root_ / "elsewhere" / "abs.gif", "G");
    const std::string abs = (root_ / "elsewhere" / "abs.gif").string();
    const std::string missing = (root_ / "elsewhere" / "none.gif").string();
    run_sql(app() / "app.db", std::string(kProfilesTable) + R"(
        INSERT INTO profiles VALUES ('fab', 'Fab', NULL, '1.20.1', 'Fabric', '0.15.0', '["G1", "G2"]', 'proj', NULL);
        INSERT INTO profiles VALUES ('nullname', NULL, NULL, '1.20.1', 'fabric', NULL, NULL, NULL, NULL);
        INSERT INTO profiles VALUES ('blob', 'Blob', NULL, X'31', 'fabric', NULL, NULL, NULL, NULL);
        INSERT INTO profiles VALUES ('packed', 'Packed', 'icon.png', '1.21', 'NeoForge', '', '[]', 'P', 'V');
        INSERT INTO profiles VALUES ('rel', 'Rel', 'pic.webp', '1.21', 'vanilla', NULL, '[""]', '', 'V');
        INSERT INTO profiles VALUES ('abs', 'Abs', ')" +
                                  abs + R"(', '1.21', 'quilt', '0.1', NULL, NULL, NULL);
        INSERT INTO profiles VALUES ('gone', 'Gone', ')" +
                                  missing + R"(', '1.21', 'quilt', NULL, '[5]', NULL, NULL);
        INSERT INTO profiles VALUES ('norel', 'NoRel', 'none.png', '1.21', 'ΣΑ', NULL, NULL, NULL, NULL);
    )");
    const auto rows = read_modrinth_app_profiles(app());
    ASSERT_EQ(rows.size(), 6u);
    const ImportableInstance& fab = rows[0];
    EXPECT_EQ(fab.source, "modrinth");
    EXPECT_EQ(fab.key, "fab");
    EXPECT_EQ(fab.name, "Fab");
    EXPECT_EQ(fab.minecraft, "1.20.1");
    // The row says "Fabric"; loader names are lower-cased on reading.
    EXPECT_EQ(fab.loader, "fabric");
    EXPECT_EQ(fab.loader_version, "0.15.0");
    // An instance has one group, so the first of the list is taken.
    EXPECT_EQ(fab.group, "G1");
    EXPECT_EQ(fab.icon, std::nullopt);
    EXPECT_EQ(fab.path, (app() / "profiles" / "fab").string());
    EXPECT_EQ(fab.notes, std::nullopt);
    EXPECT_EQ(fab.pack_provider, std::nullopt);  // only the project id is set

    const ImportableInstance& packed = rows[1];
    EXPECT_EQ(packed.key, "packed");
    EXPECT_EQ(packed.loader, "neoforge");
    // An empty loader version is read as none.
    EXPECT_EQ(packed.loader_version, std::nullopt);
    EXPECT_EQ(packed.group, std::nullopt);
    // A relative icon path is looked up in the app folder; the image is embedded as a data URL
    // with its type.
    EXPECT_EQ(packed.icon, "data:image/png;base64," + platform::encode_base64("A"));
    EXPECT_EQ(packed.pack_provider, "modrinth");
    EXPECT_EQ(packed.pack_id, "P");
    EXPECT_EQ(packed.pack_version, "V");

    EXPECT_EQ(rows[2].icon,
              "data:image/webp;base64," + platform::encode_base64("W"));  // beside the profile
    // A first group that is an empty string counts as no group.
    EXPECT_EQ(rows[2].group, std::nullopt);
    // The pack needs both ids, and here the project id is empty while the version is set.
    EXPECT_EQ(rows[2].pack_provider, std::nullopt);
    EXPECT_EQ(rows[3].icon, "data:image/gif;base64," + platform::encode_base64("G"));
    EXPECT_EQ(rows[4].key, "gone");
    // An icon file that is missing costs the row its icon, not its place in the list.
    EXPECT_EQ(rows[4].icon, std::nullopt);
    // The first group is the number 5, not a string.
    EXPECT_EQ(rows[4].group, std::nullopt);
    EXPECT_EQ(rows[5].icon, std::nullopt);
    EXPECT_EQ(rows[5].loader, "σα");  // full lower-casing, final sigma included
}

// Each step breaks the database in another way, and each must give an empty list: no file, a
// folder in its place, no profiles table, and an empty file. SQLite takes a zero-length file for a
// valid empty database, so the last case fails at the missing table and not at the open.
TEST_F(ModrinthApp, NoDatabaseOrNoTableGivesNothing) {
    fs::create_directories(app());
    EXPECT_TRUE(read_modrinth_app_profiles(app()).empty());
    fs::create_directories(app() / "app.db");
    EXPECT_TRUE(read_modrinth_app_profiles(app()).empty());
    fs::remove(app() / "app.db");
    run_sql(app() / "app.db", "CREATE TABLE other (x TEXT);");
    EXPECT_TRUE(read_modrinth_app_profiles(app()).empty());
    write_file(roaming() / "blank" / "app.db", "");
    EXPECT_TRUE(read_modrinth_app_profiles(roaming() / "blank").empty());
}

TEST_F(ModrinthApp, FolderChoice) {
    EXPECT_EQ(modrinth_app_folder(roaming()), std::nullopt);
    // A plain file with the preferred name does not count, so the older folder is chosen.
    write_file(roaming() / "ModrinthApp", "a file, not the folder");
    fs::create_directories(roaming() / "com.modrinth.theseus");
    EXPECT_EQ(modrinth_app_folder(roaming()), roaming() / "com.modrinth.theseus");
    // With both folders present ModrinthApp wins.
    fs::remove(roaming() / "ModrinthApp");
    fs::create_directories(roaming() / "ModrinthApp");
    EXPECT_EQ(modrinth_app_folder(roaming()), roaming() / "ModrinthApp");
}

// Names are compared without regard to case, so "alpha" and "Alpha" are equal, and the stable sort
// keeps the Prism entry first because that launcher is read first. "alphabet" follows as the
// longer word. "Éclair" comes last, after "Zeta", since the order goes by character codes and not
// by a language's alphabet.
TEST_F(ModrinthApp, SearchBothLaunchersSortedStably) {
    EXPECT_TRUE(find_importable_instances().empty());
    const fs::path prism = roaming() / "PrismLauncher" / "instances";
    write_file(prism / "a" / "instance.cfg", "[General]\nname=alpha\n");
    write_file(prism / "a" / "mmc-pack.json", "{}");
    write_file(prism / "z" / "instance.cfg", "[General]\nname=Éclair\n");
    write_file(prism / "z" / "mmc-pack.json", "{}");
    run_sql(app() / "app.db", std::string(kProfilesTable) + R"(
        INSERT INTO profiles VALUES ('z', 'Zeta', NULL, '1', 'fabric', NULL, NULL, NULL, NULL);
        INSERT INTO profiles VALUES ('A', 'Alpha', NULL, '1', 'fabric', NULL, NULL, NULL, NULL);
        INSERT INTO profiles VALUES ('ab', 'alphabet', NULL, '1', 'fabric', NULL, NULL, NULL, NULL);
    )");
    // Beside ModrinthApp, the older folder is not read.
    run_sql(roaming() / "com.modrinth.theseus" / "app.db",
            std::string(kProfilesTable) +
                "INSERT INTO profiles VALUES ('old', 'Old', NULL, '1', 'fabric', NULL, NULL, NULL, "
                "NULL);");
    std::vector<std::string> order;
    for (const auto& e : find_importable_instances()) order.push_back(e.source + ":" + e.name);
    EXPECT_EQ(order, (std::vector<std::string>{"prism:alpha", "modrinth:Alpha", "modrinth:alphabet",
                                               "modrinth:Zeta", "prism:Éclair"}));
}

// Holds an exclusive lock on the database from another connection until `release` is set.
class LockHolder {
public:
    // Returns only after the thread has reported through the promise, so a test can start reading
    // at once without racing the lock.
    explicit LockHolder(const fs::path& file) {
        std::promise<void> locked;
        auto taken = locked.get_future();
        thread_ = std::thread([this, file, locked = std::move(locked)]() mutable {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            // An exclusive transaction keeps other connections from reading too, where a plain
            // write lock could still let them in.
            sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
            locked.set_value();
            while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        taken.wait();
    }
    // The flag has to be set before the join, since the thread loops until it sees it.
    ~LockHolder() {
        release_ = true;
        thread_.join();
    }
    // Atomic because the holding thread polls it while another thread sets it.
    std::atomic<bool> release_ = false;

private:
    std::thread thread_;
};

// The first read outlasts a lock of one second, well within the wait of five, and gets its row.
// The second meets a lock that stays and must give up with an empty list, so this test takes about
// six seconds.
TEST_F(ModrinthApp, LockedDatabaseIsWaitedForUpToFiveSeconds) {
    run_sql(
        app() / "app.db",
        std::string(kProfilesTable) +
            "INSERT INTO profiles VALUES ('p', 'P', NULL, '1', 'fabric', NULL, NULL, NULL, NULL);");
    {
        LockHolder holder(app() / "app.db");
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            holder.release_ = true;
        });
        EXPECT_EQ(read_modrinth_app_profiles(app()).size(), 1u);
        // Joined before the block ends, because the releasing thread writes to the holder, which
        // is destroyed there. That also frees the lock for the second holder.
        releaser.join();
    }
    // Held until the reader has given up.
    LockHolder holder(app() / "app.db");
    EXPECT_TRUE(read_modrinth_app_profiles(app()).empty());
}

}  // namespace
}  // namespace vexora
