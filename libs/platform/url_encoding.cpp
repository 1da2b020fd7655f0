/*
 * Percent-encodes text for form bodies, queries and path segments. Forms and queries share one
 * encoder; path segments have their own rules. A form body can also be made piece by piece into
 * the caller's buffers, with its size worked out beforehand by the same rules, so form_encode,
 * form_encoded_size and FormCursor::next must agree on every byte.
 */
#include "platform/url_encoding.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Takes one byte, not one character, so "é" becomes two escapes: %C3%A9.
void percent(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0f];
}

bool alphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool form_kept(unsigned char c) {
    return alphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_';
}

void form_encode(std::string& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (form_kept(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            percent(out, c);
        }
    }
}

// The length form_encode would give, without building the text: "a b+" counts 1 + 1 + 1 + 3 = 6.
std::uint64_t form_encoded_size(std::string_view text) {
    std::uint64_t size = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        size += form_kept(c) || c == ' ' ? 1 : 3;
    }
    return size;
}

// Where a made form body stands: the encoded key and "=" first, then the value encoded a
// byte at a time; an escape cut by the end of a buffer waits in `carry`.
struct FormCursor {
    std::string head;
    // Only a view: the caller's bytes must stay alive and unchanged while the body is being made.
    std::string_view value;
    std::size_t at_head = 0;
    std::size_t at_value = 0;
    std::string carry;

    // Fills `out` as far as it can and returns the count; for a buffer that is not empty, 0 means
    // the body has ended.
    std::size_t next(std::span<char> out) {
        std::size_t n = 0;
        const auto put = [&](std::string_view bytes) {
            const std::size_t k = std::min(bytes.size(), out.size() - n);
            std::copy_n(bytes.data(), k, out.data() + n);
            n += k;
            return k;
        };
        // The rest of a cut escape goes first, as it precedes the next value byte. If it does not
        // fit, the buffer is full and the steps below write nothing.
        carry.erase(0, put(carry));
        at_head += put(std::string_view(head).substr(at_head));
        while (n < out.size() && at_value < value.size()) {
            const auto c = static_cast<unsigned char>(value[at_value++]);
            if (form_kept(c) || c == ' ') {
                out[n++] = c == ' ' ? '+' : static_cast<char>(c);
            } else {
                std::string escape;
                percent(escape, c);
                // For "+" with two bytes of room, "%2" is written and "B" is kept for the next
                // call.
                carry = escape.substr(put(escape));
            }
        }
        return n;
    }
};

template <class Pairs>
std::string encode_pairs(const Pairs& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        // Even an empty key and value leave "=" in `out`, so each later pair gets its "&".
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

HttpBodySource form_urlencoded_source(std::string_view key, std::string_view value) {
    // Shared, because the two callbacks below work on one position and copies of them must too.
    auto cursor = std::make_shared<FormCursor>();
    form_encode(cursor->head, key);
    cursor->head += '=';
    cursor->value = value;
    const std::uint64_t size = cursor->head.size() + form_encoded_size(value);
    return {size, [cursor](std::span<char> out) { return cursor->next(out); },
            [cursor] {
                cursor->at_head = 0;
                cursor->at_value = 0;
                cursor->carry.clear();
            }};
}

// Adds "?" without looking for one, so `url` must come without a query. No pairs leave it
// unchanged.
std::string with_query(std::string url, const QueryPairs& pairs) {
    if (pairs.empty()) return url;
    url += '?';
    url += encode_pairs(pairs);
    return url;
}

std::optional<std::string> encode_path_segment(std::string_view text) {
    // Refused rather than escaped, as URL parsers may read "%2E" as a dot too and then drop or
    // climb a path level. "/" is escaped below, so "../x" stays one segment: "..%2Fx".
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
