#include "vexora-core/core/protected_text.hpp"

#include "json/codec.hpp"
#include "platform/protection.hpp"

namespace vexora {

namespace {

// A stored value that cannot be unprotected (another user's key, a damaged value) reads as no
// value: the user enters the token again rather than losing the whole settings file.
std::optional<std::string> clear_text(const std::string& stored) {
    auto clear = platform::unprotect(stored);
    if (!clear) return std::nullopt;
    return std::move(*clear);
}

void write_stored(json::Writer& w, const std::string& clear) {
    if (w.layout() == json::Layout::Compact) {
        w.string(clear);
        return;
    }
    // Never in clear in the file: a value that cannot be protected is left out.
    auto stored = platform::protect(clear);
    if (stored) {
        w.string(*stored);
    } else {
        w.null();
    }
}

}  // namespace

template <class S>
json::ReadResult<void> ProtectedOptionalText::read(S& src, std::optional<std::string>& out) {
    std::optional<std::string> stored;
    if (auto r = json::Codec<std::optional<std::string>>::read(src, stored); !r) return r;
    out = stored ? clear_text(*stored) : std::nullopt;
    return {};
}

void ProtectedOptionalText::write(json::Writer& w, const std::optional<std::string>& v) {
    if (v) {
        write_stored(w, *v);
    } else {
        w.null();
    }
}

template <class S>
json::ReadResult<void> ProtectedTextMap::read(S& src, std::map<std::string, std::string>& out) {
    std::map<std::string, std::string> stored;
    if (auto r = json::Codec<std::map<std::string, std::string>>::read(src, stored); !r) return r;
    out.clear();
    for (auto& [key, value] : stored)
        if (auto clear = clear_text(value)) out.emplace(key, std::move(*clear));
    return {};
}

void ProtectedTextMap::write(json::Writer& w, const std::map<std::string, std::string>& v) {
    w.begin_object();
    for (const auto& [key, value] : v) {
        w.key(key);
        write_stored(w, value);
    }
    w.end_object();
}

template json::ReadResult<void> ProtectedOptionalText::read<json::TextSource>(json::TextSource&, std::optional<std::string>&);
template json::ReadResult<void> ProtectedOptionalText::read<json::ValueSource>(json::ValueSource&, std::optional<std::string>&);
template json::ReadResult<void> ProtectedTextMap::read<json::TextSource>(json::TextSource&, std::map<std::string, std::string>&);
template json::ReadResult<void> ProtectedTextMap::read<json::ValueSource>(json::ValueSource&, std::map<std::string, std::string>&);

}  // namespace vexora
