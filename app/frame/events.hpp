#pragma once
// Where events for the front end go: the window's page in the application, standard output in
// the harness. Payloads are compact JSON texts, delivered as they are but for their UTF-8.

#include <expected>
#include <string>
#include <string_view>

namespace app {

class EventSink {
public:
    virtual ~EventSink() = default;
    // Fails when the name is refused or the channel cannot deliver; callers usually drop that.
    // A payload quoting bytes from outside (a file's, a library's message) that are not UTF-8
    // leaves with each malformed sequence as U+FFFD, so that the channel carries valid JSON.
    std::expected<void, std::string> emit(std::string_view name, std::string payload);

protected:
    virtual std::expected<void, std::string> deliver(std::string_view name,
                                                     std::string payload) = 0;
};

// The text as it may leave the back end: valid UTF-8, each malformed sequence U+FFFD. Replies
// and event payloads pass through it; in compact JSON it only ever touches string contents.
std::string leaving_text(std::string text);

}  // namespace app
