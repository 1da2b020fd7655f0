#pragma once
// A minisign key pair made for one test by Debian's minisign, and signatures made with it, in
// the base64 forms the updater's configuration and manifest carry.

#include <string>
#include <string_view>

#include "test_kit/files.hpp"

namespace self_update::testing {

class TestSigner {
public:
    TestSigner();
    // Base64 of the public key file.
    const std::string& pubkey() const { return pubkey_; }
    // Base64 of the signature file of `message`; `legacy` signs the message itself, not its hash.
    // The trusted comment by default is that of the release the tests announce.
    std::string sign(std::string_view message, bool legacy = false,
                     std::string_view trusted_comment = kRelease) const;

    static constexpr std::string_view kRelease = "vexora 0.9.3 linux-x86_64";

private:
    test_kit::TempDir dir_{"vexora-signer"};
    std::string pubkey_;
};

}  // namespace self_update::testing
