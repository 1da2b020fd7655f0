// The three operations on msa_accounts.json. They take no lock: callers serialise their edits
// of the account files with the lock that CoreContext holds for them.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

#include "mossbell/msa/database.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_io.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"
#include "platform/protection.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

using Accounts = std::vector<DatabaseDataAccount>;

// Sessions are secrets: the file and its temporary are the user's alone.
constexpr unsigned kMode = 0600;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::unexpected<DatabaseError> io_error(std::error_code code) {
    return std::unexpected(DatabaseError{DatabaseError::Kind::Io, code, {}});
}
std::unexpected<DatabaseError> io_error_from_errno(int fallback = EIO) {
    return io_error({errno != 0 ? errno : fallback, std::generic_category()});
}

// "msa_accounts.tmp-<pid>-<nanoseconds since 1970>", beside the file.
std::string temp_name(const fs::path& file) {
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    return database_temp_stem(file) + ".tmp-" + std::to_string(platform::current_process_id()) +
           "-" + std::to_string(std::max<decltype(nanos)>(nanos, 0));
}

// Creates the folder and the file when missing, never truncating, and reads what it holds:
// an empty or unreadable file gives an empty list.
std::expected<Accounts, DatabaseError> open_for_edit(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return io_error(ec);
    }
    auto fd = platform::open_file(file, platform::OpenMode::read_write_create, {.mode = kMode});
    if (!fd) return io_error(fd.error());
    auto stream = platform::open_stream(std::move(*fd), "r");
    if (!stream) return io_error(stream.error());
    File f(*stream);
    errno = 0;
    if (std::fgetc(f.get()) == EOF) {
        if (std::ferror(f.get())) return io_error_from_errno();
        return Accounts{};
    }
    if (std::fseek(f.get(), 0, SEEK_SET) != 0) return io_error_from_errno();
    auto data = read_DatabaseData(f.get());
    // The unreadable content is replaced rather than kept aside: a copy would be one more file
    // of secrets, and its sessions were unusable anyway.
    if (!data) return Accounts{};
    return std::move(data->accounts);
}

std::expected<void, DatabaseError> write_accounts(const fs::path& file, Accounts accounts) {
    auto bytes = serialize_DatabaseData(DatabaseData{std::move(accounts)});
    if (!bytes) return std::unexpected(bytes.error());
    platform::AtomicOptions options;
    options.mode = kMode;
    options.temp_name = temp_name(file);
    if (auto r = platform::atomic_replace(file, *bytes, options); !r) return io_error(r.error());
    return {};
}

// A record as it leaves the database: a token still in its stored form did not unprotect.
DatabaseDataAccount usable(DatabaseDataAccount account) {
    for (std::string* token : {&account.refresh_token, &account.access_token})
        if (platform::is_protected(*token)) token->clear();
    return account;
}

Accounts::iterator find(Accounts& accounts, const uuid::Uuid& id) {
    return std::find_if(accounts.begin(), accounts.end(),
                        [&](const auto& a) { return a.uuid == id; });
}

}  // namespace

std::string database_temp_stem(const fs::path& file) { return platform::path_text(file.stem()); }

std::expected<std::optional<DatabaseDataAccount>, DatabaseError> load_database_account(
    const fs::path& file, const uuid::Uuid& id) {
    auto opened = platform::open_file_stream(file, platform::OpenMode::read);
    if (!opened) {
        if (opened.error().code == std::errc::no_such_file_or_directory) return std::nullopt;
        return io_error(opened.error().code);
    }
    File f(*opened);
    errno = 0;
    auto data = read_DatabaseData(f.get());
    if (std::ferror(f.get())) return io_error_from_errno();
    if (!data) return std::unexpected(DatabaseError{DatabaseError::Kind::Corrupted, {}, {}});
    auto it = find(data->accounts, id);
    if (it == data->accounts.end()) return std::nullopt;
    return usable(std::move(*it));
}

std::expected<void, DatabaseError> store_database_account(const fs::path& file,
                                                          const DatabaseDataAccount& account) {
    auto accounts = open_for_edit(file);
    if (!accounts) return std::unexpected(accounts.error());
    if (auto it = find(*accounts, account.uuid); it != accounts->end()) {
        *it = account;
    } else {
        accounts->push_back(account);
    }
    return write_accounts(file, std::move(*accounts));
}

std::expected<std::optional<DatabaseDataAccount>, DatabaseError> remove_database_account(
    const fs::path& file, const uuid::Uuid& id) {
    auto accounts = open_for_edit(file);
    if (!accounts) return std::unexpected(accounts.error());
    auto it = find(*accounts, id);
    if (it == accounts->end()) return std::nullopt;
    DatabaseDataAccount removed = std::move(*it);
    accounts->erase(it);
    if (auto r = write_accounts(file, std::move(*accounts)); !r) return std::unexpected(r.error());
    return usable(std::move(removed));
}

}  // namespace mossbell
