#include "vexora-core/export_setup/unsup_keys.hpp"

#include <fmt/format.h>

#include <system_error>
#include <tuple>
#include <vector>

#include "json/codec.hpp"
#include "packwiz/signing/public_key.hpp"
#include "packwiz/signing/signing_keys.hpp"
#include "platform/atomic_file.hpp"
#include "platform/base64.hpp"
#include "platform/path_text.hpp"
#include "platform/protection.hpp"
#include "vexora-core/core/clock.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// unsup_signing.json as stored. `seed` holds the stored text of the seed: the protected form of
// its standard base64, or, read from an earlier file that kept the 32 numbers in clear, their
// base64 without the protection marker (which unprotect hands back unchanged).
struct UnsupKeyFile {
    std::string seed;
    std::uint64_t key_id = 0;
};

// Reads either stored form into the text above; writes the protected text as a string.
struct StoredSeedCodec {
    template <class S>
    static json::ReadResult<void> read(S& src, std::string& out) {
        if (src.peek() == json::Peek::String) {
            auto text = src.string();
            if (!text) return std::unexpected(text.error());
            // A clear text string was never a stored form; the message leaves the value out.
            if (!platform::is_protected(*text))
                return std::unexpected(
                    src.here("invalid value: a seed string, expected a protected seed"));
            out = std::move(*text);
            return {};
        }
        std::vector<std::uint8_t> numbers;
        if (auto r = json::Codec<std::vector<std::uint8_t>>::read(src, numbers); !r) return r;
        out = platform::encode_base64(std::string(numbers.begin(), numbers.end()));
        return {};
    }
    static void write(json::Writer& w, const std::string& stored) { w.string(stored); }
};

}  // namespace

}  // namespace vexora

template <>
struct json::Record<vexora::UnsupKeyFile> {
    using T = vexora::UnsupKeyFile;
    static constexpr std::string_view name = "StoredUnsupKey";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field<vexora::StoredSeedCodec>("seed", &T::seed, Presence::Required),
        field("key_id", &T::key_id, Presence::Required),
    };
};

namespace vexora {

namespace {

std::optional<StoredUnsupKey> read_key_file(const fs::path& file) {
    auto bytes = platform::read_file(file);
    if (!bytes) return std::nullopt;
    auto stored = json::read_text<UnsupKeyFile>(*bytes);
    if (!stored) return std::nullopt;
    auto clear = platform::unprotect(stored->seed);
    if (!clear) return std::nullopt;
    auto seed = platform::decode_base64(*clear);
    if (!seed || seed->size() != StoredUnsupKey{}.seed.size()) return std::nullopt;
    StoredUnsupKey key;
    std::copy(seed->begin(), seed->end(), key.seed.begin());
    key.key_id = stored->key_id;
    return key;
}

// Without the system's random source there is no key worth having: a predictable seed would
// let anyone sign packs that players trust.
CoreResult<StoredUnsupKey> new_key() {
    auto made = packwiz::generate_signing_key();
    if (!made)
        return std::unexpected(
            CoreError::other(fmt::format("no signing key: {}", made.error().message())));
    return StoredUnsupKey{made->seed, made->key_number};
}

// A file that exists but gives no key may still be the key players have configured (one that
// only failed to decrypt): it is moved aside rather than written over.
std::error_code keep_unusable_aside(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return ec;
    fs::path aside = file;
    aside += platform::path_from_text(fmt::format(".unusable-{}", unix_millis()));
    fs::rename(file, aside, ec);
    return ec;
}

// Stores `key` in place of a file that gives none, under the instance's store lock held by the
// caller. While the old file cannot be moved aside nothing is stored.
CoreResult<void> store_in_place(const fs::path& data_dir, std::string_view instance_id,
                                const fs::path& file, const StoredUnsupKey& key) {
    if (!read_key_file(file)) {
        if (auto ec = keep_unusable_aside(file)) return std::unexpected(CoreError::io(file, ec));
    }
    return save_unsup_key(data_dir, instance_id, key);
}

// The instance folder made first, since the lock is taken on it.
CoreResult<platform::DirLock> lock_key_store(const fs::path& data_dir,
                                             std::string_view instance_id) {
    auto dir = instance_dir(data_dir, instance_id);
    if (!dir) return std::unexpected(dir.error());
    std::error_code ec;
    fs::create_directories(*dir, ec);
    if (ec) return std::unexpected(CoreError::io(*dir, ec));
    return lock_instance_store(data_dir, instance_id);
}

}  // namespace

std::optional<StoredUnsupKey> load_unsup_key(const fs::path& data_dir,
                                             std::string_view instance_id) {
    auto file = unsup_signing_path(data_dir, instance_id);
    if (!file) return std::nullopt;
    return read_key_file(*file);
}

CoreResult<void> save_unsup_key(const fs::path& data_dir, std::string_view instance_id,
                                const StoredUnsupKey& key) {
    auto file = unsup_signing_path(data_dir, instance_id);
    if (!file) return std::unexpected(file.error());
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    if (ec) return std::unexpected(CoreError::io(file->parent_path(), ec));

    std::string clear = platform::encode_base64(
        std::string_view(reinterpret_cast<const char*>(key.seed.data()), key.seed.size()));
    auto stored = platform::protect(clear);
    if (!stored)
        return std::unexpected(CoreError::serialization("unsup signing key", stored.error()));
    std::string text =
        json::to_text(UnsupKeyFile{std::move(*stored), key.key_id}, json::Layout::Pretty);

    platform::AtomicOptions options;
    options.mode = 0600;
    if (auto written = platform::atomic_replace(*file, text, options); !written)
        return std::unexpected(CoreError::io(*file, written.error()));
    return {};
}

CoreResult<StoredUnsupKey> ensure_unsup_key(const fs::path& data_dir,
                                            std::string_view instance_id) {
    if (auto key = load_unsup_key(data_dir, instance_id)) return *key;
    // A key that cannot be stored is answered all the same; the next call tries again.
    auto file = unsup_signing_path(data_dir, instance_id);
    if (!file) return new_key();
    auto lock = lock_key_store(data_dir, instance_id);
    if (!lock) return new_key();
    // Another caller may have made the key while this one waited for the lock.
    if (auto key = read_key_file(*file)) return *key;
    auto key = new_key();
    if (key) (void)store_in_place(data_dir, instance_id, *file, *key);
    return key;
}

CoreResult<std::string> regenerate_unsup_key(const fs::path& data_dir, std::string_view instance_id,
                                             std::string_view format) {
    auto file = unsup_signing_path(data_dir, instance_id);
    if (!file) return std::unexpected(file.error());
    auto lock = lock_key_store(data_dir, instance_id);
    if (!lock) return std::unexpected(lock.error());
    auto key = new_key();
    if (!key) return std::unexpected(key.error());
    if (auto stored = store_in_place(data_dir, instance_id, *file, *key); !stored)
        return std::unexpected(stored.error());
    return packwiz::public_key_text(key->seed, key->key_id, packwiz::is_signify_key_format(format));
}

CoreResult<std::string> instance_unsup_public_key(const fs::path& data_dir,
                                                  std::string_view instance_id,
                                                  std::string_view format) {
    auto key = ensure_unsup_key(data_dir, instance_id);
    if (!key) return std::unexpected(key.error());
    return packwiz::public_key_text(key->seed, key->key_id, packwiz::is_signify_key_format(format));
}

}  // namespace vexora
