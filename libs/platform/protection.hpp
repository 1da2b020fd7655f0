#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace platform {

// Tokens and keys kept for the user are stored only in protected form: AES-256-GCM under a
// per-user key in <config_dir>/VexoraLauncher/protection.key (32 bytes, mode 0600, in a 0700
// folder). The key is read from its file at each call.

// Whether `stored` carries the protected marker: "vexora-protected:v1:" then standard base64 of
// nonce || ciphertext || tag. Clear tokens of earlier versions never start with it.
bool is_protected(std::string_view stored);

// Makes sure the key file exists, creating it when missing, so that callers can run it before
// writing a record and the write cannot fail half-way. A key file of the user's own whose mode
// is broader than 0600 is narrowed to 0600 and used (by every call that reads the key). One that
// is not a regular file, has the wrong size, or is open to others and owned by someone else is
// refused, never replaced. The error names the key file and the reason.
std::expected<void, std::string> ensure_protection_key();

// The protected form of `clear`, creating the key when missing. A text that is already
// protected comes back unchanged: nothing is protected twice.
std::expected<std::string, std::string> protect(std::string_view clear);

// The clear text of a protected value. A value without the marker is clear text from an
// earlier version and comes back unchanged; a marked value that does not decrypt (another
// user's key, a key made since, damage) is an error.
std::expected<std::string, std::string> unprotect(std::string_view stored);

}  // namespace platform
