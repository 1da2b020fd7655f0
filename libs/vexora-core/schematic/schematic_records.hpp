/*
 * Declares the plain value types exchanged with the schematic sources and, for each, a table that
 * binds its members to JSON keys. The types hold data only; the functions declared between types
 * and tables turn complete texts into records and records into text, driven by those tables. Cards
 * are the shared element of the home and search lists, while the detail nests its own smaller
 * records. Adding a member takes two edits, one in the struct and one in its table, because a
 * member without a table line is not part of the JSON.
 */
#pragma once
// The records of the schematic web sources as the front end receives them and the schematic
// cache service answers them: lists of cards, search parameters, filter choices, the detail of
// one schematic and the statistics of several. Each JSON form is the same on the way in and
// on the way out: every key written, in declared order; the declared order is also that of
// the positional (array) form the readers accept.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
// A declaration is enough because this header only names the writer by reference; code that calls
// it needs json/codec.hpp.
class Writer;
}  // namespace json

namespace vexora {

// What `schematics_search` asks a provider for. Keys snake_case; every key may be absent.
struct SchematicSearchParams {
    // The filters are plain strings, so an empty one and one that was not given look the same.
    std::string query;
    std::string sort;
    std::string category;
    std::string theme;
    std::string size;
    std::string mc_version;
    std::string create_version;
    std::uint32_t page = 0;
    friend bool operator==(const SchematicSearchParams&, const SchematicSearchParams&) = default;
};

// One schematic in a list.
struct SchematicCard {
    // A card built in code without a source names this provider, so code that fills cards for
    // another one must set it.
    std::string provider = "createmod";
    std::string name;  // with `provider`, what a detail or a download is asked for by
    std::string title;
    std::string description;
    std::optional<std::string> featured_image;
    // None means there is no rating, which is different from a rating of 0.
    std::optional<double> rating;
    std::int64_t views = 0;
    std::int64_t downloads = 0;
    std::optional<std::string> author;
    std::vector<std::string> categories;
    std::vector<std::string> tags;
    std::optional<std::string> web_url;
    std::vector<std::string> formats;  // extensions without the dot
    bool supports_views = true;
    friend bool operator==(const SchematicCard&, const SchematicCard&) = default;
};

// A provider's three home lists.
struct SchematicHome {
    // The three lists are independent: the same schematic can stand in more than one, and nothing
    // here removes repeats.
    std::vector<SchematicCard> trending;
    std::vector<SchematicCard> latest;
    std::vector<SchematicCard> highest;
    friend bool operator==(const SchematicHome&, const SchematicHome&) = default;
};

// One page of search results.
struct SchematicSearch {
    std::vector<SchematicCard> items;
    std::uint32_t page = 0;
    // Held apart from total, and nothing here keeps the two in agreement. A default-built result
    // is an empty page with none after it.
    bool has_next = false;
    std::int64_t total = 0;
    friend bool operator==(const SchematicSearch&, const SchematicSearch&) = default;
};

// One choice of a filter list.
struct FilterOption {
    // What a search is narrowed by; the label is the text beside it and may be empty.
    std::string value;
    std::string label;
    friend bool operator==(const FilterOption&, const FilterOption&) = default;
};

// The choices a provider offers to narrow a search.
struct SchematicFilters {
    std::vector<FilterOption> categories;
    std::vector<FilterOption> mc_versions;
    std::vector<FilterOption> create_versions;
    std::vector<FilterOption> formats;
    std::vector<FilterOption> themes;
    std::vector<FilterOption> sizes;
    friend bool operator==(const SchematicFilters&, const SchematicFilters&) = default;
};

// The richer form of a required mod, with an optional picture and page.
struct SchematicRequiredMod {
    std::string id;
    std::string name;
    std::optional<std::string> image_url;
    std::optional<std::string> web_url;
    friend bool operator==(const SchematicRequiredMod&, const SchematicRequiredMod&) = default;
};

// One line of a material list. The block id is optional, so code that needs a real block must
// handle a material known by name alone.
struct SchematicMaterial {
    std::string name;
    std::int64_t count = 0;
    std::optional<std::string> block_id;
    friend bool operator==(const SchematicMaterial&, const SchematicMaterial&) = default;
};

// All three members are text as received; the date is not parsed, so it cannot be relied on for
// sorting.
struct SchematicVersionHistory {
    std::string version;
    std::string date;
    std::string changes;
    friend bool operator==(const SchematicVersionHistory&,
                           const SchematicVersionHistory&) = default;
};

// The size of an online schematic as its provider states it.
struct SchematicDimensions {
    // Zero until set, so 0 by 0 by 0 may mean that no size was given. The type is signed and
    // nothing here rejects a negative value.
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t z = 0;
    friend bool operator==(const SchematicDimensions&, const SchematicDimensions&) = default;
};

// Everything known about one online schematic.
struct SchematicDetail {
    std::string provider = "createmod";
    // Optional, unlike the name, so code must not count on an id to identify the schematic.
    std::optional<std::string> id;
    std::string name;
    // May be empty. The installed index then takes a title from the stored file's name.
    std::string title;
    std::optional<std::string> author;
    std::string uploaded_at;
    // Markup, in contrast to the excerpt, which is the text the installed index keeps as its
    // description.
    std::string description_html;
    std::string excerpt;
    std::optional<std::string> featured_image;
    std::vector<std::string> gallery;
    std::string video;
    std::vector<std::string> categories;
    std::vector<std::string> tags;
    // Plain strings beside the structured list in the next member. Nothing here ties the two
    // together, so their lengths may differ.
    std::vector<std::string> required_mods;
    std::vector<SchematicRequiredMod> required_mod_details;
    std::string dependencies_html;
    std::vector<SchematicMaterial> materials;
    std::vector<SchematicVersionHistory> version_history;
    std::string minecraft_version;
    std::string createmod_version;
    std::int64_t block_count = 0;
    SchematicDimensions dimensions;
    std::int64_t views = 0;
    std::int64_t downloads = 0;
    // Optional here but a plain number in SchematicStat, so copying from a stat always produces a
    // present value, even for 0.
    std::optional<double> rating;
    std::int64_t rating_count = 0;
    std::int64_t comment_count = 0;
    std::optional<std::string> web_url;
    std::vector<std::string> formats;
    bool supports_views = true;
    friend bool operator==(const SchematicDetail&, const SchematicDetail&) = default;
};

// The counts of one schematic as the cache service reports them. Its keys ratingCount and
// commentCount are camelCase, as the service writes them.
struct SchematicStat {
    std::string name;
    // The counts are unsigned here and signed in SchematicCard and SchematicDetail, so moving a
    // value between them converts its type.
    std::uint64_t views = 0;
    std::uint64_t downloads = 0;
    // Cannot be absent: a schematic without a rating and one rated 0.0 look alike in this record.
    double rating = 0.0;
    std::uint64_t rating_count = 0;
    std::uint64_t comment_count = 0;
    friend bool operator==(const SchematicStat&, const SchematicStat&) = default;
};

// Readers of complete texts (an answer body): one value, nothing but white space around it.
json::ReadResult<std::vector<SchematicCard>> read_schematic_cards(std::string_view text);
json::ReadResult<SchematicHome> read_schematic_home(std::string_view text);
json::ReadResult<SchematicSearch> read_schematic_search(std::string_view text);
json::ReadResult<SchematicFilters> read_schematic_filters(std::string_view text);
json::ReadResult<SchematicDetail> read_schematic_detail(std::string_view text);
json::ReadResult<std::vector<SchematicStat>> read_schematic_stats(std::string_view text);

// Compact JSON, as the commands answer.
std::string schematic_json(const SchematicCard& card);
// The overloads cover a single card but not a list of cards or the search parameters, so those two
// have no writer here.
std::string schematic_json(const SchematicHome& home);
std::string schematic_json(const SchematicSearch& search);
std::string schematic_json(const SchematicFilters& filters);
std::string schematic_json(const SchematicDetail& detail);
std::string schematic_json(const std::vector<SchematicStat>& stats);

// A rating: any JSON number is read; a value that is none, not a number or infinite is
// written as null.
struct RatingCodec {
    // The number codecs, looked up where the record is read (json/codec.hpp).
    template <class S>
    static json::ReadResult<void> read(S& src, std::optional<double>& out) {
        // The codec type depends on S, so the compiler resolves it when a reader is instantiated
        // and not when this header is parsed. Code that instantiates it must have the number
        // codecs in view.
        return json::CodecFor<std::optional<double>, S>::type::read(src, out);
    }
    template <class S>
    static json::ReadResult<void> read(S& src, double& out) {
        return json::CodecFor<double, S>::type::read(src, out);
    }
    // Defined in the source file, where the writer is a complete type.
    static void write(json::Writer& w, const std::optional<double>& v);
    // A double matches this overload exactly, while the optional one would need a conversion. That
    // is why the optional overload can call write with its inner value and not end up calling
    // itself.
    static void write(json::Writer& w, double v);
};

}  // namespace vexora

// The specialisations stand outside namespace vexora because a template of namespace json can be
// specialised from the global namespace but not from inside an unrelated one. Each must be seen
// before the first use of its record, so keep them in this header beside the types.
template <>
struct json::Record<vexora::SchematicSearchParams> {
    using T = vexora::SchematicSearchParams;
    static constexpr std::string_view name = "SchematicSearchParams";
    // Set on this record and on no other in this header: parameters are taken by key, not by
    // position.
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("query", &T::query),
        field("sort", &T::sort),
        field("category", &T::category),
        field("theme", &T::theme),
        field("size", &T::size),
        field("mc_version", &T::mc_version),
        field("create_version", &T::create_version),
        field("page", &T::page),
    };
};

template <>
struct json::Record<vexora::SchematicCard> {
    using T = vexora::SchematicCard;
    static constexpr std::string_view name = "SchematicCard";
    // The order of these lines is the order of the array form as well: name is the second element
    // and rating the sixth. A line inserted in the middle shifts all later positions, for writers
    // of arrays too.
    static constexpr auto fields = std::tuple{
        field("provider", &T::provider),
        field("name", &T::name, Presence::Required),
        field("title", &T::title),
        field("description", &T::description),
        field("featured_image", &T::featured_image),
        field<vexora::RatingCodec>("rating", &T::rating),
        field("views", &T::views),
        field("downloads", &T::downloads),
        field("author", &T::author),
        field("categories", &T::categories),
        field("tags", &T::tags),
        field("web_url", &T::web_url),
        field("formats", &T::formats),
        field("supports_views", &T::supports_views),
    };
};

template <>
struct json::Record<vexora::SchematicHome> {
    using T = vexora::SchematicHome;
    static constexpr std::string_view name = "SchematicHome";
    // No key is marked Required, so a source without one of these lists need not send it.
    static constexpr auto fields = std::tuple{
        field("trending", &T::trending),
        field("latest", &T::latest),
        field("highest", &T::highest),
    };
};

template <>
struct json::Record<vexora::SchematicSearch> {
    using T = vexora::SchematicSearch;
    static constexpr std::string_view name = "SchematicSearch";
    // The items are cards, so the rules of the card table, including its required name, apply to
    // each of them.
    static constexpr auto fields = std::tuple{
        field("items", &T::items),
        field("page", &T::page),
        field("has_next", &T::has_next),
        field("total", &T::total),
    };
};

template <>
struct json::Record<vexora::FilterOption> {
    using T = vexora::FilterOption;
    static constexpr std::string_view name = "FilterOption";
    // A choice without a value could not be sent back in a search, so the value is required and
    // the label is not.
    static constexpr auto fields = std::tuple{
        field("value", &T::value, Presence::Required),
        field("label", &T::label),
    };
};

template <>
struct json::Record<vexora::SchematicFilters> {
    using T = vexora::SchematicFilters;
    static constexpr std::string_view name = "SchematicFilters";
    // Follows the table of FilterOption, the element type of all six lists, so that its
    // specialisation is already known here.
    static constexpr auto fields = std::tuple{
        field("categories", &T::categories),
        field("mc_versions", &T::mc_versions),
        field("create_versions", &T::create_versions),
        field("formats", &T::formats),
        field("themes", &T::themes),
        field("sizes", &T::sizes),
    };
};

template <>
struct json::Record<vexora::SchematicRequiredMod> {
    using T = vexora::SchematicRequiredMod;
    static constexpr std::string_view name = "SchematicRequiredMod";
    // A mod entry lacking its id or its name fails to read; the picture and page may be missing.
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("image_url", &T::image_url),
        field("web_url", &T::web_url),
    };
};

template <>
struct json::Record<vexora::SchematicMaterial> {
    using T = vexora::SchematicMaterial;
    static constexpr std::string_view name = "SchematicMaterial";
    // Nothing is marked Required, not even the name, so code that shows materials should cope with
    // an empty one.
    static constexpr auto fields = std::tuple{
        field("name", &T::name),
        field("count", &T::count),
        field("block_id", &T::block_id),
    };
};

template <>
struct json::Record<vexora::SchematicVersionHistory> {
    using T = vexora::SchematicVersionHistory;
    static constexpr std::string_view name = "SchematicVersionHistory";
    // The only table here in which every key is Required: an entry without its changes text is an
    // error, not an entry with empty changes.
    static constexpr auto fields = std::tuple{
        field("version", &T::version, Presence::Required),
        field("date", &T::date, Presence::Required),
        field("changes", &T::changes, Presence::Required),
    };
};

template <>
struct json::Record<vexora::SchematicDimensions> {
    using T = vexora::SchematicDimensions;
    static constexpr std::string_view name = "SchematicDimensions";
    // In the array form the axes come as x, y, z.
    static constexpr auto fields = std::tuple{
        field("x", &T::x),
        field("y", &T::y),
        field("z", &T::z),
    };
};

template <>
struct json::Record<vexora::SchematicDetail> {
    using T = vexora::SchematicDetail;
    static constexpr std::string_view name = "SchematicDetail";
    // Thirty keys in the order of the struct. In the array form name is the third element here but
    // the second in a card, because id comes between, so the two forms are not interchangeable.
    // The nested records are read by their own tables, and name is the one key required at this
    // level.
    static constexpr auto fields = std::tuple{
        field("provider", &T::provider),
        field("id", &T::id),
        field("name", &T::name, Presence::Required),
        field("title", &T::title),
        field("author", &T::author),
        field("uploaded_at", &T::uploaded_at),
        field("description_html", &T::description_html),
        field("excerpt", &T::excerpt),
        field("featured_image", &T::featured_image),
        field("gallery", &T::gallery),
        field("video", &T::video),
        field("categories", &T::categories),
        field("tags", &T::tags),
        field("required_mods", &T::required_mods),
        field("required_mod_details", &T::required_mod_details),
        field("dependencies_html", &T::dependencies_html),
        field("materials", &T::materials),
        field("version_history", &T::version_history),
        field("minecraft_version", &T::minecraft_version),
        field("createmod_version", &T::createmod_version),
        field("block_count", &T::block_count),
        field("dimensions", &T::dimensions),
        field("views", &T::views),
        field("downloads", &T::downloads),
        field<vexora::RatingCodec>("rating", &T::rating),
        field("rating_count", &T::rating_count),
        field("comment_count", &T::comment_count),
        field("web_url", &T::web_url),
        field("formats", &T::formats),
        field("supports_views", &T::supports_views),
    };
};

template <>
struct json::Record<vexora::SchematicStat> {
    using T = vexora::SchematicStat;
    static constexpr std::string_view name = "SchematicStat";
    // The last two keys differ in spelling from their members and from the rating_count and
    // comment_count keys of a detail, so the JSON of one record cannot stand in for the other. The
    // rating is a plain double, which selects the double overloads of RatingCodec.
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("views", &T::views),
        field("downloads", &T::downloads),
        field<vexora::RatingCodec>("rating", &T::rating),
        field("ratingCount", &T::rating_count),
        field("commentCount", &T::comment_count),
    };
};
