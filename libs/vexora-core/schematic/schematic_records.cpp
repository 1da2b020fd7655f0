/*
 * Implements the readers and writers of the web-source records as thin calls into the shared JSON
 * codec, plus the special writing of ratings. The field tables in the header decide keys and
 * order, so a change to a record's JSON form belongs there. Every writer uses the compact layout.
 */
#include "vexora-core/schematic/schematic_records.hpp"

#include <cmath>

#include "json/codec.hpp"

namespace vexora {

// A present value is passed on to the double overload, so the check for non-finite numbers exists
// in one place.
void RatingCodec::write(json::Writer& w, const std::optional<double>& v) {
    if (v) {
        write(w, *v);
    } else {
        w.null();
    }
}

void RatingCodec::write(json::Writer& w, double v) {
    // JSON has no notation for NaN or infinity, and writing one as a number would make the whole
    // text invalid.
    if (std::isfinite(v)) {
        json::Codec<double>::write(w, v);
    } else {
        w.null();
    }
}

namespace {

template <class T>
json::ReadResult<T> read_whole(std::string_view text) {
    return json::read_text<T>(text);
}

// The one place that fixes the layout for all schematic_json overloads.
template <class T>
std::string compact(const T& value) {
    return json::to_text(value, json::Layout::Compact);
}

}  // namespace

json::ReadResult<std::vector<SchematicCard>> read_schematic_cards(std::string_view text) {
    return read_whole<std::vector<SchematicCard>>(text);
}
json::ReadResult<SchematicHome> read_schematic_home(std::string_view text) {
    return read_whole<SchematicHome>(text);
}
json::ReadResult<SchematicSearch> read_schematic_search(std::string_view text) {
    return read_whole<SchematicSearch>(text);
}
json::ReadResult<SchematicFilters> read_schematic_filters(std::string_view text) {
    return read_whole<SchematicFilters>(text);
}
json::ReadResult<SchematicDetail> read_schematic_detail(std::string_view text) {
    return read_whole<SchematicDetail>(text);
}
json::ReadResult<std::vector<SchematicStat>> read_schematic_stats(std::string_view text) {
    return read_whole<std::vector<SchematicStat>>(text);
}

std::string schematic_json(const SchematicCard& card) { return compact(card); }
std::string schematic_json(const SchematicHome& home) { return compact(home); }
std::string schematic_json(const SchematicSearch& search) { return compact(search); }
std::string schematic_json(const SchematicFilters& filters) { return compact(filters); }
std::string schematic_json(const SchematicDetail& detail) { return compact(detail); }
std::string schematic_json(const std::vector<SchematicStat>& stats) { return compact(stats); }

}  // namespace vexora
