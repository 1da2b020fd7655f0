// record read TYPE FILE: reads FILE with the record's own text reader and prints the record as
// its writer writes it, or the reader's message.
#include <cstdio>
#include <functional>
#include <string_view>

#include "commands.hpp"
#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "modplatform/records/platform_records.hpp"
#include "mossbell/download/cache_meta.hpp"
#include "mossbell/fabric_records/loader_lists.hpp"
#include "mossbell/forge/install_profile.hpp"
#include "mossbell/moj/writer.hpp"
#include "mossbell/moj_records/assets.hpp"
#include "mossbell/moj_records/java_runtime.hpp"
#include "mossbell/moj_records/manifest.hpp"
#include "mossbell/msa/database.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/instance/instance.hpp"

namespace harness {

namespace {

using Reader = std::function<json::ReadResult<std::string>(std::string_view)>;

// Turns a typed reader into the untyped Reader a table row holds. T is deduced from the return
// type of the function pointer, so a row names just its reader, and the record type disappears
// behind std::function once the text is written back.
template <class T>
Reader pretty_after(json::ReadResult<T> (*read)(std::string_view)) {
    // The function pointer is captured by value, so the closure stays valid after this call
    // returns and for as long as the static table keeps it.
    return [read](std::string_view text) -> json::ReadResult<std::string> {
        auto r = read(text);
        // The reader's error is passed on unchanged, so record_command prints the message exactly
        // as the reader words it.
        if (!r) return std::unexpected(r.error());
        return json::to_text(*r, json::Layout::Pretty);
    };
}

// The game's formats have no pretty form: they are shown in the codec's compact form.
template <class T>
Reader compact_after(json::ReadResult<T> (*read)(std::string_view)) {
    // Same wrapping as pretty_after with the other layout. Choosing the wrong one of the two for a
    // row still compiles and changes just the whitespace of the printed text.
    return [read](std::string_view text) -> json::ReadResult<std::string> {
        auto r = read(text);
        if (!r) return std::unexpected(r.error());
        return json::to_text(*r, json::Layout::Compact);
    };
}

// One record type the command knows. The name is a view, so it must point at text that outlives
// the table; the string literals in record_table do.
struct Row {
    std::string_view type;
    // Takes the file's text and gives either the text to print or the read error, whatever the
    // record type behind it.
    Reader read;
};

// The table is built on the first call and returned by reference. It is const and static, so a
// pointer to one of its rows stays valid until the program ends.
const std::vector<Row>& record_table() {
    using namespace vexora;
    static const std::vector<Row> rows = {
        {"Instance", pretty_after(&deserialize_Instance)},
        {"LoaderKind", pretty_after(&deserialize_LoaderKind)},
        {"LoaderVersion", pretty_after(&deserialize_LoaderVersion)},
        {"PackSource", pretty_after(&deserialize_PackSource)},
        {"QuickPlay", pretty_after(&deserialize_QuickPlay)},
        {"PackShare", pretty_after(&deserialize_PackShare)},
        {"SharePackParams", pretty_after(&deserialize_SharePackParams)},
        {"SharedNews", pretty_after(&deserialize_SharedNews)},
        {"ForgeProvider", pretty_after(&deserialize_ForgeProvider)},
        {"MojangManifest", compact_after(&mossbell::read_mojang_manifest)},
        {"AssetIndex", compact_after(&mossbell::read_asset_index)},
        {"GameVersions", compact_after(&mossbell::read_game_versions)},
        {"LoaderVersions", compact_after(&mossbell::read_loader_versions)},
        {"JvmMetaManifest", compact_after(&mossbell::read_jvm_meta_manifest)},
        {"JvmManifest", compact_after(&mossbell::read_jvm_manifest)},
        {"CacheMeta",
         [](std::string_view text) -> json::ReadResult<std::string> {
             auto r = mossbell::read_cache_meta(text);
             if (!r) return std::unexpected(r.error());
             return mossbell::cache_meta_text(*r);
         }},
        // Sessions are secrets: the tokens are shown redacted, never clear nor freshly protected.
        {"DatabaseData",
         [](std::string_view text) -> json::ReadResult<std::string> {
             auto r = mossbell::parse_DatabaseData(text);
             if (!r) return std::unexpected(r.error());
             return mossbell::redacted_text(*r);
         }},
        {"ModernInstallProfile", compact_after(&mossbell::deserialize_ModernInstallProfile_zip)},
        {"LegacyInstallProfile", compact_after(&mossbell::deserialize_LegacyInstallProfile_zip)},
        // A version file is read as the installer reads it and shown as the version writer writes
        // it.
        {"VersionMetadata",
         [](std::string_view text) -> json::ReadResult<std::string> {
             // VersionMetadata gets its own lambda because its writer returns an expected value,
             // which compact_after has no branch for.
             auto r = json::read_text<mossbell::VersionMetadata>(
                 text, json::text_options(json::ReaderKind::File));
             if (!r) return std::unexpected(r.error());
             auto out = mossbell::version_metadata_json(*r);
             // Writing can fail as well. That error's text is wrapped in a bare read error to fit
             // the Reader's single error type, so the caller reports a failed write just as it
             // does a failed read.
             if (!out) return std::unexpected(json::JsonReadError::bare(out.error().to_string()));
             return *out;
         }},
        {"Rule", compact_after(+[](std::string_view t) {
             // The plus sign before this lambda turns it into a plain function pointer. Without it
             // T could not be deduced, since template deduction does not apply the lambda's
             // conversion to a pointer.
             return json::read_text<mossbell::Rule>(t, json::text_options(json::ReaderKind::File));
         })},
        {"RuleOs", compact_after(+[](std::string_view t) {
             return json::read_text<mossbell::RuleOs>(t,
                                                      json::text_options(json::ReaderKind::File));
         })},
        {"VersionArguments", compact_after(+[](std::string_view t) {
             return json::read_text<mossbell::VersionArguments>(
                 t, json::text_options(json::ReaderKind::File));
         })},
        {"VersionLibrary", compact_after(+[](std::string_view t) {
             return json::read_text<mossbell::VersionLibrary>(
                 t, json::text_options(json::ReaderKind::File));
         })},
        {"Download", compact_after(+[](std::string_view t) {
             return json::read_text<mossbell::Download>(t,
                                                        json::text_options(json::ReaderKind::File));
         })},
        // The mod platforms' records, as their caches and replies hold them.
        {"ResolvedVersion", compact_after(&modplatform::deserialize_ResolvedVersion)},
        {"SearchHit", compact_after(&modplatform::deserialize_SearchHit)},
        {"FilterOptions", compact_after(&modplatform::deserialize_FilterOptions)},
        {"ModrinthProject", compact_after(&modplatform::deserialize_ModrinthProject)},
        {"CurseforgeProject", compact_after(&modplatform::deserialize_CurseforgeProject)},
    };
    return rows;
}

}  // namespace

// Returns 0 when the record was read and printed, 1 when its reader or writer gave an error, and 2
// when the command never got that far: wrong arguments, unknown type or unreadable file. Scripts
// can thus tell a refused record from a bad call.
int record_command(const std::vector<std::string>& args) {
    // The arguments start after the command's own name: "record read Rule rule.json" arrives as
    // {"read", "Rule", "rule.json"}. The size is tested first, so args[0] is not touched on an
    // empty list.
    if (args.size() != 3 || args[0] != "read") {
        std::fputs("usage: vexora-harness record read TYPE FILE\n", stderr);
        return 2;
    }
    const Row* row = nullptr;
    // The type name must match exactly, including case. The loop runs to the end, so if a name
    // were listed twice the later row would win.
    for (const auto& r : record_table())
        if (r.type == args[1]) row = &r;
    if (row == nullptr) {
        std::fprintf(stderr, "vexora-harness: unknown record type '%s'\n", args[1].c_str());
        return 2;
    }
    // The file is read only after the type is known, so an unknown type is reported even when the
    // file is missing too.
    auto bytes = platform::read_file(platform::path_from_text(args[2]));
    if (!bytes) {
        std::fprintf(stderr, "vexora-harness: cannot read %s: %s\n", args[2].c_str(),
                     bytes.error().message().c_str());
        return 2;
    }
    auto out = row->read(*bytes);
    if (!out) {
        // A refusal is a result of this command, so it goes to standard output; standard error
        // carries the harness's own complaints. A line end is added here, while a record's text
        // below is written exactly as its writer gave it.
        std::string message = out.error().to_string() + "\n";
        std::fwrite(message.data(), 1, message.size(), stdout);
        return 1;
    }
    // Written by length rather than as a C string, so a zero byte in the text would not cut the
    // output short.
    std::fwrite(out->data(), 1, out->size(), stdout);
    return 0;
}

}  // namespace harness
