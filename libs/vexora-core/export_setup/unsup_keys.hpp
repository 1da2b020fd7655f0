#pragma once
// The pack signing key of an instance (unsup_signing.json, the seed stored protected) and the
// services around it: the key made on first need, renewed on request, shown as public text.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct StoredUnsupKey {
    std::array<std::uint8_t, 32> seed{};
    std::uint64_t key_id = 0;
    friend bool operator==(const StoredUnsupKey&, const StoredUnsupKey&) = default;
};

// None when no usable key is stored.
std::optional<StoredUnsupKey> load_unsup_key(const std::filesystem::path& data_dir,
                                             std::string_view instance_id);
CoreResult<void> save_unsup_key(const std::filesystem::path& data_dir, std::string_view instance_id,
                                const StoredUnsupKey& key);

// The stored key, or a new one made and stored under the instance's store lock (a file that
// gives no key kept aside first). A key that cannot be stored is still answered. Fails only
// when the system's random source gives none, since no key is better than a predictable one.
CoreResult<StoredUnsupKey> ensure_unsup_key(const std::filesystem::path& data_dir,
                                            std::string_view instance_id);
// A new key stored in place of the old one; its public text in `format`.
CoreResult<std::string> regenerate_unsup_key(const std::filesystem::path& data_dir,
                                             std::string_view instance_id, std::string_view format);
// The public text of the instance's key in `format` ("signify" unless "ed25519"), making the
// key when there is none.
CoreResult<std::string> instance_unsup_public_key(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id,
                                                  std::string_view format);

}  // namespace vexora
