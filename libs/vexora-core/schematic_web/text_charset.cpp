/*
 * Turns the bytes of an answer into UTF-8 text, guided by the charset parameter of its
 * Content-Type. decode_text_body asks content_type_charset for the name and takes the direct path
 * through utf8::lossy when there is none, when it means UTF-8, or when iconv cannot open it.
 * Otherwise a Converter made for that one call translates the bytes, and its output passes through
 * utf8::lossy as well. Bad input therefore costs replacement characters, not an error.
 */
#include "vexora-core/schematic_web/text_charset.hpp"

#include <iconv.h>

#include <cerrno>

#include "utf8/utf8_text.hpp"

namespace vexora {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Unlike std::tolower this does not depend on the process locale, which could otherwise change how
// header names compare.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

std::string_view trim_ows(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Owns one iconv descriptor. Copying is deleted because two owners would close the same descriptor
// twice. A failed open is kept as the value -1, so ok() has to be checked before convert().
class Converter {
public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Each byte iconv cannot take is one U+FFFD; an incomplete sequence at the end is one.
    std::string convert(std::string_view bytes) {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 2);
        // iconv takes a non-const pointer to its input but only reads through it; the cast does
        // not lead to writes into `bytes`.
        char* in = const_cast<char*>(bytes.data());
        std::size_t in_left = bytes.size();
        char buffer[4096];
        while (in_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in, &in_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            // The buffer is full, not the input bad. What fitted is already appended and `in` has
            // moved past it, so the next round carries on from there.
            if (errno == E2BIG) continue;
            out += kReplacement;
            if (errno == EILSEQ) {
                // iconv stops at the offending byte without consuming it, so skipping it by hand
                // keeps the loop from failing on it forever. The call with null pointers then puts
                // the descriptor back into its initial state for the bytes that follow.
                ++in;
                --in_left;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            break;  // EINVAL: the input ends inside a sequence
        }
        // Once the input is used up, iconv may still hold output back for some stateful encodings;
        // a call without input flushes it.
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::optional<std::string> content_type_charset(std::string_view content_type) {
    std::size_t semicolon = content_type.find(';');
    while (semicolon != std::string_view::npos) {
        // Dropping everything up to the semicolon skips the media type on the first round and the
        // previous parameter later on. `semicolon` is advanced before the checks, so each
        // `continue` moves to the next parameter; for the last one it is npos and substr takes the
        // rest.
        content_type.remove_prefix(semicolon + 1);
        semicolon = content_type.find(';');
        std::string_view parameter = trim_ows(content_type.substr(0, semicolon));
        const std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) continue;
        if (ascii_lowered(trim_ows(parameter.substr(0, equals))) != "charset") continue;
        std::string_view value = trim_ows(parameter.substr(equals + 1));
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // An empty charset ends the search; a later charset parameter is not considered.
        if (value.empty()) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

std::string decode_text_body(std::string_view bytes, std::optional<std::string_view> content_type) {
    const auto charset = content_type ? content_type_charset(*content_type) : std::nullopt;
    if (!charset) return utf8::lossy(bytes);
    const std::string name = ascii_lowered(*charset);
    if (name == "utf-8" || name == "utf8") return utf8::lossy(bytes);
    Converter converter(*charset);
    if (!converter.ok()) return utf8::lossy(bytes);
    return utf8::lossy(converter.convert(bytes));
}

}  // namespace vexora
