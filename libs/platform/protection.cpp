#include "platform/protection.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/base64.hpp"
#include "platform/file_io.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"
#include "platform/unique_fd.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Also the associated data, so a value carried over to another version of the scheme fails.
constexpr std::string_view marker = "vexora-protected:v1:";
constexpr std::size_t key_size = 32;
constexpr std::size_t nonce_size = 12;
constexpr std::size_t tag_size = 16;
// Far above any token; keeps every length within the int that OpenSSL takes.
constexpr std::size_t max_clear_size = std::size_t{16} << 20;

std::string describe(int error) { return std::generic_category().message(error); }

std::string key_error(const fs::path& file, const std::string& reason) {
    return "protection key file '" + path_text(file) + "' " + reason;
}

std::string octal_mode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

// Key bytes, wiped when they go out of scope.
struct Key {
    std::array<unsigned char, key_size> bytes{};
    Key() = default;
    Key(const Key&) = default;
    Key& operator=(const Key&) = default;
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

std::expected<fs::path, std::string> key_file() {
    const auto config = config_dir();
    if (!config) {
        return std::unexpected(std::string(
            "cannot locate the protection key file: the config folder is unknown (neither "
            "XDG_CONFIG_HOME nor HOME names an absolute folder)"));
    }
    return *config / "VexoraLauncher" / "protection.key";
}

// nullopt when there is no key file yet.
std::expected<std::optional<Key>, std::string> read_key(const fs::path& file) {
    // O_NONBLOCK so that a FIFO in the key's place cannot hang the open; O_NOFOLLOW because the
    // key is our own file, not whatever a link points at.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::optional<Key>();
        }
        if (errno == ELOOP) {
            return std::unexpected(key_error(file, "is a symbolic link, not a regular file"));
        }
        return std::unexpected(key_error(file, "cannot be opened: " + describe(errno)));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return std::unexpected(key_error(file, "cannot be examined: " + describe(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(key_error(file, "is not a regular file; refusing to use it"));
    }
    const mode_t mode = info.st_mode & 07777;
    if ((mode & ~mode_t{0600}) != 0) {
        // A chmod, a copy or a restore from backup widens the mode of the user's own key; the
        // key is still theirs, so it is narrowed again rather than stopping every save. A key
        // that another user owns may have been read by them or planted: it is not ours to use.
        if (info.st_uid != ::geteuid()) {
            return std::unexpected(key_error(
                file, "has mode " + octal_mode(mode) + ", broader than 0600; refusing to use it"));
        }
        if (::fchmod(fd.get(), 0600) != 0) {
            return std::unexpected(key_error(file, "has mode " + octal_mode(mode) +
                                                       ", broader than 0600, and cannot be "
                                                       "narrowed to 0600: " +
                                                       describe(errno)));
        }
    }
    if (info.st_size != static_cast<off_t>(key_size)) {
        return std::unexpected(key_error(file, "has " + std::to_string(info.st_size) +
                                                   " bytes instead of " + std::to_string(key_size) +
                                                   "; refusing to use it"));
    }
    Key key;
    std::size_t got = 0;
    while (got < key_size) {
        const ssize_t count = ::read(fd.get(), key.bytes.data() + got, key_size - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::unexpected(key_error(file, "cannot be read: " + describe(errno)));
        }
        if (count == 0) {
            return std::unexpected(key_error(file, "ended early while being read"));
        }
        got += static_cast<std::size_t>(count);
    }
    return key;
}

// Creates the missing folders on the way with 0700, as XDG asks for the base folders too.
std::expected<void, std::string> make_private_folders(const fs::path& folder) {
    fs::path partial;
    for (const auto& part : folder) {
        partial /= part;
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0) {
            continue;
        }
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return std::unexpected("cannot create the folder '" + path_text(partial) +
                                   "' for the protection key: " + describe(errno));
        }
    }
    return {};
}

// Makes the open file the key, readable by its owner exactly (open() applies the umask), synced
// and closed; the system's error, or none.
std::error_code fill_key_file(UniqueFd& fd, const Key& key) {
    if (::fchmod(fd.get(), 0600) != 0) return {errno, std::generic_category()};
    const std::string_view bytes(reinterpret_cast<const char*>(key.bytes.data()), key_size);
    if (auto written = write_all(fd.get(), bytes); !written) return written.error();
    if (::fsync(fd.get()) != 0 || !fd.close()) return {errno, std::generic_category()};
    return {};
}

// Sets a temporary name apart from other threads of this process, which share its pid.
std::string random_suffix() {
    std::array<unsigned char, 8> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        return {};
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : random) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

// Creates `file` itself with O_EXCL, which still lets only one process win. A reader racing this
// may see the key before all its bytes are written and refuse it once for its size; a key left
// short by a failed write is removed so that the next call makes a new one.
std::expected<void, std::string> create_key_exclusively(const fs::path& file, const Key& key) {
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
        if (errno == EEXIST) {
            return {};
        }
        return std::unexpected(key_error(file, "cannot be made: " + describe(errno)));
    }
    if (const std::error_code error = fill_key_file(fd, key)) {
        ::unlink(file.c_str());
        return std::unexpected(
            key_error(file, "cannot be made: writing it: " + describe(error.value())));
    }
    return {};
}

// Writes a fresh key beside `file` and links it into place. link() never replaces an existing
// name, so when several processes start at once exactly one key wins, and it appears complete
// because it was written and synced before the link. Losing the race is not an error: the
// caller reads the winner. Where the file system refuses hard links the key is created in place.
std::expected<void, std::string> publish_new_key(const fs::path& file) {
    Key key;
    const std::string suffix = random_suffix();
    if (RAND_bytes(key.bytes.data(), static_cast<int>(key_size)) != 1 || suffix.empty()) {
        return std::unexpected(key_error(file, "cannot be made: the random generator failed"));
    }
    const fs::path temp =
        file.parent_path() / path_from_text(path_text(file.filename()) + ".tmp-" +
                                            std::to_string(::getpid()) + "-" + suffix);
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
        return std::unexpected(key_error(
            file, "cannot be made: creating '" + path_text(temp) + "': " + describe(errno)));
    }
    struct RemoveTemp {
        const fs::path& path;
        ~RemoveTemp() { ::unlink(path.c_str()); }
    } remove_temp{temp};

    if (const std::error_code error = fill_key_file(fd, key)) {
        return std::unexpected(key_error(
            file, "cannot be made: writing '" + path_text(temp) + "': " + describe(error.value())));
    }
    if (::link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        // Some file systems (FAT, a few network and FUSE ones) have no hard links.
        if (errno != EPERM && errno != ENOTSUP) {
            return std::unexpected(key_error(file, "cannot be made: " + describe(errno)));
        }
        if (auto created = create_key_exclusively(file, key); !created) {
            return created;
        }
    }
    // The key is what every protected value depends on: make its name durable too.
    UniqueFd folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) {
        ::fsync(folder.get());
    }
    return {};
}

std::expected<Key, std::string> load_key(const fs::path& file, bool create_when_missing) {
    auto existing = read_key(file);
    if (!existing) {
        return std::unexpected(existing.error());
    }
    if (*existing) {
        return **existing;
    }
    if (!create_when_missing) {
        return std::unexpected(key_error(file, "is missing, so protected values cannot be read"));
    }
    if (auto made = make_private_folders(file.parent_path()); !made) {
        return std::unexpected(made.error());
    }
    if (auto published = publish_new_key(file); !published) {
        return std::unexpected(published.error());
    }
    auto winner = read_key(file);
    if (!winner) {
        return std::unexpected(winner.error());
    }
    if (!*winner) {
        return std::unexpected(key_error(file, "vanished right after it was made"));
    }
    return **winner;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* as_bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// nonce || ciphertext || tag
std::optional<std::string> seal(const Key& key, std::string_view clear) {
    std::string sealed(nonce_size + clear.size() + tag_size, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    auto* cipher_text = nonce + nonce_size;
    auto* tag = cipher_text + clear.size();
    if (RAND_bytes(nonce, static_cast<int>(nonce_size)) != 1) {
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    const bool sealed_ok = context &&
                           EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                                              key.bytes.data(), nonce) == 1 &&
                           EVP_EncryptUpdate(context.get(), nullptr, &length, as_bytes(marker),
                                             static_cast<int>(marker.size())) == 1 &&
                           EVP_EncryptUpdate(context.get(), cipher_text, &length, as_bytes(clear),
                                             static_cast<int>(clear.size())) == 1 &&
                           EVP_EncryptFinal_ex(context.get(), cipher_text + length, &length) == 1 &&
                           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG,
                                               static_cast<int>(tag_size), tag) == 1;
    if (!sealed_ok) {
        return std::nullopt;
    }
    return sealed;
}

// nullopt when the tag does not match: another key, or damage.
std::optional<std::string> open_sealed(const Key& key, std::string_view sealed) {
    const auto* nonce = as_bytes(sealed);
    const auto* cipher_text = nonce + nonce_size;
    const std::size_t cipher_size = sealed.size() - nonce_size - tag_size;
    // EVP_CTRL_GCM_SET_TAG takes a non-const pointer but only reads the tag.
    std::array<unsigned char, tag_size> tag{};
    std::copy_n(cipher_text + cipher_size, tag_size, tag.begin());

    std::string clear(cipher_size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(clear.data());
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    const bool opened = context &&
                        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                                           key.bytes.data(), nonce) == 1 &&
                        EVP_DecryptUpdate(context.get(), nullptr, &length, as_bytes(marker),
                                          static_cast<int>(marker.size())) == 1 &&
                        EVP_DecryptUpdate(context.get(), out, &length, cipher_text,
                                          static_cast<int>(cipher_size)) == 1 &&
                        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG,
                                            static_cast<int>(tag_size), tag.data()) == 1 &&
                        EVP_DecryptFinal_ex(context.get(), out + length, &length) == 1;
    if (!opened) {
        OPENSSL_cleanse(clear.data(), clear.size());
        return std::nullopt;
    }
    return clear;
}

}  // namespace

bool is_protected(std::string_view stored) { return stored.starts_with(marker); }

std::expected<void, std::string> ensure_protection_key() {
    const auto file = key_file();
    if (!file) {
        return std::unexpected(file.error());
    }
    if (auto key = load_key(*file, true); !key) {
        return std::unexpected(key.error());
    }
    return {};
}

std::expected<std::string, std::string> protect(std::string_view clear) {
    if (is_protected(clear)) {
        return std::string(clear);
    }
    if (clear.size() > max_clear_size) {
        return std::unexpected("cannot protect a text of " + std::to_string(clear.size()) +
                               " bytes: the limit is " + std::to_string(max_clear_size));
    }
    const auto file = key_file();
    if (!file) {
        return std::unexpected(file.error());
    }
    const auto key = load_key(*file, true);
    if (!key) {
        return std::unexpected(key.error());
    }
    const auto sealed = seal(*key, clear);
    if (!sealed) {
        return std::unexpected(std::string("cannot protect a text: encryption failed"));
    }
    return std::string(marker) + encode_base64(*sealed);
}

std::expected<std::string, std::string> unprotect(std::string_view stored) {
    if (!is_protected(stored)) {
        return std::string(stored);
    }
    const std::string_view text = stored.substr(marker.size());
    constexpr std::size_t max_text_size = (max_clear_size + nonce_size + tag_size + 2) / 3 * 4;
    if (text.size() > max_text_size) {
        return std::unexpected(std::string("protected value is damaged: it is too long"));
    }
    const auto sealed = decode_base64(text);
    if (!sealed) {
        return std::unexpected(std::string("protected value is damaged: its base64 is not valid"));
    }
    if (sealed->size() < nonce_size + tag_size) {
        return std::unexpected(
            std::string("protected value is damaged: too short to hold a nonce and a tag"));
    }
    const auto file = key_file();
    if (!file) {
        return std::unexpected(file.error());
    }
    const auto key = load_key(*file, false);
    if (!key) {
        return std::unexpected(key.error());
    }
    auto clear = open_sealed(*key, *sealed);
    if (!clear) {
        return std::unexpected("protected value does not decrypt with the key in '" +
                               path_text(*file) +
                               "': it was protected under another key or is damaged");
    }
    return std::move(*clear);
}

}  // namespace platform
