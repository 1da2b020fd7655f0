/*
 * Collects requests from the server's threads under one mutex, and the queries take that same
 * mutex and return results of their own.
 */
#include "test_kit/request_log.hpp"

#include <httplib.h>

#include <algorithm>

namespace test_kit {

void RequestLog::record(const httplib::Request& request, int status) {
    // Built before the lock is taken, so the other threads wait only for the append.
    Hit hit{request.path,
            request.has_header("If-None-Match") || request.has_header("If-Modified-Since"), status};
    std::lock_guard lock(mutex_);
    hits_.push_back(std::move(hit));
}

std::vector<Hit> RequestLog::hits() const {
    std::lock_guard lock(mutex_);
    // The copy is made before the lock is released, so later requests do not alter it.
    return hits_;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    hits_.clear();
}

std::map<std::string, int> RequestLog::counts() const {
    std::map<std::string, int> out;
    std::lock_guard lock(mutex_);
    for (const Hit& hit : hits_) ++out[hit.path];
    return out;
}

int RequestLog::count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::ranges::count(hits_, path, &Hit::path));
}

}  // namespace test_kit
