#include "platform/url_encoding.hpp"

namespace platform {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void percent(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0f];
}

bool alphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void form_encode(std::string& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (alphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            percent(out, c);
        }
    }
}

template <class Pairs>
std::string encode_pairs(const Pairs& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += '&';
        form_encode(out, key);
        out += '=';
        form_encode(out, value);
    }
    return out;
}

}  // namespace

std::string form_urlencoded(
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
    return encode_pairs(pairs);
}

std::string form_urlencoded(const QueryPairs& pairs) { return encode_pairs(pairs); }

std::string with_query(std::string url, const QueryPairs& pairs) {
    if (pairs.empty()) return url;
    url += '?';
    url += encode_pairs(pairs);
    return url;
}

std::optional<std::string> encode_path_segment(std::string_view text) {
    if (text == "." || text == "..") return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (alphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            percent(out, c);
        }
    }
    return out;
}

}  // namespace platform
