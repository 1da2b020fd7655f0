/*
 * Answers each GET on the local server from a map of bodies by path, bent by the fault set on that
 * path, and builds the folders the executables run in. The server's threads and the test's thread
 * share that state under one mutex. One condition variable works both ways: a held request tells
 * the waiting test that it has arrived, and release() tells the held request to go on. Call
 * serve() before fault(), since serve() drops the faults set so far. A release lasts for the life
 * of the object.
 */
#include "fake_services.hpp"

#include <optional>

namespace e2e {

namespace {

// The quotes belong to the ETag's value, since the If-None-Match header is compared with this text
// as a whole.
constexpr const char* kManifestTag = "\"manifest-1\"";
// A held request that nobody releases still ends, so that a broken test cannot hang the server.
constexpr auto kLongestHold = std::chrono::seconds(60);

}  // namespace

FakeServices::FakeServices() {
    // Room for the engine's 40 transfers at once, each on a connection of its own.
    server_.http.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_.http.Get(
        ".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    started_ = server_.start();
}

// server_ is declared before the members its handlers use, so it would be destroyed after them;
// stopping it here ends the handlers while the mutex and the maps still exist.
FakeServices::~FakeServices() { stop(); }

void FakeServices::stop() {
    release();
    server_.stop();
}

void FakeServices::serve(std::map<std::string, std::string> bodies, std::string manifest_path) {
    std::lock_guard lock(mutex_);
    bodies_ = std::move(bodies);
    manifest_path_ = std::move(manifest_path);
    faults_.clear();
}

void FakeServices::fault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

void FakeServices::clear_faults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// held_ only grows, so `count` is a total since construction: after one stalled request, waiting
// for a second one takes a count of 2.
bool FakeServices::wait_held(std::chrono::milliseconds timeout, std::size_t count) {
    std::unique_lock lock(mutex_);
    return hold_changed_.wait_for(lock, timeout, [&] { return held_ >= count; });
}

void FakeServices::release() {
    {
        // Set under the mutex, so that a handler between its check of the flag and its sleep
        // cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    hold_changed_.notify_all();
}

void FakeServices::answer(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    const auto found = faults_.find(req.path);
    // A copy, because the wait below lets go of the lock and serve() or clear_faults() may then
    // remove the entry.
    const std::optional<Fault> fault =
        found != faults_.end() ? std::optional(found->second) : std::nullopt;
    if (fault == Fault::Hold && !released_) {
        ++held_;
        hold_changed_.notify_all();
        // The wait lets go of the lock: the other requests are answered meanwhile.
        hold_changed_.wait_for(lock, kLongestHold, [&] { return released_; });
    }
    const auto body = bodies_.find(req.path);
    // This request is not logged yet, so the first one for a path sees 0. Requests made before the
    // fault was set count too, until clear_hits().
    const int earlier = log_.count(req.path);
    if (body == bodies_.end() || fault == Fault::NotFound) {
        res.status = 404;
    } else if (fault == Fault::FailOnce && earlier == 0) {
        res.status = 500;
    } else if (req.path == manifest_path_ &&
               req.get_header_value("If-None-Match") == kManifestTag) {
        res.status = 304;
        res.set_header("ETag", kManifestTag);
    } else {
        res.status = 200;
        std::string bytes = body->second;
        if (req.path == manifest_path_) res.set_header("ETag", kManifestTag);
        if (fault == Fault::WrongBytes) {
            // XOR with a nonzero value changes every byte and keeps the length.
            for (char& c : bytes) c = static_cast<char>(c ^ 0x5a);
        } else if (fault == Fault::ShortBody) {
            bytes.resize(bytes.size() - 10);
        }
        // JSON goes out compressed to a client that asks, as the metadata host sends it; sizes
        // and digests are those of the decoded bytes.
        const char* type =
            req.path.ends_with(".json") ? "application/json" : "application/octet-stream";
        if (fault == Fault::CutOnceClosed && earlier == 0) {
            // The provider runs after answer() has returned, so it needs bytes that outlive this
            // call.
            auto half = std::make_shared<std::string>(bytes.substr(0, bytes.size() / 2));
            res.set_content_provider(type, [half](std::size_t offset, httplib::DataSink& sink) {
                if (offset > 0) return false;  // the connection closes: the body's end
                return sink.write(half->data(), half->size());
            });
        } else if (fault == Fault::StallMidBody) {
            res.set_content_provider(
                bytes.size(), type,
                [this, bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset == 0) return sink.write(bytes.data(), bytes.size() / 2);
                    // answer() has returned and let go of mutex_ by now, so it can be locked
                    // again. The request counts as held once half the body was written.
                    std::unique_lock held(mutex_);
                    ++held_;
                    hold_changed_.notify_all();
                    hold_changed_.wait_for(held, kLongestHold, [&] { return released_; });
                    return false;  // the rest never comes
                });
        } else if (fault == Fault::ResetMidBody) {
            res.set_content_provider(
                bytes.size(), type,
                [bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset > 0) return false;  // the rest never comes
                    sink.write(bytes.data(), bytes.size() / 2);
                    return true;
                });
        } else {
            res.set_content(std::move(bytes), type);
        }
    }
    // A held request is logged after its release, and a body that is cut later still stands as
    // 200.
    log_.record(req, res.status);
}

Sandbox::Sandbox(const std::filesystem::path& root_dir) : root(root_dir) {
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_STATE_HOME", "state"},
        // Where a Discord client's socket would be: none is there.
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [name, folder] : folders) {
        std::filesystem::create_directories(root / folder);
        env.emplace_back(name, (root / folder).string());
    }
    // The XDG specification asks for a runtime folder that its owner alone can access.
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
}

}  // namespace e2e
