#include "app/frame/events.hpp"

#include "utf8/utf8_text.hpp"

namespace app {

std::string leaving_text(std::string text) {
    if (utf8::is_well_formed(text)) return text;
    return utf8::lossy(text);
}

std::expected<void, std::string> EventSink::emit(std::string_view name, std::string payload) {
    return deliver(name, leaving_text(std::move(payload)));
}

}  // namespace app
