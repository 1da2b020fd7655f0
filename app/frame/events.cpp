#include "app/frame/events.hpp"

#include "platform/utf8_text.hpp"

namespace app {

std::string leaving_text(std::string text) {
    if (platform::is_utf8(text)) return text;
    return platform::utf8_replacing(text);
}

std::expected<void, std::string> EventSink::emit(std::string_view name, std::string payload) {
    return deliver(name, leaving_text(std::move(payload)));
}

}  // namespace app
