/*
 * Decodes the bytes of a server list into typed entries and encodes such a list back to bytes.
 * Reading builds the whole NBT tree, takes its `servers` list and passes each compound to
 * read_server; one bad entry refuses the whole file instead of being dropped. Each result carries
 * the entry's raw compound, which a caller can hand back to the writer as a kept one. Nothing is
 * shared between calls.
 */
#include "vexora-core/server/server_file.hpp"

#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"

namespace vexora {

namespace {

// A Byte, or a wider integer whose value fits a signed byte.
std::optional<std::int8_t> small_byte(const nbt::Value& value) {
    auto n = value.integer();
    // The range is tested before the cast, so 200 gives none here instead of wrapping to -56.
    if (!n || *n < -128 || *n > 127) return std::nullopt;
    return static_cast<std::int8_t>(*n);
}

std::optional<ServerNbt> read_server(const nbt::Compound& entry) {
    ServerNbt server;
    // These flags, not the values, tell that a key was met: an empty `name` is a valid String, so
    // emptiness cannot stand for a missing key.
    bool name = false, ip = false, icon = false, textures = false, hidden = false;
    for (const nbt::Entry& e : entry.entries) {
        auto take_text = [&](bool& seen, std::string& out) {
            if (seen || e.value.string() == nullptr) return false;
            seen = true;
            out = *e.value.string();
            return true;
        };
        auto take_byte = [&](bool& seen, std::optional<std::int8_t>& out) {
            if (seen) return false;
            seen = true;
            out = small_byte(e.value);
            return out.has_value();
        };
        bool fine = true;
        if (e.name == "name")
            fine = take_text(name, server.name);
        else if (e.name == "ip")
            fine = take_text(ip, server.ip);
        else if (e.name == "icon")
            fine = take_text(icon, server.icon.emplace());
        else if (e.name == "acceptTextures")
            fine = take_byte(textures, server.accept_textures);
        else if (e.name == "hidden")
            fine = take_byte(hidden, server.hidden);
        if (!fine) return std::nullopt;
    }
    if (!name || !ip) return std::nullopt;
    return server;
}

}  // namespace

std::optional<std::vector<ServerFileEntry>> read_server_file(std::string_view bytes) {
    auto root = nbt::read_tree(bytes);
    if (!root) return std::nullopt;
    std::vector<ServerFileEntry> out;
    // find yields one value, so a second `servers` has to be caught by the count before it.
    if (root->compound.count("servers") > 1) return std::nullopt;
    const nbt::Value* servers = root->compound.find("servers");
    if (servers == nullptr) return out;
    const nbt::List* list = servers->list();
    if (list == nullptr) return std::nullopt;
    // Tested before the element kind, so an empty list of any element kind reads as no servers.
    if (list->empty()) return out;
    const std::vector<nbt::Value>* values = list->values();
    if (list->element != nbt::Kind::Compound || values == nullptr) return std::nullopt;
    out.reserve(values->size());
    for (const nbt::Value& value : *values) {
        const nbt::Compound* entry = value.compound();
        if (entry == nullptr) return std::nullopt;
        auto server = read_server(*entry);
        if (!server) return std::nullopt;
        out.push_back({std::move(*server), *entry});
    }
    return out;
}

std::expected<std::string, std::string> write_server_file(const std::vector<ServerNbt>& servers,
                                                          const std::vector<nbt::Compound>& kept) {
    std::vector<nbt::Value> entries;
    entries.reserve(servers.size() + kept.size());
    for (const ServerNbt& server : servers) {
        nbt::Compound entry;
        entry.add("name", server.name);
        entry.add("ip", server.ip);
        if (server.icon) entry.add("icon", *server.icon);
        if (server.accept_textures) entry.add("acceptTextures", *server.accept_textures);
        entries.emplace_back(std::move(entry));
    }
    for (const nbt::Compound& entry : kept) entries.emplace_back(entry);
    nbt::Compound root;
    // The condition is evaluated before the move in the chosen branch, so entries is still whole
    // when tested.
    root.add("servers", entries.empty() ? nbt::List::empty_of(nbt::Kind::End)
                                        : nbt::List::of(nbt::Kind::Compound, std::move(entries)));
    return nbt::write_tree("", root);
}

}  // namespace vexora
