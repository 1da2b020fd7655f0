#include "mossbell/moj/natives.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "mossbell/moj/file_checks.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_join.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

// The host's pointer width in the words of its architecture name: x86_64, arm64, riscv64,
// ppc64le and s390x are 64-bit; x86 and the 32-bit arm names are not.
bool is_64_bit(std::string_view arch) {
    return arch.find("64") != std::string_view::npos || arch == "s390x";
}

BaseError io_error(std::error_code ec, const fs::path& origin) {
    return BaseError{BaseError::Internal{AnyError(ec), origin.string()}};
}

using Archive = std::unique_ptr<archive, decltype(&archive_read_free)>;

std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// Every regular entry of every jar outside META-INF/, the later entry of a name replacing the
// earlier; held in memory so that a refused name stops the extraction before any write.
std::expected<std::map<std::string, std::string>, BaseError> read_natives(
    const std::vector<fs::path>& jars) {
    std::map<std::string, std::string> files;
    for (const auto& jar : jars) {
        Archive a(archive_read_new(), &archive_read_free);
        archive_read_support_format_zip(a.get());
        if (archive_read_open_filename(a.get(), jar.c_str(), 8192) != ARCHIVE_OK)
            return std::unexpected(internal_error(archive_text(a.get()), jar.string()));
        for (;;) {
            archive_entry* entry = nullptr;
            const int r = archive_read_next_header(a.get(), &entry);
            if (r == ARCHIVE_EOF) break;
            if (r < ARCHIVE_WARN)
                return std::unexpected(
                    internal_error(archive_text(a.get()), fmt::format("read: {}", jar.string())));
            const char* raw_name = archive_entry_pathname(entry);
            if (raw_name == nullptr) raw_name = archive_entry_pathname_utf8(entry);
            if (raw_name == nullptr)
                return std::unexpected(internal_error("entry name cannot be read",
                                                      fmt::format("read: {}", jar.string())));
            std::string name = raw_name;
            const bool is_file = archive_entry_filetype(entry) == AE_IFREG && !name.ends_with('/');
            // Folders are checked too: one named "../" says the archive was made to climb out.
            std::string_view checked = name;
            while (checked.ends_with('/')) checked.remove_suffix(1);
            if (!platform::check_relative_path(checked))
                return std::unexpected(unsafe_path_error(name));
            if (!is_file || name.starts_with("META-INF/")) continue;

            std::string bytes;
            char buffer[8192];
            for (;;) {
                const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
                if (n == 0) break;
                if (n < 0)
                    return std::unexpected(
                        internal_error(archive_text(a.get()),
                                       fmt::format("entry: {}, from: {}", name, jar.string())));
                bytes.append(buffer, static_cast<std::size_t>(n));
            }
            files[std::move(name)] = std::move(bytes);
        }
    }
    return files;
}

// True when `file` is a regular file holding exactly `bytes`.
bool holds(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec)) ||
        fs::file_size(file, ec) != bytes.size() || ec)
        return false;
    auto content = platform::read_file(file);
    return content && *content == bytes;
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
    auto files = read_natives(jars);
    if (!files) return std::unexpected(std::move(files).error());
    std::error_code ec;
    fs::create_directories(natives_dir, ec);
    if (ec) return std::unexpected(io_error(ec, natives_dir));
    for (const auto& [name, bytes] : *files) {
        const fs::path target = natives_dir / name;
        if (holds(target, bytes)) continue;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return std::unexpected(io_error(ec, target.parent_path()));
        if (auto written = platform::atomic_replace(target, bytes); !written)
            return std::unexpected(io_error(written.error(), target));
    }
    return {};
}

}  // namespace mossbell
