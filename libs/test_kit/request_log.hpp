#pragma once

#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace httplib {
struct Request;
}

namespace test_kit {

// One request a fake server answered: its path, whether it was conditional (If-None-Match or
// If-Modified-Since), and the status it got.
struct Hit {
    std::string path;
    bool conditional = false;
    int status = 0;
    friend bool operator==(const Hit&, const Hit&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Hit& h) {
        return o << h.path << (h.conditional ? " (conditional) " : " ") << h.status;
    }
};

// The requests a fake server answered, in order; safe from the server's threads.
class RequestLog {
public:
    void record(const httplib::Request& request, int status);
    std::vector<Hit> hits() const;
    void clear();
    std::map<std::string, int> counts() const;  // requests by path
    int count(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    std::vector<Hit> hits_;
};

}  // namespace test_kit
