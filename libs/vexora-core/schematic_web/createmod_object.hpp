#pragma once
// The createmod API's schematic object, as its list, home and detail answers send it. Lenient
// about what is missing (every key may be absent or null) and strict about what is present
// (a known key of the wrong JSON type, or given twice, fails the whole object). The loosely
// shaped members are kept as JSON values for the value rules to reduce.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "json/sources.hpp"
#include "json/value.hpp"

namespace vexora {

// Never written out: it lives until a card or a detail has been built from it.
struct RawSchematic {
    std::optional<std::string> id;
    std::string name;  // as the site uses it in its paths
    std::string title;
    std::optional<json::Value> author;
    std::string created;
    std::string html_content;
    std::string content;
    std::string excerpt;
    std::string featured_image;  // a file name or a full address, as sent
    std::vector<std::string> gallery;
    std::string video;
    std::vector<json::Value> categories;
    std::vector<json::Value> tags;
    std::vector<std::string> mods;
    std::string html_dependencies;
    json::Value materials;
    std::string minecraft_version;
    std::string createmod_version;
    std::int64_t block_count = 0;
    std::int64_t dim_x = 0;
    std::int64_t dim_y = 0;
    std::int64_t dim_z = 0;
    std::int64_t views = 0;
    std::int64_t downloads = 0;
    json::Value rating;
    std::int64_t rating_count = 0;
    std::int64_t comment_count = 0;
    friend bool operator==(const RawSchematic&, const RawSchematic&) = default;
};

// One whole answer: the object (or its positional array form) and nothing but white space.
json::ReadResult<RawSchematic> read_raw_schematic(std::string_view text);

// Member codecs of the createmod API's null rules, for the records that hold its objects.
// Read only: these records are never written.

// Null reads as the member's default; any other value by the member type's own codec.
template <class T>
struct NullAsDefault {
    template <class S>
    static json::ReadResult<void> read(S& src, T& out) {
        if (src.peek() == json::Peek::Null) {
            if (auto r = src.null(); !r) return r;
            out = T{};
            return {};
        }
        // Named through S so that the engine (json/codec.hpp) is needed only where it reads.
        return json::CodecFor<T, S>::type::read(src, out);
    }
};

// Any JSON value, null included, held as it was sent. Nested containers count against the
// reader's nesting limit.
struct LooseValue {
    template <class S>
    static json::ReadResult<void> read(S& src, json::Value& out) {
        src.peek();
        auto v = src.buffer(true);
        if (!v) return std::unexpected(std::move(v.error()));
        out = std::move(*v);
        return {};
    }
};

// Null is none; any other JSON value is held as sent.
struct OptionalLooseValue {
    template <class S>
    static json::ReadResult<void> read(S& src, std::optional<json::Value>& out) {
        if (src.peek() == json::Peek::Null) {
            if (auto r = src.null(); !r) return r;
            out.reset();
            return {};
        }
        json::Value v;
        if (auto r = LooseValue::read(src, v); !r) return r;
        out = std::move(v);
        return {};
    }
};

// Null is the empty list; an array gives its elements, each held as sent.
struct LooseValueList {
    template <class S>
    static json::ReadResult<void> read(S& src, std::vector<json::Value>& out) {
        const json::Peek p = src.peek();
        out.clear();
        if (p == json::Peek::Null) return src.null();
        if (p != json::Peek::Array) return std::unexpected(src.invalid_type("a sequence"));
        json::Value array;
        if (auto r = LooseValue::read(src, array); !r) return r;
        out.reserve(array.items().size());
        for (json::Value& element : array.items()) out.push_back(std::move(element));
        return {};
    }
};

}  // namespace vexora

template <>
struct json::Record<vexora::RawSchematic> {
    using T = vexora::RawSchematic;
    using Text = vexora::NullAsDefault<std::string>;
    using TextList = vexora::NullAsDefault<std::vector<std::string>>;
    using Integer = vexora::NullAsDefault<std::int64_t>;
    static constexpr std::string_view name = "RawSchematic";
    static constexpr auto fields = std::tuple{
        field("id", &T::id),
        field<Text>("name", &T::name),
        field<Text>("title", &T::title),
        field<vexora::OptionalLooseValue>("author", &T::author),
        field<Text>("created", &T::created),
        field<Text>("htmlContent", &T::html_content),
        field<Text>("content", &T::content),
        field<Text>("excerpt", &T::excerpt),
        field<Text>("featuredImage", &T::featured_image),
        field<TextList>("gallery", &T::gallery),
        field<Text>("video", &T::video),
        field<vexora::LooseValueList>("categories", &T::categories),
        field<vexora::LooseValueList>("tags", &T::tags),
        field<TextList>("mods", &T::mods),
        field<Text>("htmlDependencies", &T::html_dependencies),
        field<vexora::LooseValue>("materials", &T::materials),
        field<Text>("minecraftVersion", &T::minecraft_version),
        field<Text>("createmodVersion", &T::createmod_version),
        field<Integer>("blockCount", &T::block_count),
        field<Integer>("dimX", &T::dim_x),
        field<Integer>("dimY", &T::dim_y),
        field<Integer>("dimZ", &T::dim_z),
        field<Integer>("views", &T::views),
        field<Integer>("downloads", &T::downloads),
        field<vexora::LooseValue>("rating", &T::rating),
        field<Integer>("ratingCount", &T::rating_count),
        field<Integer>("commentCount", &T::comment_count),
    };
};
