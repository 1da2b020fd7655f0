/*
 * Gives each test a sandbox, a fake web server and a harness process that starts on first use.
 * SetUp starts the server and writes endpoints.json, which points the service names at that
 * server; files a test writes before its first dispatch() call are in place when the harness
 * starts. Instances are made through harness commands but read back straight from disk.
 * events_until turns the harness's output lines into events that keep their payload both parsed
 * and as raw text.
 */
#include "modpack_kit.hpp"

#include <fstream>
#include <sstream>

#include "harness_path.hpp"
#include "platform/atomic_file.hpp"
#include "test_kit/files.hpp"

namespace fs = std::filesystem;

namespace e2e {

void ModpackFixture::SetUp() {
    // A fatal failure inside find_harness returns only from that function; the wrapper makes SetUp
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(find_harness(harness_));
    ASSERT_TRUE(web_.start());
    // data_dir() must exist before write_endpoints() puts its file there.
    fs::create_directories(data_dir());
    fs::create_directories(scratch());
    write_endpoints();
}

void ModpackFixture::TearDown() {
    // A test that never called dispatch() has no harness to finish.
    if (dispatch_) dispatch_->finish();
}

fs::path ModpackFixture::instance_dir(const std::string& id) const {
    return data_dir() / "instances" / id;
}

fs::path ModpackFixture::game_dir(const std::string& id) const {
    return instance_dir(id) / "minecraft";
}

void ModpackFixture::write_endpoints(const std::map<std::string, std::string>& extra) {
    Json names = {
        {"modrinth_api", base() + kModrinth},
        {"modrinth_site", base() + kModrinthSite},
        {"curseforge_api", base() + kCurseforge},
        {"curseforge_proxy", base() + kCurseforgeProxy},
        {"curseforge_cdn", base() + kCurseforgeCdn},
        {"curseforge_web", base() + kCurseforgeWeb},
        {"github_api", base() + kGithubApi},
        {"github_raw", base() + kGithubRaw},
        {"github_web", base() + kGithubWeb},
    };
    // An entry in `extra` replaces a default of the same name or adds a new one.
    for (const auto& [name, address] : extra) names[name] = address;
    ASSERT_TRUE(platform::atomic_replace(data_dir() / "endpoints.json", names.dump()));
}

void ModpackFixture::write_settings(const Json& keys) {
    Json settings = Json::object();
    const fs::path file = data_dir() / "settings.json";
    const std::string old = test_kit::contents(file);
    // "<missing>" is how contents() reports an absent file. Parsing runs without exceptions, so
    // broken text gives a discarded value, which the next check turns into an empty object.
    if (old != "<missing>") settings = Json::parse(old, nullptr, false);
    if (!settings.is_object()) settings = Json::object();
    // Keys are merged at the top level only: a nested object in `keys` replaces the old one whole.
    for (const auto& [k, v] : keys.items()) settings[k] = v;
    ASSERT_TRUE(platform::atomic_replace(file, settings.dump()));
}

Dispatch& ModpackFixture::dispatch() {
    if (!dispatch_) {
        dispatch_.emplace(harness_, sandbox_);
        EXPECT_EQ(dispatch_->error(), "");
    }
    return *dispatch_;
}

std::string ModpackFixture::make_instance(const std::string& name,
                                          const std::function<void(Json&)>& edit) {
    Json instance = dispatch().ok("create_custom_instance", {{"name", name},
                                                             {"minecraftVersion", "1.21.1"},
                                                             {"loader", "vanilla"},
                                                             {"loaderVersion", "stable"}});
    // The failure is recorded and an empty id returned, so the caller goes on but the test still
    // fails.
    if (!instance.is_object()) {
        ADD_FAILURE() << "create_custom_instance: " << instance.dump();
        return "";
    }
    // `edit` changes the full instance as the harness returned it, and the whole object is sent
    // back, so untouched fields keep their values.
    if (edit) {
        edit(instance);
        dispatch().ok("update_instance", {{"instance", instance}});
    }
    return instance.value("id", "");
}

std::string ModpackFixture::make_packwiz_instance(const std::string& name,
                                                  const std::string& pack_url, bool unsup) {
    return make_instance(name, [&](Json& i) {
        i["pack"] = {{"kind", "packwiz"}, {"url", pack_url}, {"unsup", unsup}};
    });
}

ModpackFixture::Json ModpackFixture::read_instance_json(const std::string& id) const {
    // Text that does not parse gives a discarded value instead of an exception.
    return Json::parse(test_kit::contents(instance_dir(id) / "instance.json"), nullptr, false);
}

std::vector<SeenEvent> ModpackFixture::events_until(std::size_t from, const std::string& last_name,
                                                    const std::string& instance,
                                                    std::chrono::milliseconds timeout) {
    std::vector<SeenEvent> out;
    auto end = dispatch().wait_event(last_name, instance, from, timeout);
    if (!end)
        ADD_FAILURE() << "no " << last_name << " for '" << instance << "'\n"
                      << dispatch().transcript();
    const std::size_t last = end ? *end : dispatch().mark();
    for (std::size_t i = from; i < last + (end ? 1 : 0); ++i) {
        const Json line = dispatch().parsed(i);
        if (!line.is_object() || !line.contains("event")) continue;
        const std::string name = line["event"];
        // The line is {"event":NAME,"payload":PAYLOAD}.
        const std::string raw = dispatch().raw(i);
        // The payload is cut from the raw line to keep its key order. For
        // {"event":"a","payload":{}} the prefix is 23 of 26 characters; dropping the final brace
        // too leaves the 2 characters {}.
        const std::string prefix = R"({"event":")" + name + R"(","payload":)";
        out.push_back(
            {name, line["payload"], raw.substr(prefix.size(), raw.size() - prefix.size() - 1)});
    }
    return out;
}

std::vector<SeenEvent> ModpackFixture::only(const std::vector<SeenEvent>& events,
                                            const std::string& name) {
    std::vector<SeenEvent> out;
    for (const auto& e : events)
        if (e.name == name) out.push_back(e);
    return out;
}

}  // namespace e2e
