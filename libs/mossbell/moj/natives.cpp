#include "mossbell/moj/natives.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "mossbell/moj/file_checks.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_change.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

// The host's pointer width in the words of its architecture name: x86_64, arm64, riscv64,
// ppc64le and s390x are 64-bit; x86 and the 32-bit arm names are not.
bool is_64_bit(std::string_view arch) {
    return arch.find("64") != std::string_view::npos || arch == "s390x";
}

BaseError io_error(std::error_code ec, const fs::path& origin) {
    return BaseError{BaseError::Internal{AnyError(ec), platform::path_text(origin)}};
}

using Archive = std::unique_ptr<archive, decltype(&archive_read_free)>;

std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// A jar read through its central directory, so that listing its names inflates nothing.
std::expected<Archive, BaseError> open_jar(const fs::path& jar) {
    Archive a(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip_seekable(a.get());
    if (archive_read_open_filename(a.get(), platform::path_text(jar).c_str(), 64 * 1024) !=
        ARCHIVE_OK)
        return std::unexpected(internal_error(archive_text(a.get()), platform::path_text(jar)));
    return a;
}

// Visits every entry of the jar with its name and whether it is a file to extract (a regular
// entry outside META-INF/); a visitor's error ends the visit.
std::expected<void, BaseError> visit_jar(
    const fs::path& jar,
    const std::function<std::expected<void, BaseError>(archive*, const std::string&, bool)>&
        visit) {
    auto a = open_jar(jar);
    if (!a) return std::unexpected(std::move(a).error());
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a->get(), &entry);
        if (r == ARCHIVE_EOF) return {};
        if (r < ARCHIVE_WARN)
            return std::unexpected(internal_error(
                archive_text(a->get()), fmt::format("read: {}", platform::path_text(jar))));
        const char* raw_name = archive_entry_pathname(entry);
        if (raw_name == nullptr) raw_name = archive_entry_pathname_utf8(entry);
        if (raw_name == nullptr)
            return std::unexpected(internal_error(
                "entry name cannot be read", fmt::format("read: {}", platform::path_text(jar))));
        const std::string name = raw_name;
        const bool is_file = archive_entry_filetype(entry) == AE_IFREG && !name.ends_with('/');
        if (auto done = visit(a->get(), name, is_file && !name.starts_with("META-INF/")); !done)
            return done;
    }
}

// Which entry gives each file: the last of its name over the jars in order, by jar and by
// position in that jar's directory. Every name is checked first, so that a refused one stops
// the extraction before any write.
using Sources = std::map<std::string, std::pair<std::size_t, std::size_t>>;

std::expected<Sources, BaseError> plan_natives(const std::vector<fs::path>& jars) {
    Sources sources;
    for (std::size_t j = 0; j < jars.size(); ++j) {
        std::size_t position = 0;
        const auto list = [&](archive*, const std::string& name,
                              bool extracted) -> std::expected<void, BaseError> {
            // Folders are checked too: one named "../" says the archive was made to climb out.
            std::string_view checked = name;
            while (checked.ends_with('/')) checked.remove_suffix(1);
            if (!platform::check_relative_path(checked))
                return std::unexpected(unsafe_path_error(name));
            if (extracted) sources[name] = {j, position};
            ++position;
            return {};
        };
        if (auto listed = visit_jar(jars[j], list); !listed)
            return std::unexpected(std::move(listed).error());
    }
    return sources;
}

// Streams the current entry toward `target`, which is replaced only when its bytes differ.
std::expected<void, BaseError> extract_entry(archive* a, const std::string& name,
                                             const fs::path& jar, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return std::unexpected(io_error(ec, target.parent_path()));
    auto change = platform::StagedChange::begin(target);
    if (!change) return std::unexpected(io_error(change.error(), target));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0)
            return std::unexpected(
                internal_error(archive_text(a),
                               fmt::format("entry: {}, from: {}", name, platform::path_text(jar))));
        if (auto written =
                change->write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            !written)
            return std::unexpected(io_error(written.error(), target));
    }
    auto differs = change->differs();
    if (!differs) return std::unexpected(io_error(differs.error(), target));
    if (*differs) {
        if (auto moved = change->commit(); !moved)
            return std::unexpected(io_error(moved.error(), target));
    }
    return {};
}

}  // namespace

std::optional<std::string> natives_classifier(const std::map<std::string, std::string>& natives,
                                              const platform::HostIdentity& host) {
    auto it = natives.find(host.natives_key);
    if (it == natives.end()) return std::nullopt;
    constexpr std::string_view kArch = "${arch}";
    const std::string_view width = is_64_bit(host.arch) ? "64" : "32";
    std::string out;
    std::string_view rest = it->second;
    for (auto at = rest.find(kArch); at != std::string_view::npos; at = rest.find(kArch)) {
        out.append(rest.substr(0, at)).append(width);
        rest.remove_prefix(at + kArch.size());
    }
    out.append(rest);
    return out;
}

std::expected<void, BaseError> extract_natives(const std::vector<fs::path>& jars,
                                               const fs::path& natives_dir) {
    auto sources = plan_natives(jars);
    if (!sources) return std::unexpected(std::move(sources).error());
    std::error_code ec;
    fs::create_directories(natives_dir, ec);
    if (ec) return std::unexpected(io_error(ec, natives_dir));
    std::vector<bool> gives(jars.size(), false);
    for (const auto& [name, source] : *sources) gives[source.first] = true;
    for (std::size_t j = 0; j < jars.size(); ++j) {
        if (!gives[j]) continue;
        std::size_t position = 0;
        const auto extract = [&](archive* a, const std::string& name,
                                 bool) -> std::expected<void, BaseError> {
            const auto found = sources->find(name);
            const bool given = found != sources->end() && found->second == std::pair{j, position};
            ++position;
            if (!given) return {};
            return extract_entry(a, name, jars[j], natives_dir / platform::path_from_text(name));
        };
        auto extracted = visit_jar(jars[j], extract);
        if (!extracted) return extracted;
    }
    return {};
}

}  // namespace mossbell
