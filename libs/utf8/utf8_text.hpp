#pragma once
// The one UTF-8 decoder of the tree, and what is built on it: whether bytes are well-formed
// UTF-8 (no overlong forms, surrogates or code points above U+10FFFF), bytes made fit for text
// that travels as UTF-8 (records, JSON answers and events), and the encoding of a code point.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD as UTF-8

// What begins at one byte of a text.
struct Sequence {
    // Well-formed: the sequence's bytes. Ill-formed: the maximal ill-formed subpart there, the
    // bytes up to the first that cannot continue it (1 for a byte that begins no sequence).
    std::size_t length = 0;
    bool well_formed = false;
    // Ill-formed only because the text ends first: more bytes could complete it.
    bool cut = false;
    // The code point; U+FFFD when ill-formed.
    char32_t code_point = kReplacementCharacter;
};

// The sequence at byte `at`, which lies inside `bytes`.
Sequence sequence_at(std::string_view bytes, std::size_t at);

// Whether the bytes are well-formed UTF-8.
bool is_well_formed(std::string_view bytes);

// The bytes as UTF-8, each maximal ill-formed subpart (an incomplete sequence at the end
// included) replaced by one U+FFFD, as lossy decoders commonly do.
std::string lossy(std::string_view bytes);

// The length of the bytes without a last character that is only begun: a start of a valid
// sequence that more bytes would complete (a file that is still being written). Bytes that no
// addition can make valid are counted.
std::size_t whole_length(std::string_view bytes);

// Appends one code point (at most U+10FFFF) as UTF-8 in its shortest form; a surrogate code
// point as three bytes too, as modified UTF-8 writes the halves of a pair.
void append(std::string& out, char32_t code_point);

}  // namespace utf8
