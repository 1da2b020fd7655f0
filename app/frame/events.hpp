#pragma once
// Where events for the front end go: the window's page in the application, standard output in
// the harness. Payloads are compact JSON texts, delivered as they are.

#include <expected>
#include <string>
#include <string_view>

namespace app {

class EventSink {
public:
    virtual ~EventSink() = default;
    // Fails when the name is refused or the channel cannot deliver; callers usually drop that.
    virtual std::expected<void, std::string> emit(std::string_view name, std::string payload) = 0;
};

}  // namespace app
