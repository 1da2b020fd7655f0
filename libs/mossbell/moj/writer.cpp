/*
 * Turns a version record into compact JSON, either kept in memory or streamed to a temporary file
 * that then replaces the target. The templates `value`, `fields` and `under` recurse through the
 * record, sharing one `Out` that holds the buffer, the JSON writer and the path of the value in
 * hand. The record and container types singled out below are walked key by key, the rest goes to
 * its codec in one piece. The first failure stops the walk and carries a copy of the path back to
 * the caller.
 */
#include "mossbell/moj/writer.hpp"

#include <fmt/format.h>

#include <chrono>
#include <type_traits>

#include "json/codec.hpp"
#include "platform/file_io.hpp"
#include "platform/file_names.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"
#include "utf8/utf8_text.hpp"

namespace mossbell {

namespace {

constexpr std::size_t kBuffer = 8192;
constexpr std::string_view kBadPath = "path contains invalid UTF-8 characters";

using Status = std::expected<void, JsonWriteError>;

// The document goes into `buffer_`, which is written out to the file (when there is one)
// whenever it holds 8 KiB at a place the writer tracks, so an I/O failure names that place.
class Out {
public:
    explicit Out(int fd) : fd_(fd) {}

    json::Writer& writer() { return writer_; }
    json::JsonPath& path() { return path_; }
    std::string& text() { return buffer_; }

    // Copies the path, so the error stays valid after `Out` is gone.
    JsonWriteError fail(std::string message) const { return {std::move(message), path_}; }

    // The limit is a trigger, not a cap: with 8000 bytes held, an entry of 500 brings the buffer
    // to 8500, and all of it goes out in one write.
    Status checkpoint() { return buffer_.size() >= kBuffer ? drain() : Status{}; }

    Status drain() {
        // With no file the buffer is kept and grows to hold the whole document, which
        // `version_metadata_json` relies on.
        if (fd_ < 0) return {};
        if (auto written = platform::write_all(fd_, buffer_); !written)
            return std::unexpected(fail(written.error().message()));
        buffer_.clear();
        return {};
    }

private:
    int fd_;
    std::string buffer_;
    // Built over `buffer_`, so it must stay declared after it: members are initialised in
    // declaration order.
    json::Writer writer_{buffer_, json::Layout::Compact};
    json::JsonPath path_;
};

// An absent path passes.
bool bad_path(const std::optional<std::filesystem::path>& p) {
    return p && !utf8::is_well_formed(platform::path_text(*p));
}

// The records whose keys the writer tracks one by one; every other value is written whole and
// a failure inside it is reported at its key.
template <class T>
constexpr bool tracked_record =
    std::is_same_v<T, Download> || std::is_same_v<T, VersionLogging> ||
    std::is_same_v<T, VersionLoggingFile> || std::is_same_v<T, VersionLibrary> ||
    std::is_same_v<T, VersionLibraryDownloads> || std::is_same_v<T, VersionLibraryDownload>;

template <class T>
struct TrackedMap : std::false_type {};
template <class X>
struct TrackedMap<std::map<std::string, X>> : std::bool_constant<tracked_record<X>> {};

template <class T>
struct TrackedList : std::false_type {};
template <class X>
struct TrackedList<std::vector<X>> : std::bool_constant<tracked_record<X>> {};

// Declared ahead because `value` and `fields` call each other, once per level of nesting.
template <class T>
Status fields(Out& out, const T& v);

template <class F>
Status under(Out& out, json::PathSegment segment, F&& write) {
    // The segment goes on before the write so that a failure inside it is reported with this place
    // included.
    out.path().push_back(std::move(segment));
    if (auto r = write(); !r) return r;
    // Runs before the pop, so a failed flush names the entry just written. On an error the segment
    // stays on the path, which is harmless as the walk ends there.
    if (auto r = out.checkpoint(); !r) return r;
    out.path().pop_back();
    return {};
}

template <class C, class M>
Status value(Out& out, const M& v) {
    json::Writer& w = out.writer();
    if constexpr (std::is_same_v<M, std::optional<std::filesystem::path>>) {
        // Checked before the codec runs, because its `write` returns nothing and could not report
        // the bad path.
        if (bad_path(v)) return std::unexpected(out.fail(std::string(kBadPath)));
        C::write(w, v);
    } else if constexpr (std::is_same_v<M, std::optional<VersionLibraryDownload>>) {
        // The optional artifact is written whole, so its error ends at `artifact`. A classifier's
        // download is a tracked record, so there the error ends at its `path` key.
        if (v && bad_path(v->path)) return std::unexpected(out.fail(std::string(kBadPath)));
        C::write(w, v);
    } else if constexpr (tracked_record<M>) {
        w.begin_object();
        if (auto r = fields(out, v); !r) return r;
        w.end_object();
    } else if constexpr (TrackedMap<M>::value) {
        w.begin_object();
        for (const auto& [key, entry] : v) {
            w.key(key);
            auto r = under(out, json::PathSegment::key(key),
                           [&] { return value<json::Codec<typename M::mapped_type>>(out, entry); });
            if (!r) return r;
        }
        w.end_object();
    } else if constexpr (TrackedList<M>::value) {
        w.begin_array();
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto r = under(out, json::PathSegment::at(i),
                           [&] { return value<json::Codec<typename M::value_type>>(out, v[i]); });
            if (!r) return r;
        }
        w.end_array();
    } else {
        C::write(w, v);
    }
    return {};
}

// The record's keys in declaration order, less those its skip policies leave out, then the
// keys of a flattened record.
template <class T>
Status fields(Out& out, const T& v) {
    Status status;
    auto one = [&](const auto& f) {
        // The fold below cannot be left early, so after a failure the remaining fields pass
        // through here without writing.
        if (!status) return;
        using F = std::remove_cvref_t<decltype(f)>;
        const auto& member = v.*(f.member);
        // Tested before the key is written, or a skipped member would leave a key with no value.
        if (f.skip != nullptr && f.skip(member)) return;
        out.writer().key(f.key);
        status = under(out, json::PathSegment::key(std::string(f.key)),
                       [&] { return value<typename F::codec>(out, member); });
    };
    std::apply([&](const auto&... f) { (one(f), ...); }, json::Record<T>::fields);
    if (!status) return status;
    // No braces and no path segment are added, so a library download's `path` is followed by the
    // keys of its `Download` in the same object.
    if constexpr (json::Flattening<T>) return fields(out, v.*(json::Record<T>::flatten));
    return {};
}

// The root type is not among the tracked records, so its braces are written here and `fields` is
// called directly.
Status write_document(Out& out, const VersionMetadata& metadata) {
    out.writer().begin_object();
    if (auto r = fields(out, metadata); !r) return r;
    out.writer().end_object();
    return {};
}

// For `a.json`, process 42 and a clock reading of 1000 this gives `a.json.tmp-42-1000`. The
// process id keeps processes apart, the clock keeps apart successive calls within one.
std::string temp_name(const std::filesystem::path& file) {
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    return platform::path_text(file.filename()) + ".tmp-" +
           std::to_string(platform::current_process_id()) + "-" + std::to_string(nanos);
}

BaseError internal(AnyError error, const std::filesystem::path& origin) {
    return BaseError{BaseError::Internal{std::move(error), platform::path_text(origin)}};
}

}  // namespace

std::string JsonWriteError::to_string() const {
    std::string out = json::render_path(path);
    if (!out.empty()) out += ": ";
    return out + message;
}

std::string ErrorRender<JsonWriteError>::debug(const JsonWriteError& e) {
    return "Json(" + debug_quoted(e.to_string()) + ")";
}

std::expected<std::string, JsonWriteError> version_metadata_json(const VersionMetadata& metadata) {
    Out out(-1);
    if (auto r = write_document(out, metadata); !r) return std::unexpected(r.error());
    return std::move(out.text());
}

std::expected<void, BaseError> write_version_metadata(const std::filesystem::path& file,
                                                      const VersionMetadata& metadata) {
    // A bare file name has an empty parent, which cannot be created as a folder, so the current
    // one stands in.
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(internal(AnyError(ec), folder));

    const std::filesystem::path temp = folder / platform::path_from_text(temp_name(file));
    auto fd = platform::open_file(temp, platform::OpenMode::write_new);
    if (!fd) return std::unexpected(internal(AnyError(fd.error()), file));

    Out out(fd->get());
    Status status = write_document(out, metadata);
    // Sends what is left since the last checkpoint, at least the closing brace. The path is empty
    // again by now, so an error here names no key.
    if (status) status = out.drain();
    // A late write error can surface at fsync or close; either means the file is not whole.
    if (status) {
        // Done before the rename, so the contents are flushed before the final name points at
        // them.
        if (auto synced = platform::sync(fd->get()); !synced)
            status = std::unexpected(out.fail(synced.error().message()));
    }
    // Closes after a failed write too, but keeps the earlier error, since that one tells the
    // cause.
    if (auto closed = platform::close_file(*fd); !closed && status)
        status = std::unexpected(out.fail(closed.error().message()));
    // The file is already closed here, as some platforms refuse to remove an open one. The result
    // of the removal is dropped so that the write error is what the caller sees.
    if (!status) {
        (void)platform::remove_file(temp);
        return std::unexpected(internal(AnyError(std::move(status.error())), file));
    }
    // Until this succeeds, an earlier file at the target is untouched.
    if (auto moved = platform::rename_replacing(temp, file); !moved) {
        (void)platform::remove_file(temp);
        return std::unexpected(internal(AnyError(moved.error()), file));
    }
    return {};
}

}  // namespace mossbell
