#include "vexora-core/core/protected_text.hpp"

#include "json/codec.hpp"
#include "platform/protection.hpp"

namespace vexora {

namespace {

// A stored value that cannot be unprotected stays as it was stored (sealed, see the header):
// reading it as no value would let the next write erase it for good.
std::string clear_or_sealed(std::string stored) {
    auto clear = platform::unprotect(stored);
    if (!clear) return stored;
    return std::move(*clear);
}

void write_stored(json::Writer& w, const std::string& clear) {
    if (w.layout() == json::Layout::Compact) {
        w.string(clear);
        return;
    }
    // Never in clear in the file: a value that cannot be protected is left out. A sealed value
    // passes protect unchanged.
    auto stored = platform::protect(clear);
    if (stored) {
        w.string(*stored);
    } else {
        w.null();
    }
}

bool toward_front_end(const json::Writer& w) { return w.layout() == json::Layout::Compact; }

}  // namespace

bool is_sealed(std::string_view value) { return platform::is_protected(value); }

template <class S>
json::ReadResult<void> ProtectedOptionalText::read(S& src, std::optional<std::string>& out) {
    std::optional<std::string> stored;
    if (auto r = json::Codec<std::optional<std::string>>::read(src, stored); !r) return r;
    out = stored ? std::optional(clear_or_sealed(std::move(*stored))) : std::nullopt;
    return {};
}

void ProtectedOptionalText::write(json::Writer& w, const std::optional<std::string>& v) {
    if (v && !(toward_front_end(w) && is_sealed(*v))) {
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
    for (auto& [key, value] : stored) out.emplace(key, clear_or_sealed(std::move(value)));
    return {};
}

void ProtectedTextMap::write(json::Writer& w, const std::map<std::string, std::string>& v) {
    w.begin_object();
    for (const auto& [key, value] : v) {
        if (toward_front_end(w) && is_sealed(value)) continue;
        w.key(key);
        write_stored(w, value);
    }
    w.end_object();
}

namespace protected_detail {

void drop_sealed(std::optional<std::string>& value) {
    if (value && is_sealed(*value)) value.reset();
}

void drop_sealed(std::map<std::string, std::string>& values) {
    std::erase_if(values, [](const auto& entry) { return is_sealed(entry.second); });
}

void keep_sealed(std::optional<std::string>& incoming, const std::optional<std::string>& stored) {
    if (!incoming && stored && is_sealed(*stored)) incoming = stored;
}

void keep_sealed(std::map<std::string, std::string>& incoming,
                 const std::map<std::string, std::string>& stored) {
    for (const auto& [key, value] : stored)
        if (is_sealed(value)) incoming.try_emplace(key, value);
}

}  // namespace protected_detail

template json::ReadResult<void> ProtectedOptionalText::read<json::TextSource>(
    json::TextSource&, std::optional<std::string>&);
template json::ReadResult<void> ProtectedOptionalText::read<json::ValueSource>(
    json::ValueSource&, std::optional<std::string>&);
template json::ReadResult<void> ProtectedTextMap::read<json::TextSource>(
    json::TextSource&, std::map<std::string, std::string>&);
template json::ReadResult<void> ProtectedTextMap::read<json::ValueSource>(
    json::ValueSource&, std::map<std::string, std::string>&);

}  // namespace vexora
