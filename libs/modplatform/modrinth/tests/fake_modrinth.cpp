#include "fake_modrinth.hpp"

#include <algorithm>
#include <stdexcept>

#include "modplatform/client/http_client.hpp"

namespace modplatform::testing {

FakeModrinth::FakeModrinth() {
    if (!server.start()) throw std::runtime_error("the fake Modrinth could not bind a port");
    client.cache_dir = root.path() / "shared" / "modrinth-cache";
    client.web_client = build_http_client().client;
    client.endpoints.modrinth_api = server.base();
    // The lambda captures this, so the object must stay where it was built; its copy operations
    // are deleted. The wait is stored first so that during_pause already sees it in waits().
    client.pause = [this](std::chrono::milliseconds wait) {
        waits_.push_back(wait);
        if (during_pause) during_pause();
    };
}

std::filesystem::path FakeModrinth::cache_file(std::string_view key) const {
    return client.cache_dir / (std::string(key) + ".v2.json");
}

std::vector<std::string> FakeModrinth::files() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
        // Folders are left out, so an empty list means that no entry was written, even if a folder
        // was created.
        if (entry.is_regular_file()) {
            out.push_back(std::filesystem::relative(entry.path(), root.path()).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting lets tests compare the list as a whole.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<long> FakeModrinth::waits() const {
    std::vector<long> out;
    for (const auto wait : waits_) out.push_back(static_cast<long>(wait.count()));
    return out;
}

// The names go into the JSON unescaped, so they must hold no quotes or backslashes. An empty list
// gives "files":[], a version with nothing to download.
std::string api_version_json(std::string_view id,
                             const std::vector<std::pair<std::string, bool>>& files) {
    std::string out = "{\"id\":\"" + std::string(id) +
                      "\",\"version_number\":\"1.0\",\"game_versions\":[\"1.20.1\"],"
                      "\"loaders\":[\"fabric\"],\"changelog\":\"notes\",\"files\":[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [name, primary] = files[i];
        if (i > 0) out += ',';
        out += "{\"url\":\"https://cdn.example/" + name + "\",\"filename\":\"" + name +
               "\",\"primary\":" + (primary ? "true" : "false") +
               ",\"hashes\":{\"sha1\":\"sha1-of-" + name + "\",\"sha512\":\"sha512-of-" + name +
               "\"},\"size\":3}";
    }
    out += "],\"dependencies\":[]}";
    return out;
}

}  // namespace modplatform::testing
