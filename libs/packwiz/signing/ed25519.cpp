/*
 * Signs and verifies messages with Ed25519 through OpenSSL's EVP interface, and decides with
 * big-number arithmetic modulo 2^255 - 19 whether 32 bytes decode to a curve point. The point
 * check stands apart: verify does not run it, so a caller that needs it calls check_point when it
 * takes in a key. Bad input comes back as an error text or false, while failed OpenSSL calls that
 * go through the two check helpers throw std::bad_alloc.
 */
#include "packwiz/signing/ed25519.hpp"

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <memory>
#include <new>

namespace packwiz::ed25519 {

namespace {

// With a well-formed key OpenSSL fails only when it cannot allocate.
template <class T>
T* checked(T* pointer) {
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}

// These OpenSSL functions return 1 on success and 0 or a negative number on failure, so the test
// is against 1 and not against zero.
void check(int result) {
    if (result != 1) throw std::bad_alloc();
}

using BnCtx = std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)>;
using Pkey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// OpenSSL wants a pointer even for an empty message.
const unsigned char* bytes_of(std::string_view bytes) {
    // Static, so the address outlives the call. The length passed along is still 0, so the byte is
    // not read as part of the message.
    static constexpr unsigned char none = 0;
    return bytes.empty() ? &none : reinterpret_cast<const unsigned char*>(bytes.data());
}

}  // namespace

std::expected<void, std::string> check_point(const Ed25519Key& key) {
    BnCtx owner(checked(BN_CTX_new()), &BN_CTX_free);
    BN_CTX* ctx = owner.get();
    BN_CTX_start(ctx);
    // Declared after `owner` and so destroyed before it: BN_CTX_end runs before BN_CTX_free on
    // each early return and on a throw.
    struct End {
        BN_CTX* ctx;
        ~End() { BN_CTX_end(ctx); }
    } end{ctx};
    // The numbers belong to the context and last until BN_CTX_end; they must not be freed one by
    // one.
    const auto get = [ctx] { return checked(BN_CTX_get(ctx)); };

    BIGNUM* p = get();  // 2^255 - 19
    BN_zero(p);
    check(BN_set_bit(p, 255));
    check(BN_sub_word(p, 19));

    // The key is y in little-endian order with the sign of x in the top bit of byte 31. That bit
    // must be cleared before y is read: 31 zero bytes and 0x80 mean y = 0 with the sign bit set.
    Ed25519Key y_bytes = key;
    const bool x_odd = (y_bytes[31] & 0x80) != 0;
    y_bytes[31] &= 0x7f;
    BIGNUM* y = checked(BN_lebin2bn(y_bytes.data(), static_cast<int>(y_bytes.size()), get()));
    // The values from p to 2^255 - 1 would be second encodings of 0 to 18.
    if (BN_cmp(y, p) >= 0) {
        return std::unexpected(std::string("its y coordinate is not below 2^255 - 19"));
    }

    // d = -121665 / 121666
    BIGNUM* d = get();
    BIGNUM* t = get();
    check(BN_set_word(t, 121666));
    checked(BN_mod_inverse(d, t, p, ctx));
    check(BN_set_word(t, 121665));
    check(BN_mod_mul(d, d, t, p, ctx));
    check(BN_mod_sub(d, p, d, p, ctx));

    // x^2 = u / v with u = y^2 - 1 and v = d y^2 + 1
    BIGNUM* y2 = get();
    BIGNUM* one = get();
    BIGNUM* u = get();
    BIGNUM* v = get();
    check(BN_mod_sqr(y2, y, p, ctx));
    check(BN_set_word(one, 1));
    check(BN_mod_sub(u, y2, one, p, ctx));
    check(BN_mod_mul(v, d, y2, p, ctx));
    check(BN_mod_add(v, v, one, p, ctx));

    // candidate x = u v^3 (u v^7)^((p-5)/8)
    BIGNUM* v3 = get();
    BIGNUM* uv7 = get();
    BIGNUM* e = get();
    BIGNUM* x = get();
    check(BN_mod_sqr(v3, v, p, ctx));
    check(BN_mod_mul(v3, v3, v, p, ctx));
    // v^3 squared is v^6, and one more v gives v^7.
    check(BN_mod_sqr(uv7, v3, p, ctx));
    check(BN_mod_mul(uv7, uv7, v, p, ctx));
    check(BN_mod_mul(uv7, uv7, u, p, ctx));
    checked(BN_copy(e, p));
    // p leaves 5 when divided by 8, so p - 5 is a multiple of 8 and the shift loses nothing.
    check(BN_sub_word(e, 5));
    check(BN_rshift(e, e, 3));
    check(BN_mod_exp(x, uv7, e, p, ctx));
    check(BN_mod_mul(x, x, v3, p, ctx));
    check(BN_mod_mul(x, x, u, p, ctx));

    // v x^2 is u (x is a root) or -u (x times sqrt(-1) is); a root times sqrt(-1) is zero
    // exactly when the root is, so only the zero test is needed afterwards.
    BIGNUM* vx2 = get();
    BIGNUM* sum = get();
    check(BN_mod_sqr(vx2, x, p, ctx));
    check(BN_mod_mul(vx2, vx2, v, p, ctx));
    check(BN_mod_add(sum, vx2, u, p, ctx));
    if (BN_cmp(vx2, u) != 0 && !BN_is_zero(sum)) {
        return std::unexpected(std::string("no point of the curve has its y coordinate"));
    }
    // x is 0 when y is 1 or p - 1, because u is then 0. Zero has no negative, so the sign bit has
    // nothing to choose. For other x either sign is possible, since p - x is a root of the
    // opposite parity.
    if (BN_is_zero(x) && x_odd) {
        return std::unexpected(std::string("its x coordinate is 0 but its sign bit is set"));
    }
    return {};
}

bool verify(const Ed25519Key& key, std::string_view signature, std::string_view message) {
    if (signature.size() != 64) return false;
    Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()),
              &EVP_PKEY_free);
    MdCtx ctx(checked(EVP_MD_CTX_new()), &EVP_MD_CTX_free);
    // A key that OpenSSL refuses answers false instead of throwing. The digest argument is null
    // because Ed25519 does its own hashing.
    if (!pkey || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
        return false;
    }
    return EVP_DigestVerify(ctx.get(), bytes_of(signature), signature.size(), bytes_of(message),
                            message.size()) == 1;
}

namespace {

Pkey private_key(const Ed25519Seed& seed) {
    return Pkey(
        checked(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size())),
        &EVP_PKEY_free);
}

}  // namespace

Ed25519Key public_key(const Ed25519Seed& seed) {
    const Pkey pkey = private_key(seed);
    Ed25519Key key{};
    std::size_t length = key.size();
    // `length` goes in as the room in the buffer and comes back as the number of bytes written.
    check(EVP_PKEY_get_raw_public_key(pkey.get(), key.data(), &length));
    if (length != key.size()) throw std::bad_alloc();
    return key;
}

std::string sign(const Ed25519Seed& seed, std::string_view message) {
    const Pkey pkey = private_key(seed);
    MdCtx ctx(checked(EVP_MD_CTX_new()), &EVP_MD_CTX_free);
    check(EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()));
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    // Ed25519 takes the whole message in one call. The result is deterministic: the same seed and
    // message give the same 64 bytes.
    check(EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                         bytes_of(message), message.size()));
    signature.resize(length);
    return signature;
}

}  // namespace packwiz::ed25519
