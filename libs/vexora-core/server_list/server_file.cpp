/*
 * Reads a server list in two ways and merges edited rows back into it. read_server_file builds the
 * tree and keeps each compound and the root, which a save needs; scan_server_file walks the bytes
 * with a cursor and notes where each icon starts, and icon_text later reads one from the same
 * bytes. For a save, saved_entries pairs the rows with the entries read and yields the compounds,
 * then write_server_file puts them into the root. The two readers have to accept and refuse the
 * same input, so a rule changed in read_server needs the same change in scan_server.
 */
#include "vexora-core/server_list/server_file.hpp"

#include "nbt/cursor.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"

namespace vexora {

namespace {

// A Byte, or a wider integer whose value fits a signed byte.
std::optional<std::int8_t> small_byte(const nbt::Value& value) {
    auto n = value.integer();
    if (!n || *n < -128 || *n > 127) return std::nullopt;
    return static_cast<std::int8_t>(*n);
}

std::optional<ServerNbt> read_server(const nbt::Compound& entry) {
    ServerNbt server;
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
            // A value out of range leaves out empty, which fails the entry: a present `hidden` of
            // 300 refuses the file and is not taken as absent.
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

// `base` with the keys the launcher edits set to the server's (in place where it has them);
// `hidden` and every other tag stay as they are.
nbt::Compound server_compound(const SavedRow& row, nbt::Compound base) {
    // The icon has three cases: a row's own text replaces it, no text with keep_icon leaves the
    // one in base, and neither removes it. accept_textures has no such marker, so an absent one
    // erases the key.
    const ServerNbt& server = row.server;
    base.set("name", server.name);
    base.set("ip", server.ip);
    if (server.icon)
        base.set("icon", *server.icon);
    else if (!row.keep_icon)
        base.erase("icon");
    if (server.accept_textures)
        base.set("acceptTextures", *server.accept_textures);
    else
        base.erase("acceptTextures");
    return base;
}

// A present `hidden` of 0 is listed as if the key were missing; 1 and -1 both hide.
bool is_hidden(const ServerNbt& server) { return server.hidden && *server.hidden != 0; }

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// For each row the index of the file entry it continues, or kNone.
std::vector<std::size_t> continued_entries(const std::vector<ServerFileEntry>& file,
                                           const std::vector<SavedRow>& rows) {
    std::vector<std::size_t> entry_of(rows.size(), kNone);
    std::vector<bool> taken(file.size(), false);
    // Each pass gives a row still without an entry the first free listed entry that matches, so
    // equal servers pair up in file order. Hidden entries are skipped: a row that matches nothing
    // but a hidden one becomes a new entry.
    const auto pass = [&](auto same) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (entry_of[row] != kNone) continue;
            for (std::size_t at = 0; at < file.size(); ++at) {
                if (taken[at] || is_hidden(file[at].server) ||
                    !same(rows[row].server, file[at].server))
                    continue;
                entry_of[row] = at;
                taken[at] = true;
                break;
            }
        }
    };
    // A rename keeps the address and an address edit keeps the name; exact pairs go first so
    // that neither takes an entry another row matches exactly.
    pass([](const ServerNbt& a, const ServerNbt& b) { return a.name == b.name && a.ip == b.ip; });
    // Take entries (Home, a) and (Home, b) with rows (Home, c) and (Home, a): the exact pass gives
    // the second row entry 0, this one finds nothing, and the name pass gives the first row entry
    // 1, as entry 0 is taken.
    pass([](const ServerNbt& a, const ServerNbt& b) { return a.ip == b.ip; });
    pass([](const ServerNbt& a, const ServerNbt& b) { return a.name == b.name; });
    return entry_of;
}

}  // namespace

std::optional<ServerFile> read_server_file(std::string_view bytes) {
    auto root = nbt::read_tree(bytes);
    if (!root) return std::nullopt;
    ServerFile out;
    if (root->compound.count("servers") > 1) return std::nullopt;
    const nbt::Value* servers = root->compound.find("servers");
    if (servers != nullptr) {
        const nbt::List* list = servers->list();
        if (list == nullptr) return std::nullopt;
        if (!list->empty()) {
            const std::vector<nbt::Value>* values = list->values();
            if (list->element != nbt::Kind::Compound || values == nullptr) return std::nullopt;
            out.servers.reserve(values->size());
            for (const nbt::Value& value : *values) {
                const nbt::Compound* entry = value.compound();
                if (entry == nullptr) return std::nullopt;
                auto server = read_server(*entry);
                if (!server) return std::nullopt;
                // The compound is copied, since `servers` points into the root that is handed out
                // whole below.
                out.servers.push_back({std::move(*server), *entry});
            }
        }
    }
    out.root = std::move(root->compound);
    return out;
}

namespace {

using Scan = std::expected<void, nbt::Error>;
const auto refused = [] { return std::unexpected(nbt::Error{}); };

// One entry of `servers`, walked as the tree reader reads a Compound (the same levels and memory
// counted) and checked as read_server checks it; the icon's String is checked, not copied.
std::expected<ServerSpot, nbt::Error> scan_server(nbt::Cursor& cursor) {
    if (auto level = cursor.enter_compound(); !level) return std::unexpected(level.error());
    ServerSpot spot;
    ServerNbt& server = spot.server;
    bool name = false, ip = false, textures = false, hidden = false;
    const auto take_text = [&](const nbt::RawEntryHead& head, bool& seen,
                               std::string& out) -> Scan {
        if (seen || head.kind != nbt::Kind::String) return refused();
        seen = true;
        auto text = cursor.read_string();
        if (!text) return std::unexpected(text.error());
        out = std::move(*text);
        return cursor.charge(out.size());
    };
    const auto take_byte = [&](const nbt::RawEntryHead& head, bool& seen,
                               std::optional<std::int8_t>& out) -> Scan {
        if (seen) return refused();
        seen = true;
        auto n = cursor.read_integer(head.kind);
        if (!n || *n < -128 || *n > 127) return refused();
        out = static_cast<std::int8_t>(*n);
        return {};
    };
    for (;;) {
        auto head = cursor.next_raw_entry();
        if (!head) return std::unexpected(head.error());
        if (!*head) break;
        const nbt::RawEntryHead& h = **head;
        // Entries with skipped keys are charged too, because the tree reader would hold them;
        // without it the scan could accept a file that the full read refuses.
        if (auto charged = cursor.charge(sizeof(nbt::Entry) + h.name_size); !charged)
            return std::unexpected(charged.error());
        Scan step;
        if (h.name == "name") {
            step = take_text(h, name, server.name);
        } else if (h.name == "ip") {
            step = take_text(h, ip, server.ip);
        } else if (h.name == "icon") {
            // icon_at doubles as the seen flag. The offset is taken before check_string moves the
            // cursor on, so it marks the start of the payload that icon_text reads again.
            if (spot.icon_at || h.kind != nbt::Kind::String) return refused();
            spot.icon_at = cursor.offset();
            auto size = cursor.check_string();
            step = size ? cursor.charge(*size) : Scan(std::unexpected(size.error()));
        } else if (h.name == "acceptTextures") {
            step = take_byte(h, textures, server.accept_textures);
        } else if (h.name == "hidden") {
            step = take_byte(h, hidden, server.hidden);
        } else {
            step = cursor.check_value(h.kind);
        }
        if (!step) return std::unexpected(step.error());
    }
    if (!name || !ip) return refused();
    return spot;
}

// The List `servers`, walked as the tree reader reads a List.
std::expected<std::vector<ServerSpot>, nbt::Error> scan_servers(nbt::Cursor& cursor) {
    auto head = cursor.read_list_head();
    if (!head) return std::unexpected(head.error());
    if (auto level = cursor.enter_level(); !level) return std::unexpected(level.error());
    std::vector<ServerSpot> spots;
    if (head->count == 0) {
        cursor.leave_level();
        return spots;
    }
    if (head->element != nbt::Kind::Compound) return refused();
    // Charged before the reserve, so that a huge count in a short input meets the cursor's limit
    // before memory is taken; the product is formed in 64 bits so that it does not wrap where
    // size_t has 32.
    if (auto charged = cursor.charge(std::uint64_t{head->count} * sizeof(nbt::Value)); !charged)
        return std::unexpected(charged.error());
    spots.reserve(head->count);
    for (std::size_t i = 0; i < head->count; ++i) {
        auto spot = scan_server(cursor);
        if (!spot) return std::unexpected(spot.error());
        spots.push_back(std::move(*spot));
    }
    cursor.leave_level();
    return spots;
}

}  // namespace

std::optional<std::vector<ServerSpot>> scan_server_file(std::string_view bytes) {
    nbt::Cursor cursor(bytes);
    if (!cursor.enter_root()) return std::nullopt;
    std::optional<std::vector<ServerSpot>> spots;
    for (;;) {
        auto head = cursor.next_raw_entry();
        if (!head) return std::nullopt;
        if (!*head) break;
        if (!cursor.charge(sizeof(nbt::Entry) + (*head)->name_size)) return std::nullopt;
        if ((*head)->name != "servers") {
            if (!cursor.check_value((*head)->kind)) return std::nullopt;
            continue;
        }
        // spots is set by the first `servers`, even an empty one, so a second is refused. The loop
        // goes on past the list because damage in a later tag has to refuse the file too.
        if (spots || (*head)->kind != nbt::Kind::List) return std::nullopt;
        auto read = scan_servers(cursor);
        if (!read) return std::nullopt;
        spots = std::move(*read);
    }
    // No `servers` tag is a valid file without servers, told apart from none, which means refused.
    if (!spots) spots.emplace();
    return spots;
}

std::optional<std::string> icon_text(std::string_view bytes, std::size_t icon_at) {
    nbt::Cursor cursor(bytes);
    // icon_at must come from a scan of these same bytes: in changed bytes it may point into other
    // data, and whatever String reads there would be returned as the icon.
    cursor.seek(icon_at, 0);
    auto text = cursor.read_string();
    if (!text) return std::nullopt;
    return std::move(*text);
}

std::vector<nbt::Compound> saved_entries(const std::vector<ServerFileEntry>& file,
                                         const std::vector<SavedRow>& rows) {
    // Example with hidden H and G: the file holds A, H, B, G and the rows are B, A. H follows A's
    // row and G follows B's, so the result is B, G, A, H. With A's row deleted, H has no continued
    // entry before it and goes first: H, B, G.
    const std::vector<std::size_t> entry_of = continued_entries(file, rows);
    // Each hidden entry follows the nearest listed entry before it that a row continues.
    std::vector<std::size_t> row_of_entry(file.size(), kNone);
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (entry_of[row] != kNone) row_of_entry[entry_of[row]] = row;
    std::vector<std::vector<const nbt::Compound*>> after(rows.size());
    std::vector<const nbt::Compound*> first;
    // A row index, not a file index, because the hidden entries are placed by where their
    // neighbour now stands. A listed entry without a row leaves it unchanged and is itself not
    // written, which is how a deletion reaches the file.
    std::size_t anchor = kNone;
    for (std::size_t at = 0; at < file.size(); ++at) {
        if (!is_hidden(file[at].server)) {
            if (row_of_entry[at] != kNone) anchor = row_of_entry[at];
            continue;
        }
        (anchor == kNone ? first : after[anchor]).push_back(&file[at].compound);
    }

    std::vector<nbt::Compound> out;
    out.reserve(rows.size() + file.size());
    for (const nbt::Compound* hidden : first) out.push_back(*hidden);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        out.push_back(server_compound(
            rows[row], entry_of[row] != kNone ? file[entry_of[row]].compound : nbt::Compound{}));
        for (const nbt::Compound* hidden : after[row]) out.push_back(*hidden);
    }
    return out;
}

std::expected<std::string, std::string> write_server_file(std::vector<nbt::Compound> entries,
                                                          nbt::Compound root) {
    std::vector<nbt::Value> values;
    values.reserve(entries.size());
    // The entries are the function's own and can be moved out of. The old `servers` in root is
    // replaced by set, so a root from read_server_file can be passed without removing it.
    for (nbt::Compound& entry : entries) values.emplace_back(std::move(entry));
    root.set("servers", values.empty() ? nbt::List::empty_of(nbt::Kind::End)
                                       : nbt::List::of(nbt::Kind::Compound, std::move(values)));
    return nbt::write_tree("", root);
}

}  // namespace vexora
