// RFC 3339 text from outside (metadata times, pack dates, our own records): every reading over
// any bytes. What the strict reading takes the lenient one takes alike, and what is read and
// written reads back to the same point in time.

#include "fuzz_input.hpp"
#include "json/date_time.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = fuzz::text_of(data, size);
    auto strict = json::parse_rfc3339(text);
    auto lenient = json::parse_lenient(text);
    auto relaxed = json::parse_relaxed(text);
    for (const auto* r : {&strict, &lenient, &relaxed})
        if (!*r) (void)json::date_error_text(r->error());
    if (strict) {
        fuzz::require(lenient && *lenient == *strict,
                      "the lenient reading takes a strict text alike");
        auto back = json::parse_rfc3339(json::format_with_offset(*strict));
        fuzz::require(back && *back == *strict, "a written date-time reads back the same");
    }
    if (relaxed) (void)json::format_with_offset(*relaxed);

    if (auto utc = json::parse_utc_instant(text)) {
        auto back = json::parse_utc_instant(json::format_utc(*utc));
        fuzz::require(back && *back == *utc, "a written instant reads back the same");
    }
    return 0;
}
