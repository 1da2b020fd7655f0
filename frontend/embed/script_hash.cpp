#include "frontend/embed/script_hash.hpp"

#include <openssl/evp.h>

#include "platform/base64.hpp"

namespace frontend {

std::string script_hash(std::string_view script) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(script.data(), script.size(), digest, &length, EVP_sha256(), nullptr);
    return "sha256-" +
           platform::encode_base64(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace frontend
