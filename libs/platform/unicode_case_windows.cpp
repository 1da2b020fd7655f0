/*
 * Maps case on Windows by decoding UTF-8 to UTF-16, letting the system map unit by unit, and then
 * replacing the units whose full mapping differs. Both public functions walk the input and the
 * system's result side by side, which works only while the two have equal length. Replacements are
 * chosen from the input unit, not from the mapped one. The result is encoded back to UTF-8 at the
 * end.
 */
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "platform/unicode_case.hpp"
#include "utf8/utf8_text.hpp"

// Windows' own case mapping maps one UTF-16 unit to one, as Unicode's simple mappings do. The
// full mappings of the root locale, which ICU gives on Linux, add the rules of SpecialCasing.txt
// that hold in every language; they are applied here on top: capital I with dot above lowers
// to i and a combining dot, a capital sigma that ends a word lowers to final sigma, and the
// letters below upper-case to several.

namespace platform {

namespace {

// One UTF-16 unit and the two or three it upper-cases to. A shorter expansion leaves the rest of
// the array zero, so {0x0053, 0x0053} is read as "SS".
struct Expansion {
    char16_t from;
    std::array<char16_t, 3> to;  // ends at the first 0
};

// SpecialCasing.txt (Unicode 15): the unconditional upper-case mappings that are not one to one,
// by code point.
constexpr Expansion kUpper[] = {
    {0x00DF, {0x0053, 0x0053}},         {0x0149, {0x02BC, 0x004E}},
    {0x01F0, {0x004A, 0x030C}},         {0x0390, {0x0399, 0x0308, 0x0301}},
    {0x03B0, {0x03A5, 0x0308, 0x0301}}, {0x0587, {0x0535, 0x0552}},
    {0x1E96, {0x0048, 0x0331}},         {0x1E97, {0x0054, 0x0308}},
    {0x1E98, {0x0057, 0x030A}},         {0x1E99, {0x0059, 0x030A}},
    {0x1E9A, {0x0041, 0x02BE}},         {0x1F50, {0x03A5, 0x0313}},
    {0x1F52, {0x03A5, 0x0313, 0x0300}}, {0x1F54, {0x03A5, 0x0313, 0x0301}},
    {0x1F56, {0x03A5, 0x0313, 0x0342}}, {0x1F80, {0x1F08, 0x0399}},
    {0x1F81, {0x1F09, 0x0399}},         {0x1F82, {0x1F0A, 0x0399}},
    {0x1F83, {0x1F0B, 0x0399}},         {0x1F84, {0x1F0C, 0x0399}},
    {0x1F85, {0x1F0D, 0x0399}},         {0x1F86, {0x1F0E, 0x0399}},
    {0x1F87, {0x1F0F, 0x0399}},         {0x1F88, {0x1F08, 0x0399}},
    {0x1F89, {0x1F09, 0x0399}},         {0x1F8A, {0x1F0A, 0x0399}},
    {0x1F8B, {0x1F0B, 0x0399}},         {0x1F8C, {0x1F0C, 0x0399}},
    {0x1F8D, {0x1F0D, 0x0399}},         {0x1F8E, {0x1F0E, 0x0399}},
    {0x1F8F, {0x1F0F, 0x0399}},         {0x1F90, {0x1F28, 0x0399}},
    {0x1F91, {0x1F29, 0x0399}},         {0x1F92, {0x1F2A, 0x0399}},
    {0x1F93, {0x1F2B, 0x0399}},         {0x1F94, {0x1F2C, 0x0399}},
    {0x1F95, {0x1F2D, 0x0399}},         {0x1F96, {0x1F2E, 0x0399}},
    {0x1F97, {0x1F2F, 0x0399}},         {0x1F98, {0x1F28, 0x0399}},
    {0x1F99, {0x1F29, 0x0399}},         {0x1F9A, {0x1F2A, 0x0399}},
    {0x1F9B, {0x1F2B, 0x0399}},         {0x1F9C, {0x1F2C, 0x0399}},
    {0x1F9D, {0x1F2D, 0x0399}},         {0x1F9E, {0x1F2E, 0x0399}},
    {0x1F9F, {0x1F2F, 0x0399}},         {0x1FA0, {0x1F68, 0x0399}},
    {0x1FA1, {0x1F69, 0x0399}},         {0x1FA2, {0x1F6A, 0x0399}},
    {0x1FA3, {0x1F6B, 0x0399}},         {0x1FA4, {0x1F6C, 0x0399}},
    {0x1FA5, {0x1F6D, 0x0399}},         {0x1FA6, {0x1F6E, 0x0399}},
    {0x1FA7, {0x1F6F, 0x0399}},         {0x1FA8, {0x1F68, 0x0399}},
    {0x1FA9, {0x1F69, 0x0399}},         {0x1FAA, {0x1F6A, 0x0399}},
    {0x1FAB, {0x1F6B, 0x0399}},         {0x1FAC, {0x1F6C, 0x0399}},
    {0x1FAD, {0x1F6D, 0x0399}},         {0x1FAE, {0x1F6E, 0x0399}},
    {0x1FAF, {0x1F6F, 0x0399}},         {0x1FB2, {0x1FBA, 0x0399}},
    {0x1FB3, {0x0391, 0x0399}},         {0x1FB4, {0x0386, 0x0399}},
    {0x1FB6, {0x0391, 0x0342}},         {0x1FB7, {0x0391, 0x0342, 0x0399}},
    {0x1FBC, {0x0391, 0x0399}},         {0x1FC2, {0x1FCA, 0x0399}},
    {0x1FC3, {0x0397, 0x0399}},         {0x1FC4, {0x0389, 0x0399}},
    {0x1FC6, {0x0397, 0x0342}},         {0x1FC7, {0x0397, 0x0342, 0x0399}},
    {0x1FCC, {0x0397, 0x0399}},         {0x1FD2, {0x0399, 0x0308, 0x0300}},
    {0x1FD3, {0x0399, 0x0308, 0x0301}}, {0x1FD6, {0x0399, 0x0342}},
    {0x1FD7, {0x0399, 0x0308, 0x0342}}, {0x1FE2, {0x03A5, 0x0308, 0x0300}},
    {0x1FE3, {0x03A5, 0x0308, 0x0301}}, {0x1FE4, {0x03A1, 0x0313}},
    {0x1FE6, {0x03A5, 0x0342}},         {0x1FE7, {0x03A5, 0x0308, 0x0342}},
    {0x1FF2, {0x1FFA, 0x0399}},         {0x1FF3, {0x03A9, 0x0399}},
    {0x1FF4, {0x038F, 0x0399}},         {0x1FF6, {0x03A9, 0x0342}},
    {0x1FF7, {0x03A9, 0x0342, 0x0399}}, {0x1FFC, {0x03A9, 0x0399}},
    {0xFB00, {0x0046, 0x0046}},         {0xFB01, {0x0046, 0x0049}},
    {0xFB02, {0x0046, 0x004C}},         {0xFB03, {0x0046, 0x0046, 0x0049}},
    {0xFB04, {0x0046, 0x0046, 0x004C}}, {0xFB05, {0x0053, 0x0054}},
    {0xFB06, {0x0053, 0x0054}},         {0xFB13, {0x0544, 0x0546}},
    {0xFB14, {0x0544, 0x0535}},         {0xFB15, {0x0544, 0x053B}},
    {0xFB16, {0x054E, 0x0546}},         {0xFB17, {0x0544, 0x053D}},
};

std::wstring wide(std::string_view utf8) {
    // Ill-formed bytes become U+FFFD as ICU makes them: one for each maximal subpart.
    const std::string text = utf8::lossy(utf8);
    // The byte count is room enough: one to three UTF-8 bytes make one UTF-16 unit and four bytes
    // make two.
    std::wstring out(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      out.data(), static_cast<int>(out.size()));
    // Cut to the units really written: "é" is two bytes but one unit. Empty text makes the call
    // return 0, which gives an empty string.
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

// Encodes in two calls: the first, without a buffer, only measures, and the second writes into a
// string of that size. Both need the same flags and input, or the size would not fit.
std::string narrow(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// The invariant locale: no language's own rules, the same result on every machine.
std::wstring simple(const std::wstring& text, DWORD how) {
    // Room for as many units as came in, since this mapping is expected to give one unit for one.
    std::wstring out(text.size(), L'\0');
    const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, how | LCMAP_LINGUISTIC_CASING, text.data(),
                                static_cast<int>(text.size()), out.data(),
                                static_cast<int>(out.size()), nullptr, nullptr, 0);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

// Gives one word of type flags for each UTF-16 unit, so that index i describes text[i]. The kind
// picks the set of flags: CT_CTYPE1 tells upper and lower case, CT_CTYPE3 tells marks. Empty text
// skips the call, which does not accept a length of zero.
std::vector<WORD> types(const std::wstring& text, DWORD kind) {
    std::vector<WORD> out(text.size());
    if (!text.empty()) GetStringTypeW(kind, text.data(), static_cast<int>(text.size()), out.data());
    return out;
}

// Unicode's Final_Sigma: a cased letter before, none after, case-ignorable characters (marks,
// modifiers, apostrophes, word-inner dots and colons) skipped on both sides.
class SigmaContext {
public:
    // Classifies the whole text once, so that each sigma costs only a walk to its nearest deciding
    // neighbours. The text is held by reference and must outlive this object.
    explicit SigmaContext(const std::wstring& text)
        : text_(text), kind_(types(text, CT_CTYPE1)), marks_(types(text, CT_CTYPE3)) {}

    // In "ΣΑΣ" the sigma at 0 has nothing before it and is not final; the one at 2 has a letter
    // before and none after, so it is. A sigma standing alone is not final either.
    bool is_final(std::size_t at) const { return cased_next(at, -1) && !cased_next(at, 1); }

private:
    bool cased(std::size_t i) const { return (kind_[i] & (C1_UPPER | C1_LOWER)) != 0; }
    // Two sources are joined: the system's flags for marks, and a fixed list for punctuation that
    // may stand inside a word.
    bool ignorable(std::size_t i) const {
        constexpr std::wstring_view kInner = L"'.:\u00AD\u00B7\u0387\u2018\u2019\u2024\u2027";
        return (marks_[i] & (C3_NONSPACING | C3_DIACRITIC)) != 0 ||
               kInner.find(text_[i]) != std::wstring_view::npos;
    }
    // Walks from `at` in the direction of `step` to the first character that is not ignorable, and
    // tells whether that one is cased. Reaching either end of the text counts as no.
    bool cased_next(std::size_t at, std::ptrdiff_t step) const {
        const auto size = static_cast<std::ptrdiff_t>(text_.size());
        // The index is signed, so a step down from 0 gives -1 and ends the loop instead of
        // wrapping round.
        for (auto i = static_cast<std::ptrdiff_t>(at) + step; i >= 0 && i < size; i += step) {
            // Tested before cased(), so a character that is both ignorable and cased is skipped
            // and does not decide.
            if (ignorable(static_cast<std::size_t>(i))) continue;
            return cased(static_cast<std::size_t>(i));
        }
        return false;
    }

    const std::wstring& text_;
    std::vector<WORD> kind_;
    std::vector<WORD> marks_;
};

}  // namespace

// Lowers through the system's mapping, with two exceptions taken from the input: U+0130 becomes
// two units, and a final sigma becomes U+03C2. Any other sigma keeps the system's result.
std::string unicode_full_lower(std::string_view text) {
    const std::wstring in = wide(text);
    const std::wstring mapped = simple(in, LCMAP_LOWERCASE);
    // With unequal lengths mapped[i] would no longer belong to in[i], so the system's result is
    // returned without the exceptions.
    if (mapped.size() != in.size()) return narrow(mapped);
    // Built from the input, where the capital sigma and its neighbours still have their own case.
    const SigmaContext sigma(in);
    std::wstring out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'\u0130')
            out += L"i\u0307";
        else if (in[i] == L'\u03A3' && sigma.is_final(i))
            out += L'\u03C2';
        else
            out += mapped[i];
    }
    return narrow(out);
}

// Upper-cases through the system's mapping, except for units found in kUpper, which are replaced
// by their expansion. For "ß", U+00DF is found and gives "SS"; "a" is not in the table and takes
// mapped[i].
std::string unicode_full_upper(std::string_view text) {
    const std::wstring in = wide(text);
    const std::wstring mapped = simple(in, LCMAP_UPPERCASE);
    if (mapped.size() != in.size()) return narrow(mapped);
    std::wstring out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // A binary search, so kUpper must stay sorted by `from`; an entry out of order could be
        // missed. Comparing single units is enough, as no entry lies beyond U+FFFF and surrogates
        // match none.
        const auto* hit =
            std::lower_bound(std::begin(kUpper), std::end(kUpper), in[i],
                             [](const Expansion& e, wchar_t c) { return e.from < c; });
        // lower_bound gives the first entry not below the unit, which may be a different
        // character: "a" lands on the entry for U+00DF. Hence the second test.
        if (hit == std::end(kUpper) || hit->from != in[i]) {
            out += mapped[i];
            continue;
        }
        // Zeros are padding and are left out, or they would end up as NUL characters in the text.
        for (char16_t c : hit->to)
            if (c != 0) out += static_cast<wchar_t>(c);
    }
    return narrow(out);
}

}  // namespace platform
