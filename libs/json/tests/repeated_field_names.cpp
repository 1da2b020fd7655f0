// Compiled by the field-table tests, never linked: a table that names a key or alias twice must
// not build, whether its record is read or only written. Without a REPEATED_* definition the
// table is clean and the file builds, which shows that it fails for its names alone.

#include <string>

#include "json/codec.hpp"

struct Pair {
    std::string first;
    std::string second;
};

template <>
struct json::Record<Pair> {
    static constexpr std::string_view name = "Pair";
    static constexpr auto fields = std::tuple {
        field("first", &Pair::first, Presence::Defaulted, "one"),
#if defined(REPEATED_KEY)
            field("first", &Pair::second),
#elif defined(REPEATED_ALIAS)
            field("second", &Pair::second, Presence::Defaulted, "one"),
#elif defined(ALIAS_OF_A_KEY)
            field("second", &Pair::second, Presence::Defaulted, "first"),
#else
            field("second", &Pair::second, Presence::Defaulted, "two"),
#endif
    };
};

#if defined(WRITE_ONLY)
std::string shown() { return json::to_text(Pair{}, json::Layout::Compact); }
#else
bool reads() { return json::read_text<Pair>("{}").has_value(); }
#endif
