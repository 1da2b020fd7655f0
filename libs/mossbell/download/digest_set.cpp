/*
 * Computes several digests over one stream of bytes with OpenSSL's EVP contexts. The constructor
 * opens one context per distinct kind, update feeds a piece to each of them, and finish turns them
 * into the raw SHA-1 and the hex texts. mismatch reads only those results, so it means something
 * only after finish. A context that cannot be set up is merely noted in ok, which callers need to
 * ask before they rely on a result.
 */
#include "mossbell/download/digest_set.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>

namespace mossbell {

namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const EVP_MD* algorithm(DigestKind kind) {
    switch (kind) {
        case DigestKind::Sha1:
            return EVP_sha1();
        case DigestKind::Sha256:
            return EVP_sha256();
        case DigestKind::Sha512:
            return EVP_sha512();
    }
    return EVP_sha1();
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The lengths must be equal before std::equal runs, as it reads `b` for as many characters as `a`
// has.
bool same_hex(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string_view digest_name(DigestKind kind) {
    switch (kind) {
        case DigestKind::Sha1:
            return "sha1";
        case DigestKind::Sha256:
            return "sha256";
        case DigestKind::Sha512:
            return "sha512";
    }
    return "sha1";
}

struct DigestSet::Contexts {
    std::vector<std::pair<DigestKind, Context>> all;  // SHA-1 first
    bool ok = true;

    // A kind named twice, say SHA-512 both expected and reported, gets a single context and so a
    // single result.
    void add(DigestKind kind) {
        for (const auto& [k, ctx] : all)
            if (k == kind) return;
        Context ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        if (!ctx || EVP_DigestInit_ex(ctx.get(), algorithm(kind), nullptr) != 1) ok = false;
        // Stored even when null, which is why update and finish test the pointer; a null one
        // leaves the length at 0 and so yields no digest bytes.
        all.emplace_back(kind, std::move(ctx));
    }
};

DigestSet::DigestSet(const std::vector<Digest>& expected, const std::vector<DigestKind>& reported,
                     bool sha1)
    : contexts_(std::make_unique<Contexts>()) {
    if (sha1) contexts_->add(DigestKind::Sha1);
    for (const Digest& d : expected) contexts_->add(d.kind);
    for (DigestKind kind : reported) contexts_->add(kind);
}

// Defaulted here because unique_ptr needs the complete Contexts to delete it. A moved-from set has
// no contexts left, so ok, update and finish must not be called on it.
DigestSet::DigestSet(DigestSet&&) noexcept = default;
DigestSet& DigestSet::operator=(DigestSet&&) noexcept = default;
DigestSet::~DigestSet() = default;

bool DigestSet::ok() const { return contexts_->ok; }

void DigestSet::update(std::string_view bytes) {
    for (auto& [kind, ctx] : contexts_->all)
        if (ctx) EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size());
}

void DigestSet::finish() {
    others_.clear();
    for (auto& [kind, ctx] : contexts_->all) {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        if (ctx) EVP_DigestFinal_ex(ctx.get(), out, &len);
        if (kind == DigestKind::Sha1) {
            std::copy_n(out, std::min<std::size_t>(len, sha1_.bytes.size()), sha1_.bytes.begin());
            continue;
        }
        std::string hex;
        hex.reserve(2 * len);
        for (unsigned int i = 0; i < len; ++i) hex += fmt::format("{:02x}", out[i]);
        others_.push_back(Digest{kind, std::move(hex)});
    }
}

std::optional<std::string> DigestSet::mismatch(const std::vector<Digest>& expected) const {
    for (const Digest& want : expected) {
        std::string got = sha1_.to_hex();
        if (want.kind != DigestKind::Sha1) {
            auto it = std::find_if(others_.begin(), others_.end(),
                                   [&](const Digest& d) { return d.kind == want.kind; });
            // A kind the set was not built with has an empty text here, so `expected` should name
            // only kinds given to the constructor.
            got = it != others_.end() ? it->hex : std::string();
        }
        if (!same_hex(got, want.hex))
            return fmt::format("expected {} {}, received {}", digest_name(want.kind), want.hex,
                               got);
    }
    return std::nullopt;
}

}  // namespace mossbell
