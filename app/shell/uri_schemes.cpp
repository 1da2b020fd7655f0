#include "app/shell/uri_schemes.hpp"

#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/asset_scope.hpp"
#include "app/shell/page_channel.hpp"

namespace app::shell {

namespace {

struct Schemes {
    AppConfig config;
    DataDirSource data_dir;
};

void respond(WebKitURISchemeRequest* request, guint status, const char* reason,
             std::string_view content_type, GBytes* body, const char* policy,
             const char* allowed_origin = nullptr) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, status, reason);
    // The response's type is the bare media type (a "; charset=" would fail the strict type
    // checks of style sheets and modules); the header keeps the parameters.
    const std::string full_type(content_type);
    webkit_uri_scheme_response_set_content_type(response,
                                                full_type.substr(0, full_type.find(';')).c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", full_type.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    if (policy != nullptr) soup_message_headers_append(headers, "Content-Security-Policy", policy);
    if (allowed_origin != nullptr)
        soup_message_headers_append(headers, "Access-Control-Allow-Origin", allowed_origin);
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

void not_found(WebKitURISchemeRequest* request) {
    static constexpr char kText[] = "not found";
    GBytes* body = g_bytes_new_static(kText, sizeof kText - 1);
    respond(request, 404, "Not Found", "text/plain", body, "default-src 'none'");
    g_bytes_unref(body);
}

// Local files go to our own pages only. (The navigation policy keeps every other page out of the
// web view; this holds even if one got in.)
bool from_own_page(WebKitURISchemeRequest* request) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
    return page != nullptr && is_own_page(page);
}

void serve_page_file(WebKitURISchemeRequest* request, gpointer data) {
    const auto& schemes = *static_cast<const Schemes*>(data);
    if (std::string_view(webkit_uri_scheme_request_get_http_method(request)) != "GET")
        return not_found(request);
    const char* requested = webkit_uri_scheme_request_get_path(request);
    const std::string path = requested != nullptr ? requested : "";
    auto asset = schemes.config.assets.get(path);
    if (!asset) return not_found(request);
    // Decoded for this response alone: the body owns the buffer until the web view lets it go.
    auto* bytes = new std::string(std::move(asset->bytes));
    GBytes* body = g_bytes_new_with_free_func(
        bytes->data(), bytes->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        bytes);
    const bool page = asset->mime.starts_with("text/html");
    const std::string policy =
        page ? page_content_security_policy(schemes.config, path) : std::string();
    respond(request, 200, "OK", asset->mime, body, page ? policy.c_str() : nullptr);
    g_bytes_unref(body);
}

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
    const auto& schemes = *static_cast<const Schemes*>(data);
    auto data_dir = schemes.data_dir();
    if (!data_dir || !from_own_page(request)) return not_found(request);
    auto file = asset_file(webkit_uri_scheme_request_get_path(request), *data_dir);
    if (!file) return not_found(request);
    std::ifstream in(*file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return not_found(request);
    GBytes* body = g_bytes_new(bytes.data(), bytes.size());
    // An image is never a document: nothing in it may run or load. Our own page may read its
    // pixels (skin textures drawn in WebGL), no other origin.
    static const std::string page_origin(kPageOrigin);
    respond(request, 200, "OK", content_type_for(*file), body,
            "default-src 'none'; style-src 'unsafe-inline'", page_origin.c_str());
    g_bytes_unref(body);
}

void release(gpointer data) { delete static_cast<Schemes*>(data); }

}  // namespace

void register_uri_schemes(WebKitWebContext* context, const AppConfig& config,
                          DataDirSource data_dir) {
    auto* page_schemes = new Schemes{config, data_dir};
    auto* asset_schemes = new Schemes{config, std::move(data_dir)};
    const std::string page_scheme(kPageScheme), asset_scheme(kAssetScheme);
    webkit_web_context_register_uri_scheme(context, page_scheme.c_str(), serve_page_file,
                                           page_schemes, release);
    webkit_web_context_register_uri_scheme(context, asset_scheme.c_str(), serve_asset,
                                           asset_schemes, release);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, page_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, asset_scheme.c_str());
    // Anonymous cross-origin image loads of local files are then allowed, under the header above.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, asset_scheme.c_str());
}

}  // namespace app::shell
