/*
 * Reads the two forms of an installer's profile from the bytes of its archive entry, and supplies
 * the codec for the modern form's `data`, which may be a map or an empty array. Each form has its
 * own entry point, and both use the same reader options.
 */
#include "mossbell/forge/install_profile.hpp"

#include "json/codec.hpp"
#include "json/reader_kind.hpp"

namespace mossbell {

namespace {

using DataMap = std::map<std::string, InstallDataEntry>;

}  // namespace

template <class S>
json::ReadResult<void> InstallDataCodec::read(S& src, DataMap& out) {
    // Held whole, so that the value can still be tested as an array after the map read has failed.
    auto whole = src.buffer(true);
    if (!whole) return std::unexpected(whole.error());
    {
        json::ValueSource inner(*whole, json::Origin::Buffered);
        // A separate map keeps a half-read result out of `out` when a member fails.
        DataMap map;
        if (json::Codec<DataMap>::read(inner, map)) {
            out = std::move(map);
            return {};
        }
    }
    if (whole->kind() == json::Value::Kind::Array && whole->items().empty()) {
        out.clear();
        return {};
    }
    return std::unexpected(src.here("data did not match any variant of untagged enum SomeOrSeq"));
}

// An empty set is written as a map, even when it was read from an array.
void InstallDataCodec::write(json::Writer& w, const DataMap& v) {
    json::Codec<DataMap>::write(w, v);
}

// The template's body is only in this file, so each source type used elsewhere must be
// instantiated here.
template json::ReadResult<void> InstallDataCodec::read<json::TextSource>(json::TextSource&,
                                                                         DataMap&);
template json::ReadResult<void> InstallDataCodec::read<json::ValueSource>(json::ValueSource&,
                                                                          DataMap&);

json::ReadResult<ModernInstallProfile> deserialize_ModernInstallProfile_zip(
    std::string_view entry) {
    return json::read_text<ModernInstallProfile>(
        entry, json::text_options(json::ReaderKind::ArchiveEntry));
}

json::ReadResult<LegacyInstallProfile> deserialize_LegacyInstallProfile_zip(
    std::string_view entry) {
    return json::read_text<LegacyInstallProfile>(
        entry, json::text_options(json::ReaderKind::ArchiveEntry));
}

}  // namespace mossbell
