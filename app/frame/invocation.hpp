#pragma once
// One call of a command by the front end, and its one answer.

#include <functional>
#include <string>

#include "json/value.hpp"

namespace app {

struct Reply {
    bool ok = true;
    std::string body;  // compact JSON on success, the failure text otherwise
};

// Called exactly once, from whichever thread finished the work.
using Responder = std::function<void(Reply)>;

struct Invocation {
    std::string command;
    json::Value args;            // the argument object: camelCase keys, parsed (keys sorted)
    bool bytes_payload = false;  // the call carried a raw body instead of JSON arguments
    Responder respond;
};

}  // namespace app
