/*
 * Fetches the maven-metadata.xml documents of Forge or NeoForge through the download engine, picks
 * the version texts out of them and turns such texts into numbers. A fetch gives the engine a
 * check for whole XML, then reads the open files into memory, the first URL's document as primary
 * and the second as secondary. Listing versions is a separate step on those strings: Expat finds
 * the tags, while the texts are cut from the raw bytes by offset. A fetch can fail with an error;
 * listing stops where it cannot go on and returns what came before.
 */
#include "mossbell/forge/maven_metadata.hpp"

#include <expat.h>
#include <fmt/format.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>
#include <type_traits>

#include "mossbell/download/engine.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

constexpr std::string_view kForgeDocument = "/net/minecraftforge/forge/maven-metadata.xml";
constexpr std::string_view kNeoForgeDocument = "/net/neoforged/neoforge/maven-metadata.xml";
constexpr std::string_view kNeoForgeForgeDocument = "/net/neoforged/forge/maven-metadata.xml";
constexpr std::size_t kNeoForgeConcurrency = 40;

// Nothing refreshes progress here and nothing stops the fetch.
class QuietHandler final : public DownloadHandler {};

// An empty file gives an empty text. Once fread returns 0, ferror tells a read error from the end
// of the file, so a partial text is not returned as a whole one.
std::expected<std::string, ForgeError> read_whole(const EntrySuccess& done) {
    std::FILE* f = done.open.get();
    std::string text;
    if (f != nullptr) {
        char buffer[8192];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        if (!std::ferror(f)) return text;
    }
    // A missing handle becomes EBADF and an errno of 0 becomes EIO, so the error never carries the
    // code that means success.
    std::error_code ec(f != nullptr ? (errno != 0 ? errno : EIO) : EBADF, std::generic_category());
    return std::unexpected(forge_base_error(internal_error_of(ec, platform::path_text(done.file))));
}

// A stored copy of a metadata document serves only when it is whole XML: a body the server cut
// short would otherwise stand in the cache, and its version list with it, for good.
std::optional<std::string> check_whole_xml(std::FILE* f) {
    // Owned here so that each return below frees the parser. XML_Parser is itself a pointer type,
    // and unique_ptr wants the type it points to.
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) return "cannot set up the XML reader";
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        // A short read marks the last piece. A file of exactly 65536 bytes fills the first read,
        // so a second one of 0 bytes closes the document; an empty file goes straight to the
        // closing call and is refused for having no root element.
        const bool last = n < sizeof buffer;
        if (XML_Parse(parser.get(), buffer, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK)
            return fmt::format("{} at line {}", XML_ErrorString(XML_GetErrorCode(parser.get())),
                               XML_GetCurrentLineNumber(parser.get()));
        if (last) return std::nullopt;
    }
}

// The tokens of one document as the version list reads them (see version_texts). Expat reports
// an element's start tag whole, so an empty element is told apart by its raw "/>", and a text
// is taken from the raw bytes between the tags, exactly as written.
class VersionScan {
public:
    VersionScan(std::string_view document, std::vector<std::string>& out)
        : doc_(document), out_(out) {}

    void run() {
        // XML_Parse takes its length as an int, so a longer document lists no versions at all.
        if (doc_.size() > static_cast<std::size_t>(INT_MAX)) return;
        XML_Parser parser = XML_ParserCreate("UTF-8");
        if (parser == nullptr) return;
        parser_ = parser;
        // Expat calls plain functions, so each handler gets this object back through the user
        // data.
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &VersionScan::on_start, &VersionScan::on_end);
        XML_SetCharacterDataHandler(parser, &VersionScan::on_text);
        XML_SetCommentHandler(
            parser, [](void* self, const XML_Char*) { static_cast<VersionScan*>(self)->flush(); });
        XML_SetProcessingInstructionHandler(parser,
                                            [](void* self, const XML_Char*, const XML_Char*) {
                                                static_cast<VersionScan*>(self)->flush();
                                            });
        // A CDATA section ends the text before it and its own content is passed over by text(): a
        // version holding 1 and then a section with 2 lists just 1.
        XML_SetCdataSectionHandler(
            parser,
            [](void* self) {
                auto* s = static_cast<VersionScan*>(self);
                s->flush();
                s->in_cdata_ = true;
            },
            [](void* self) { static_cast<VersionScan*>(self)->in_cdata_ = false; });
        XML_Parse(parser, doc_.data(), static_cast<int>(doc_.size()), XML_TRUE);
        // A text cut short by a tokenizer error was still a text before it.
        flush();
        XML_ParserFree(parser);
    }

private:
    static void on_start(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<VersionScan*>(self)->start(name);
    }
    static void on_end(void* self, const XML_Char* name) {
        static_cast<VersionScan*>(self)->end(name);
    }
    static void on_text(void* self, const XML_Char*, int) {
        static_cast<VersionScan*>(self)->text();
    }

    // The bytes of the event being handled. Empty when Expat has no position for it or the range
    // does not fit the document; start() then takes the element as not self-closing.
    std::string_view current_raw() const {
        auto at = XML_GetCurrentByteIndex(parser_);
        int count = XML_GetCurrentByteCount(parser_);
        if (at < 0 || count <= 0 ||
            static_cast<std::size_t>(at) + static_cast<std::size_t>(count) > doc_.size())
            return {};
        return doc_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
    }

    void start(std::string_view name) {
        // The flush comes before the tests because it can clear inside_: a version whose text is
        // already listed no longer counts as open when this tag is judged.
        flush();
        if (ended_) return;
        bool empty = current_raw().ends_with("/>");
        if (inside_) return stop();
        if (name == "version") inside_ = true;
        if (empty) {
            // Expat follows the start of an empty element with its end at once.
            skip_end_ = true;
            if (inside_) return stop();
        }
    }

    void end(std::string_view name) {
        if (skip_end_) {
            skip_end_ = false;
            return;
        }
        flush();
        if (ended_) return;
        if (name == "version") {
            inside_ = false;
        } else if (inside_) {
            stop();
        }
    }

    // Expat may deliver one run of text in several calls, for example around line ends. The first
    // call fixes the beginning and later ones move the end.
    void text() {
        if (ended_ || in_cdata_) return;
        auto at = XML_GetCurrentByteIndex(parser_);
        if (at < 0) return;
        auto begin = static_cast<std::size_t>(at);
        auto end = begin + static_cast<std::size_t>(std::max(XML_GetCurrentByteCount(parser_), 0));
        if (!pending_) {
            pending_ = true;
            text_begin_ = begin;
        }
        // Offsets only grow through the document, so an end left over from an earlier text is
        // never past the start of this one and needs no reset.
        text_end_ = std::max(text_end_, std::min(end, doc_.size()));
    }

    // Ends the run collected so far and lists it if it stands in a version. Clearing inside_ gives
    // a version at most one text: 1.0, a comment and then 2 lists just 1.0. White space between
    // other elements also gets here and is dropped.
    void flush() {
        if (!pending_) return;
        pending_ = false;
        if (ended_ || !inside_) return;
        out_.emplace_back(
            doc_.substr(text_begin_, text_end_ > text_begin_ ? text_end_ - text_begin_ : 0));
        inside_ = false;
    }

    // Expat may still call a handler after XML_StopParser, such as the end of an empty element, so
    // ended_ is there for the handlers to test.
    void stop() {
        ended_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    // A view: the caller's document has to outlive the scan.
    std::string_view doc_;
    std::vector<std::string>& out_;
    XML_Parser parser_ = nullptr;
    // Set by a version's start tag, cleared once its text is listed or its end tag comes.
    bool inside_ = false;
    bool ended_ = false;
    bool skip_end_ = false;
    bool in_cdata_ = false;
    bool pending_ = false;
    std::size_t text_begin_ = 0;
    std::size_t text_end_ = 0;
};

}  // namespace

std::optional<std::uint16_t> parse_version_component(std::string_view text) {
    // One plus sign is dropped: +5 gives 5, while a lone + and ++5 give nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // value is at most 65535 before this step, so the result is at most 655359 and fits 32
        // bits. The test that follows ends the loop before a long run of digits could wrap.
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::optional<VersionParts> parse_version_parts(std::string_view text, bool cut_at_dash) {
    if (cut_at_dash) text = text.substr(0, text.find('-'));
    std::uint16_t parts[3] = {0, 0, 0};
    std::size_t count = 0;
    // Cut at the dash, 1.20.1-47.2.0 is read as 1.20.1 and gives 1, 20 and 1. A dot at the end of
    // 1.20 leaves an empty third component, which is invalid, while in 1.2.3.x the loop stops at
    // three and never reads the x.
    for (std::size_t start = 0; count < 3;) {
        std::size_t dot = text.find('.', start);
        auto component = parse_version_component(
            text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!component) return std::nullopt;
        parts[count++] = *component;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return VersionParts{parts[0], parts[1], parts[2]};
}

const std::string& GameVersionCache::find_or_add(std::uint32_t key,
                                                 const std::function<std::string()>& make) {
    // make runs under the lock, so two threads cannot both build the same key. It must not call
    // back into this cache, since a std::mutex cannot be locked again by its holder. If it throws,
    // no entry is added.
    std::lock_guard lock(mutex_);
    auto it = texts_.find(key);
    if (it == texts_.end()) it = texts_.emplace(key, make()).first;
    return it->second;
}

std::vector<std::string> forge_maven_metadata_urls(ForgeLoaderKind kind,
                                                   const platform::Endpoints& endpoints) {
    if (kind == ForgeLoaderKind::Forge)
        return {endpoints.forge_maven + std::string(kForgeDocument)};
    // The fetch tells the two documents apart by this order alone: index 0 becomes primary, index
    // 1 secondary.
    return {endpoints.neoforge_maven + std::string(kNeoForgeDocument),
            endpoints.neoforge_maven + std::string(kNeoForgeForgeDocument)};
}

std::expected<ForgeMavenMetadata, ForgeError> fetch_forge_maven_metadata(
    ForgeLoaderKind kind, const platform::Endpoints& endpoints) {
    auto urls = forge_maven_metadata_urls(kind, endpoints);
    DownloadBatch batch;
    for (const auto& url : urls) {
        DownloadEntry& entry = batch_push_cached(batch, url);
        // read_whole takes the text from the open handle, so the entry has to keep it.
        entry.keep_open = true;
        entry.check = &check_whole_xml;
    }
    platform::HttpClient client = mossbell_http_client();
    QuietHandler quiet;

    std::vector<EntrySuccess> done;
    if (kind == ForgeLoaderKind::Forge) {
        auto one = sync_download_single(client, batch.entries.front(), quiet);
        if (!one)
            return std::unexpected(forge_base_error(
                BaseError{BaseError::Download{single_entry_batch_result(std::move(one.error()))}}));
        done.push_back(std::move(*one));
    } else {
        auto result = sync_download_batch(batch, client, kNeoForgeConcurrency, quiet);
        if (!result)
            return std::unexpected(
                forge_base_error(internal_error(result.error(), "request neoforge repo")));
        // The batch can succeed as a call and still count failed entries. The entries are
        // dereferenced below only because this count is 0 by then.
        if (result->errors > 0)
            return std::unexpected(forge_base_error(BaseError{BaseError::Download{*result}}));
        for (auto& entry : result->entries) done.push_back(std::move(*entry));
    }

    ForgeMavenMetadata metadata;
    metadata.neoforge = kind == ForgeLoaderKind::NeoForge;
    for (std::size_t i = 0; i < done.size(); ++i) {
        auto text = read_whole(done[i]);
        if (!text) return std::unexpected(std::move(text.error()));
        if (i == 0) {
            metadata.primary = std::move(*text);
        } else {
            metadata.secondary = std::move(*text);
        }
    }
    return metadata;
}

std::vector<std::string> document_version_texts(std::string_view document) {
    // The UTF-8 byte order mark goes before the scan, so Expat's offsets and the view they index
    // both start after it.
    if (document.starts_with("\xEF\xBB\xBF")) document.remove_prefix(3);
    std::vector<std::string> out;
    VersionScan(document, out).run();
    return out;
}

std::vector<std::string> version_texts(const ForgeMavenMetadata& metadata) {
    auto out = document_version_texts(metadata.primary);
    if (metadata.secondary) {
        auto more = document_version_texts(*metadata.secondary);
        // Nothing looks for duplicates, so a text listed in both documents appears twice.
        out.insert(out.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
    }
    return out;
}

}  // namespace mossbell
