/*
 * Hashes and counts an already open file in one pass, from its current position to its end, so
 * that the size and the SHA-1 describe the same bytes.
 */
#include "mossbell/base/download.hpp"

#include <openssl/evp.h>

#include <cerrno>
#include <memory>

namespace mossbell {

std::expected<FileDigest, std::error_code> file_digest(std::FILE* file) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1)
        return std::unexpected(std::make_error_code(std::errc::not_enough_memory));
    FileDigest out;
    char buffer[8192];
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (n > 0) {
            EVP_DigestUpdate(ctx.get(), buffer, n);
            out.size += n;
        }
        if (n < sizeof buffer) {
            if (std::ferror(file)) {
                if (errno == EINTR) {
                    // The error flag stays set until it is cleared, so without this a later short
                    // read at the end of the file would be taken for a failure.
                    std::clearerr(file);
                    continue;
                }
                return std::unexpected(std::error_code(errno, std::generic_category()));
            }
            break;
        }
    }
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), out.sha1.bytes.data(), &len);
    return out;
}

}  // namespace mossbell
