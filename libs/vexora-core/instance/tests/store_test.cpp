/*
 * Checks how instance records are created, found, changed and deleted on disk, where an instance
 * is a folder below instances holding an instance.json. Names are first made unique, then turned
 * into ids, and the record is written under an id that is still free. Listing reads every record
 * and fails as a whole if one is broken, while loading touches just the one asked for. Several
 * tests run threads against the same data folder to show that no id is given twice and no change
 * is lost. The custom instance tests also cover choosing a loader version through a metadata
 * service.
 */
#include "vexora-core/instance/store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/full_disk.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/instance/custom_instance.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

class Store : public testing::TempHome {
protected:
    // The time is fixed, so records made by different calls differ only in what the test sets.
    Instance make(std::string id, std::string name) {
        Instance i;
        i.id = std::move(id);
        i.name = std::move(name);
        i.minecraft_version = "1.20.1";
        i.created_at = {1700000000, 0};
        return i;
    }
    void put(const Instance& i) { ASSERT_TRUE(create_instance(data_, i)); }
    // Goes around the store to plant a record that the store itself would not write, such as
    // broken JSON.
    void write_json(const std::string& id, std::string_view text) {
        std::filesystem::create_directories(data_ / "instances" / id);
        std::ofstream(data_ / "instances" / id / "instance.json") << text;
    }
};

TEST_F(Store, IdsAreSlugsOfTheName) {
    // Runs of other characters become one hyphen, and none is left at the ends: "Create: Above &
    // Beyond" gives create-above-beyond. A name without a usable letter or digit falls back to
    // "instance". The last name is written as two literals because a hex escape takes in every hex
    // digit after it and would swallow the "e".
    const std::pair<const char*, const char*> cases[] = {
        {"  My Pack!!  ", "my-pack"},
        {"Create: Above & Beyond", "create-above-beyond"},
        {"ÄÖÜ", "instance"},
        {"!!!", "instance"},
        {"", "instance"},
        {"\xE2\x80\x83Tab\tName\xC2\xA0", "tab-name"},
        {"1.20.1 Fabric", "1-20-1-fabric"},
        {"\xE2\x84\xAA"
         "elvin",
         "kelvin"},
    };
    // Asking for an id reserves nothing, which is why "instance" can come back for several names
    // here. It counts as taken only once a record exists.
    for (auto [name, id] : cases) EXPECT_EQ(new_instance_id(data_, name), id) << name;
    // The counter starts at 2 and goes up to the first free id: with my-pack taken the answer is
    // my-pack-2, and with that taken too, my-pack-3.
    put(make("my-pack", "My Pack"));
    EXPECT_EQ(new_instance_id(data_, "My Pack"), "my-pack-2");
    put(make("my-pack-2", "x"));
    EXPECT_EQ(new_instance_id(data_, "my pack"), "my-pack-3");
    put(make("instance", "y"));
    EXPECT_EQ(new_instance_id(data_, "???"), "instance-2");
    // A folder without instance.json is free for the taking.
    std::filesystem::create_directories(data_ / "instances" / "loose");
    EXPECT_EQ(new_instance_id(data_, "Loose"), "loose");
}

TEST_F(Store, NamesGetACounterOnAClash) {
    EXPECT_EQ(unique_instance_name(data_, "Pack"), "Pack");
    put(make("a", "Pack"));
    put(make("b", "Pack (2)"));
    // "Pack" and "Pack (2)" are both taken, so the counter moves on to 3.
    EXPECT_EQ(unique_instance_name(data_, "Pack"), "Pack (3)");
    // Names are compared with their case, unlike ids: "pack" is free beside "Pack", although both
    // would give the same slug.
    EXPECT_EQ(unique_instance_name(data_, "pack"), "pack");
    // A counter already in the name is treated as plain text and not raised, so a second one is
    // added behind it.
    EXPECT_EQ(unique_instance_name(data_, "Pack (2)"), "Pack (2) (2)");
    write_json("broken", "{");
    EXPECT_EQ(unique_instance_name(data_, "Pack"), "Pack");  // a failed listing counts as empty
}

TEST_F(Store, ListingSortsAndSkipsWhatIsNoInstance) {
    // The instances folder need not exist yet; that is an empty listing and not an error.
    EXPECT_TRUE(list_instances(data_)->empty());
    Instance featured = make("f", "zulu");
    featured.featured = true;
    Instance pinned = make("p", "yankee");
    pinned.pinned = true;
    // Created out of order, so the expected order can only come from sorting: featured first, then
    // pinned, then by name without regard to case, which puts "Beta" between "alpha" and "beta2".
    for (const auto& i : {make("c", "beta2"), make("a", "alpha"), pinned, make("b", "Beta"),
                          featured, make("d", "Pack"), make("e", "Pack")})
        put(i);
    std::filesystem::create_directories(data_ / "instances" / "empty-folder");
    // Neither a folder without a record nor a loose file counts as an instance, and neither makes
    // the listing fail.
    std::ofstream(data_ / "instances" / "stray.json") << "{}";
    auto listed = list_instances(data_);
    ASSERT_TRUE(listed);
    std::vector<std::string> names;
    for (const auto& i : *listed) names.push_back(i.name);
    ASSERT_EQ(names.size(), 7u);
    // The two records named "Pack" are left to the count of 7 above, since their names cannot tell
    // them apart.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"zulu", "yankee", "alpha", "Beta", "beta2"}));
}

TEST_F(Store, ABrokenRecordFailsTheListingOnly) {
    put(make("good", "Good"));
    // Valid JSON that lacks a required field. The text is 12 characters long, and the missing name
    // is noticed at the closing brace, hence column 12 in the message.
    write_json("bad", R"({"id":"bad"})");
    auto listed = list_instances(data_);
    ASSERT_FALSE(listed);
    path bad = data_ / "instances" / "bad" / "instance.json";
    EXPECT_EQ(listed.error().message(), "failed to (de)serialize " + bad.string() +
                                            ": missing field `name` at line 1 column 12");
    EXPECT_TRUE(load_instance(data_, "good"));
}

TEST_F(Store, CreateSaveLoadDelete) {
    Instance i = make("one", "One");
    auto created = create_instance(data_, i);
    ASSERT_TRUE(created);
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "instances" / "one" / "minecraft"));
    EXPECT_EQ(create_instance(data_, i).error().message(),
              "an instance with id 'one' already exists");
    i.notes = "changed";
    // Removed by hand to show that a save puts the game folder back and does not only write the
    // record.
    std::filesystem::remove_all(data_ / "instances" / "one" / "minecraft");
    ASSERT_TRUE(save_instance(data_, i));
    EXPECT_TRUE(
        std::filesystem::is_directory(data_ / "instances" / "one" / "minecraft"));  // made again
    EXPECT_EQ(load_instance(data_, "one")->notes, "changed");

    Instance ghost = make("ghost", "Ghost");
    // Saving needs an existing record. It must not create one, or a late save could bring a
    // deleted instance back.
    EXPECT_EQ(save_instance(data_, ghost).error().message(), "instance 'ghost' was not found");
    EXPECT_FALSE(std::filesystem::exists(data_ / "instances" / "ghost"));

    // Ids that are not plain folder names get the same answer as missing ones. For deletion this
    // matters most: the empty id would name the whole instances folder and ".." the data folder,
    // so "one" is checked afterwards.
    for (const char* bad : {"", "..", "a/b", "a\\b", "c:"}) {
        EXPECT_EQ(load_instance(data_, bad).error().message(),
                  std::string("instance '") + bad + "' was not found");
        EXPECT_EQ(delete_instance_files(data_, bad).error().message(),
                  std::string("instance '") + bad + "' was not found");
        Instance odd = make(bad, "x");
        EXPECT_EQ(create_instance(data_, odd).error().message(),
                  std::string("instance '") + bad + "' was not found");
    }
    EXPECT_TRUE(std::filesystem::exists(data_ / "instances" / "one"));

    Instance featured = make("feat", "Featured");
    featured.featured = true;
    put(featured);
    // The featured flag is read from the stored record, and the refusal comes before anything is
    // deleted.
    EXPECT_EQ(delete_instance_files(data_, "feat").error().message(),
              "modpack error: Featured packs can't be deleted");
    EXPECT_TRUE(std::filesystem::exists(data_ / "instances" / "feat"));
    ASSERT_TRUE(delete_instance_files(data_, "one"));
    EXPECT_FALSE(std::filesystem::exists(data_ / "instances" / "one"));
    EXPECT_EQ(delete_instance_files(data_, "one").error().message(),
              "instance 'one' was not found");
}

TEST_F(Store, ConcurrentChangesOfOneInstanceAreAllKept) {
    put(make("x", "X"));
    auto worker = [&](std::string prefix) {
        for (int n = 0; n < 40; ++n)
            ASSERT_TRUE(modify_instance(
                data_, "x", [&](Instance& i) { i.tags.push_back(prefix + std::to_string(n)); }));
    };
    std::thread a(worker, "a"), b(worker, "b");
    a.join();
    b.join();
    // Two threads add 40 tags each, so 80 means that no save replaced another.
    EXPECT_EQ(load_instance(data_, "x")->tags.size(), 80u);
}

TEST_F(Store, CreatorsAtTheSameTimeGetAnIdEach) {
    constexpr int kCreators = 8;
    std::vector<std::string> ids(kCreators);
    std::vector<std::thread> creators;
    for (int n = 0; n < kCreators; ++n)
        creators.emplace_back([&, n] {
            // All threads ask for the same name, so choosing the name, choosing the id and writing
            // the record have to hold together as one step.
            auto made = create_custom_instance(data_, platform::load_endpoints(data_), "Same",
                                               "1.21", "vanilla", "");
            // Each thread writes only its own slot, so the vector needs no lock. A failed creation
            // leaves its slot empty.
            if (made) ids[n] = made->id;
        });
    for (auto& t : creators) t.join();
    std::set<std::string> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), std::size_t{kCreators});
    // The count alone would miss one failure: seven ids and one empty text are also eight distinct
    // values.
    EXPECT_FALSE(distinct.contains(""));
    auto listed = list_instances(data_);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), std::size_t{kCreators});
    std::set<std::string> names;
    for (const auto& i : *listed) names.insert(i.name);
    EXPECT_EQ(names.size(), std::size_t{kCreators});  // "Same", "Same (2)", ...
}

// Without the creators' lock of one process: the record's exclusive making decides, so
// creators of one name each get an id of their own and no record is written over.
TEST_F(Store, CreatorsOfNewIdsTakeTheNextFreeOne) {
    constexpr int kCreators = 8;
    std::vector<std::string> ids(kCreators);
    std::vector<std::thread> creators;
    for (int n = 0; n < kCreators; ++n)
        creators.emplace_back([&, n] {
            // The id is left empty because the call fills it in. The thread's number serves as the
            // name and later shows whose record is stored under which id.
            auto made = create_instance_with_new_id(data_, make({}, std::to_string(n)), "Same");
            if (made) ids[n] = made->id;
        });
    for (auto& t : creators) t.join();
    std::set<std::string> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), std::size_t{kCreators});
    // Eight distinct ids with "same-8" as the highest counter mean that no number was skipped:
    // same, then same-2 to same-8.
    EXPECT_TRUE(distinct.contains("same") && distinct.contains("same-8"));
    // Each creator finds its own number under the id it was given, so nobody wrote over a record
    // made by another.
    for (int n = 0; n < kCreators; ++n)
        EXPECT_EQ(load_instance(data_, ids[n])->name, std::to_string(n));
}

// Deletions while others list and delete: a listing passes over what goes during its walk, and
// of two deleters of one instance one deletes it and the other finds none.
TEST_F(Store, ListingsAndDeletersAtTheSameTime) {
    for (int n = 0; n < 20; ++n) put(make("keep-" + std::to_string(n), "Keep"));
    std::atomic<bool> done = false;
    std::atomic<int> failed_listings = 0;
    // Lists without pause until told to stop, so that listings fall into the middle of deletions.
    // A record that vanishes between being seen and being read must not count as a failure.
    std::thread lister([&] {
        while (!done)
            if (!list_instances(data_)) ++failed_listings;
    });
    std::vector<std::string> unexpected;
    for (int round = 0; round < 150; ++round) {
        // Made anew in each round, so the id must be free again once the previous round's deletion
        // is over.
        ASSERT_TRUE(create_instance(data_, make("gone", "Gone")));
        std::string outcomes[2];
        std::thread a([&] {
            auto r = delete_instance_files(data_, "gone");
            outcomes[0] = r ? "deleted" : r.error().message();
        });
        auto r = delete_instance_files(data_, "gone");
        outcomes[1] = r ? "deleted" : r.error().message();
        a.join();
        // Either thread may win. Sorting puts "deleted" before the "instance" message, so one
        // comparison covers both outcomes.
        std::ranges::sort(outcomes);
        if (outcomes[0] != "deleted" || outcomes[1] != "instance 'gone' was not found")
            unexpected.push_back(outcomes[0] + " / " + outcomes[1]);
    }
    // Has to come before the join, since the lister runs until it sees this flag.
    done = true;
    lister.join();
    EXPECT_EQ(failed_listings, 0);
    EXPECT_EQ(unexpected, std::vector<std::string>{});
    // Counts raw folder entries and not listed instances, so a half-deleted or renamed remainder
    // would show up beside the 20 that stay.
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(data_ / "instances"))
        ++left;
    EXPECT_EQ(left, 20u);
}

TEST_F(Store, CustomInstances) {
    // Every loader service at an address where nothing answers.
    std::filesystem::create_directories(data_);
    std::ofstream(data_ / "endpoints.json")
        << R"({"forge_maven":"http://127.0.0.1:9","neoforge_maven":"http://127.0.0.1:9",
        "fabric_meta":"http://127.0.0.1:9","quilt_meta":"http://127.0.0.1:9"})";
    // A blank name is replaced by one made from loader and game version, and the loader is
    // recognised in any case. The exact version is stored as given, without an answer from the
    // service.
    auto first = create_custom_instance(data_, platform::load_endpoints(data_), "   ", "1.20.1",
                                        "FABRIC", "1.2.3");
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->name, "Fabric 1.20.1");
    EXPECT_EQ(first->id, "fabric-1-20-1");
    EXPECT_EQ(first->loader, LoaderKind::Fabric);
    EXPECT_EQ(first->loader_version, LoaderVersion::exact("1.2.3"));
    EXPECT_EQ(first->icon, "builtin:box");
    EXPECT_TRUE(first->global_files_enabled);
    EXPECT_FALSE(first->modpack_locked || first->show_news || first->show_playercount);
    auto second = create_custom_instance(data_, platform::load_endpoints(data_), "   ", "1.20.1",
                                         "FABRIC", "1.2.3");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "Fabric 1.20.1 (2)");
    // The name gets its counter first and the id follows from it: "Fabric 1.20.1 (2)" becomes
    // fabric-1-20-1-2.
    EXPECT_EQ(second->id, "fabric-1-20-1-2");
    // No lookup for vanilla; a failed lookup keeps the stable channel.
    EXPECT_EQ(
        create_custom_instance(data_, platform::load_endpoints(data_), "V", "1.21", "vanilla", "")
            ->loader_version,
        LoaderVersion::stable());
    EXPECT_EQ(
        create_custom_instance(data_, platform::load_endpoints(data_), "F", "1.21", "forge", "")
            ->loader_version,
        LoaderVersion::stable());
    // "Snapshot" selects the unstable channel, which is stored as a channel and not resolved to a
    // version.
    EXPECT_EQ(create_custom_instance(data_, platform::load_endpoints(data_), "S", "1.21", "quilt",
                                     "Snapshot")
                  ->loader_version,
              LoaderVersion::unstable());
}

// A creation that the disk has no room for leaves nothing of the instance behind.
TEST_F(Store, ACreationOnAFullDiskLeavesNothing) {
    const std::filesystem::path instances = data_ / "instances";
    auto run = test_kit::run_on_full_disk(
        instances, [] {},
        [&] {
            auto made = create_custom_instance(data_, platform::load_endpoints(data_), "Full",
                                               "1.21", "vanilla", "");
            // The outcome comes first, then the name of whatever is left in the folder. The filler
            // file belongs to the full-disk setup and is left out.
            std::string out = made ? "created" : made.error().message();
            for (const auto& entry : std::filesystem::directory_iterator(instances))
                if (entry.path().filename() != ".filler")
                    out += "\n" + entry.path().filename().string();
            return out;
        });
    ASSERT_TRUE(run) << run.error();
    EXPECT_TRUE(run->output.starts_with("i/o error on ")) << run->output;
    // The error must be the very end of the output, because a leftover entry would add a line
    // behind it. Which of the two errors appears depends on how the disk was made to run out, so
    // the number follows the reported refusal.
    EXPECT_TRUE(run->output.ends_with(
        run->refusal + (run->refusal == "File too large" ? " (os error 27)" : " (os error 28)")))
        << run->output << " (nothing may follow the error)";
}

// A stable choice is pinned through the loader's list from the services the data folder's
// endpoints name.
TEST_F(Store, CustomInstancesPinAStableChoice) {
    test_kit::LocalServer meta;
    std::atomic<int> requests{0};
    // The handler below refers to this variable, so giving it a new text later changes what the
    // running server answers. The first entry is not stable, so taking simply the newest would
    // give a wrong pin.
    std::string body = R"([{"loader":{"version":"0.17.0-beta","stable":false},"intermediary":{}},
                           {"loader":{"version":"0.16.9","stable":true},"intermediary":{}},
                           {"loader":{"version":"0.16.8","stable":true},"intermediary":{}}])";
    // One route serves both loaders, as the pattern accepts either version of the path.
    meta.http.Get(R"(/v[23]/versions/loader/1\.20\.1)",
                  [&](const httplib::Request&, httplib::Response& res) {
                      ++requests;
                      res.set_content(body, "application/json");
                  });
    ASSERT_TRUE(meta.start());
    std::filesystem::create_directories(data_);
    std::ofstream(data_ / "endpoints.json")
        << R"({"fabric_meta":")" << meta.base() << R"(","quilt_meta":")" << meta.base() << R"("})";

    // The words are matched without regard to case or surrounding spaces. 0.16.5 is not in the
    // served list and is still kept, so an exact version is not checked against it.
    const std::pair<const char*, LoaderVersion> choices[] = {
        {"Latest", LoaderVersion::exact("0.16.9")},
        {" STABLE ", LoaderVersion::exact("0.16.9")},
        {"snapshot", LoaderVersion::unstable()},
        {"0.16.5", LoaderVersion::exact("0.16.5")},
    };
    for (const auto& [text, want] : choices) {
        auto made = create_custom_instance(data_, platform::load_endpoints(data_), "F", "1.20.1",
                                           "fabric", text);
        ASSERT_TRUE(made) << made.error().message();
        EXPECT_EQ(made->loader_version, want) << text;
    }
    // Only the two stable choices asked the service, once each. The unstable and the exact one
    // need no list.
    EXPECT_EQ(requests, 2);
    // None stable: the newest entry.
    body =
        R"([{"loader":{"version":"0.1.0-beta"},"intermediary":{}},{"loader":{"version":"0.0.9"},"intermediary":{}}])";
    EXPECT_EQ(
        create_custom_instance(data_, platform::load_endpoints(data_), "Q", "1.20.1", "quilt", "")
            ->loader_version,
        LoaderVersion::exact("0.1.0-beta"));
    EXPECT_EQ(
        create_custom_instance(data_, platform::load_endpoints(data_), "V", "1.20.1", "vanilla", "")
            ->loader_version,
        LoaderVersion::stable());
    // The quilt lookup made the third request, and vanilla made none.
    EXPECT_EQ(requests, 3);
    meta.stop();
    // With the server gone, the creation still succeeds and keeps the channel. An answer from
    // before is not used in its place.
    EXPECT_EQ(create_custom_instance(data_, platform::load_endpoints(data_), "U", "1.20.1",
                                     "fabric", "latest")
                  ->loader_version,
              LoaderVersion::stable());
}

}  // namespace
}  // namespace vexora
