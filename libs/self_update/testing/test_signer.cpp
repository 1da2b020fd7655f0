/*
 * Runs the minisign program through the shell to make a key pair in a temporary folder and sign
 * messages with it, and hands the resulting files back as base64.
 */
#include "self_update/testing/test_signer.hpp"

#include <cstdlib>
#include <stdexcept>

#include "platform/base64.hpp"

namespace self_update::testing {

namespace {

void run(const std::string& command) {
    // The program's output is discarded, so the exception names the command that failed.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TestSigner::TestSigner() {
    // With -W the secret key has no password, so neither this call nor signing stops at a prompt.
    run("minisign -G -W -p " + quoted(dir_.path() / "key.pub") + " -s " +
        quoted(dir_.path() / "key.sec"));
    pubkey_ = platform::encode_base64(test_kit::contents(dir_.path() / "key.pub"));
}

std::string TestSigner::sign(std::string_view message, bool legacy,
                             std::string_view trusted_comment) const {
    const auto file = dir_.path() / "message";
    const auto signature = dir_.path() / "message.minisig";
    // Each call uses the same two file names, so the signature is read back before returning.
    test_kit::write_file(file, message);
    run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " +
        quoted(dir_.path() / "key.sec") + " -m " + quoted(file) + " -x " + quoted(signature) +
        " -t '" + std::string(trusted_comment) + "'");
    return platform::encode_base64(test_kit::contents(signature));
}

}  // namespace self_update::testing
