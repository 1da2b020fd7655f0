#pragma once
// The web front end's files, compiled into the executable as Brotli streams, the
// content-security hashes of the scripts in its pages, and the policy that the shell sends with
// every page it serves from them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct EmbeddedFile {
    std::string_view mime;  // the Content-Type to answer with
    std::string bytes;      // decoded for this caller alone
};

struct StoredFile {
    std::string_view path;
    std::string_view stored;  // the Brotli stream, constant for the process's lifetime
};

// The file at an exact path: a leading "/", compared byte for byte (no case folding, no
// normalisation), decoded anew on every call. Nothing for any other path, nor when the file's
// data cannot be decoded.
std::optional<EmbeddedFile> find_embedded_asset(std::string_view path);

// Every file of the table, in its order.
std::vector<StoredFile> embedded_asset_files();

// The policy for every HTML page, before any script hashes are added to it.
std::string_view content_security_policy();

// What the start-up hands the shell: the files, and the hashes of the scripts its pages may run.
// The global hashes are those of the scripts the shell itself places into every page.
class AssetProvider {
public:
    explicit AssetProvider(std::vector<std::string> global_script_hashes = {});

    std::optional<EmbeddedFile> get(std::string_view path) const {
        return find_embedded_asset(path);
    }
    std::vector<StoredFile> iterate() const { return embedded_asset_files(); }
    // The global hashes, then the page's own inline-script hashes (none for a path that is not
    // an embedded page).
    std::vector<std::string> content_security_hashes(std::string_view page) const;

private:
    std::vector<std::string> global_;
};

}  // namespace frontend
