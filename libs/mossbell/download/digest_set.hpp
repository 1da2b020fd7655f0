#pragma once
// The digests a download is checked against, all computed in one pass as bytes arrive.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/hex_bytes.hpp"

namespace mossbell {

enum class DigestKind { Sha1, Sha256, Sha512 };

// "sha1", "sha256", "sha512".
std::string_view digest_name(DigestKind kind);

struct Digest {
    DigestKind kind = DigestKind::Sha1;
    std::string hex;  // expected: either case; computed: lowercase
    friend bool operator==(const Digest&, const Digest&) = default;
};

class DigestSet {
public:
    // Each kind of `expected` and of `reported` once, and SHA-1 when `sha1` asks for it (it
    // is zero otherwise).
    DigestSet(const std::vector<Digest>& expected, const std::vector<DigestKind>& reported,
              bool sha1 = true);
    DigestSet(DigestSet&&) noexcept;
    DigestSet& operator=(DigestSet&&) noexcept;
    ~DigestSet();

    bool ok() const;  // false when a digest could not be set up
    void update(std::string_view bytes);
    // Call once, after the last update.
    void finish();
    const json::Sha1& sha1() const { return sha1_; }
    // Every digest but SHA-1, lowercase, in the order the kinds were first named.
    const std::vector<Digest>& others() const { return others_; }
    // The first expected digest the bytes do not match, as "expected {kind} {hex}, received {hex}".
    std::optional<std::string> mismatch(const std::vector<Digest>& expected) const;

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
    json::Sha1 sha1_;
    std::vector<Digest> others_;
};

}  // namespace mossbell
