// The schematic web sources as one fake program on 127.0.0.1, for the whole-program tests and for
// trying the schematic browser by hand:
//   schematic_fake_sites [--rate-limit=PROVIDER ...]
// prints its port on the first line and serves until its standard input closes. Under the
// prefixes of that one port it plays
//   /cache      the schematic metadata cache service: /providers/{provider}/... and the createmod
//               API mirror /api/...
//   /createmod  the createmod site's schematic pages
//   /abfielder  the abfielder site: its browse page and product pages
//   /mcs        the minecraft-schematics site: listings, detail pages and its search form
//   /pics       the minecraft-schematics picture host
// and answers its control paths:
//   POST /control/rate-limit?provider=P[&status=429|503|0]  the service refuses P for a rate
//        limit (429 with an empty body, or 503 "Rate Limit Exceeded"); 0 lifts it. For
//        "createmod" the API mirror refuses as well.
//   POST /control/fail?prefix=PATH&status=N[&body=TEXT]      paths beginning with PATH answer N
//   POST /control/reset                                     lifts every refusal, forgets requests
//   GET  /control/requests   {"counts":{path:n},"requests":[{method,path,target,headers,body}]}
// Every page is small saved-form HTML written for these tests.
#include <httplib.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "nbt/gzip.hpp"
#include "nbt/tree.hpp"
#include "nbt/writer.hpp"

namespace {

using Json = nlohmann::ordered_json;

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty pattern matches at every position and the loop would
// not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// --- The createmod schematic file: a 2×1×1 structure of stone and oak planks, gzip-compressed.

nbt::Compound compound(std::vector<std::pair<std::string, nbt::Value>> entries) {
    nbt::Compound c;
    // The entries are this function's own copy, so names and values can be moved out of it; they
    // are added in the order the caller listed them.
    for (auto& [name, value] : entries) c.add(std::move(name), std::move(value));
    return c;
}

// Builds a list tag whose element kind is Int, the form used here for both "size" and "pos".
nbt::Value ints(std::vector<std::int32_t> values) {
    return nbt::List{nbt::Kind::Int, std::move(values)};
}

// Builds the bytes that download() serves. The tree is written with an empty root name and then
// gzip-compressed; if either step fails the result is an empty string, and the download would then
// answer 200 with no content.
std::string structure_nbt() {
    std::vector<nbt::Value> palette;
    palette.emplace_back(compound({{"Name", std::string("minecraft:stone")}}));
    palette.emplace_back(compound({{"Name", std::string("minecraft:oak_planks")}}));
    std::vector<nbt::Value> blocks;
    // "state" is an index into the palette above, so 0 is stone and 1 is oak planks. Reordering
    // the palette changes the blocks without any error.
    blocks.emplace_back(compound({{"pos", ints({0, 0, 0})}, {"state", std::int32_t{0}}}));
    blocks.emplace_back(compound({{"pos", ints({1, 0, 0})}, {"state", std::int32_t{1}}}));
    // The size has to cover every "pos": x runs over 0 and 1, y and z are 0, which gives 2, 1, 1.
    nbt::Compound root = compound({{"DataVersion", std::int32_t{3465}},
                                   {"size", ints({2, 1, 1})},
                                   {"palette", nbt::List{nbt::Kind::Compound, std::move(palette)}},
                                   {"blocks", nbt::List{nbt::Kind::Compound, std::move(blocks)}},
                                   {"entities", nbt::List::empty_of(nbt::Kind::Compound)}});
    auto raw = nbt::write_tree("", root);
    if (!raw) return {};
    auto packed = nbt::gzip(*raw);
    return packed ? *packed : std::string();
}

// --- The createmod API's schematic objects.

Json raw_schematic(const std::string& name, int n) {
    // Everything is derived from n: 3 gives id "rec3", author name "builder3", picture
    // "cover3.png", 30 views, 3 downloads and rating 3. The empty username beside a filled "name"
    // makes a reader fall through to the second, and the categories mix an object, a plain string
    // and an empty string.
    return Json{{"id", "rec" + std::to_string(n)},
                {"name", name},
                {"title", "Schematic " + std::to_string(n)},
                {"author", {{"username", ""}, {"name", "builder" + std::to_string(n)}}},
                {"excerpt", "Number " + std::to_string(n)},
                {"featuredImage", "cover" + std::to_string(n) + ".png"},
                {"categories", Json::array({{{"name", "Farms"}}, "Contraptions", ""})},
                {"views", 10 * n},
                {"downloads", n},
                {"rating", n}};
}

// The one record with nearly every field set, in shapes a reader has to even out: a rating that is
// text with spaces around it, gallery entries that are empty, relative and absolute, categories
// named by "name", by "Name" and by a bare number, a tag with an empty name, and a key nobody
// knows. The expected values in the createmod tests follow from these literals, so a change here
// has to be made there too.
Json brass_tower() {
    return Json{{"id", "rec1"},
                {"name", "brass-tower"},
                {"title", "Brass Tower"},
                {"author", {{"username", "tinker"}}},
                {"created", "2024-02-01T10:00:00Z"},
                {"htmlContent", "  <p>A tall tower of brass.</p>  "},
                {"content", "plain"},
                {"excerpt", "A tall tower"},
                {"featuredImage", "tower.png"},
                {"gallery", Json::array({"", "side.png", "http://127.0.0.1:9/elsewhere.png"})},
                {"video", ""},
                {"categories", Json::array({{{"name", "Towers"}}, {{"Name", "Brass"}}, 7})},
                {"tags", Json::array({"tall", {{"name", ""}}})},
                {"mods", Json::array({"create", "create:andesite_casing"})},
                {"htmlDependencies", "<p>Create 0.5</p>"},
                {"materials", "64x Stone,\n12 oak planks"},
                {"minecraftVersion", "1.20.1"},
                {"createmodVersion", "0.5.1"},
                {"blockCount", 76},
                {"dimX", 3},
                {"dimY", 9},
                {"dimZ", 4},
                {"views", 120},
                {"downloads", 45},
                {"rating", " 4.5 "},
                {"ratingCount", 2},
                {"commentCount", 1},
                {"unknownKey", {{"skipped", true}}}};
}

// A schematic whose site page is missing: its required mods come from its identifiers.
Json windmill() {
    // The sparse counterpart of brass_tower(): the id is null, the title empty, the rating 0, and
    // author and picture are absent. Its materials are an array of block ids with counts, where
    // brass_tower() has them as text.
    return Json{{"id", nullptr},
                {"name", "windmill"},
                {"title", ""},
                {"mods", Json::array({"create:andesite_casing", "steam_n_rails"})},
                {"materials", Json::array({{{"block_id", "minecraft:oak_planks"}, {"count", 64}}})},
                {"rating", 0}};
}

// The list: brass-tower, windmill and twelve more, fourteen in all.
Json raw_list_items() {
    // The order matters. createmod_api() picks entries 0, 1 and 2 for its home lists, and the
    // tests expect brass-tower and windmill to come first.
    Json items = Json::array({brass_tower(), windmill()});
    // n starts at 3 so that a name matches its place in the list, counted from one: "item-3" is
    // the third entry and "item-14" the last. The "total" of 14 in createmod_api() is written out
    // separately and has to follow this bound.
    for (int n = 3; n <= 14; ++n) items.push_back(raw_schematic("item-" + std::to_string(n), n));
    return items;
}

// --- Cards and details as the cache service sends them for the scraped providers.

Json service_card(const std::string& provider, const std::string& name, const std::string& title,
                  const std::string& base) {
    // The provider field is wrong on purpose of the fixture: whoever reads the card has to put in
    // the provider it asked for, and "someone-else" shows up in the result if it does not. The
    // format list is empty for a similar reason, since a reader has to fill in the provider's own
    // formats. `base` prefixes both the picture and the page address.
    return Json{{"provider", "someone-else"},
                {"name", name},
                {"title", title},
                {"featured_image", base + "/pictures/" + name + ".jpg"},
                {"views", 7},
                {"web_url", base + "/page/" + name},
                {"formats", Json::array()},
                {"supports_views", false},
                {"provider_note", provider}};
}

// --- Pages of the sites.

// The createmod page of brass-tower: one mod chip and two version rows, in the site's markup.
constexpr std::string_view kCreatemodTowerPage = R"(<!doctype html>
<html><head><title>Brass Tower</title></head><body>
<section class="cm-deps">
  <a href="/mods/create" class="cm-modchip cm-modchip--small">
    <img src="/img/mods/create.png" alt="" width="16" height="16">
    Create &amp; Friends
  </a>
  <a class="cm-modchip" href="/mods/ignored">Written the other way round</a>
</section>
<div class="cm-vtable">
<div class="cm-vtable__row">
  <span class="v">1.1</span>
  <span class="d">2024-03-02</span>
  <span class="c">Fixed the &quot;leaky&quot; roof</span>
</div>
<div class="cm-vtable__row"><span class="v">1.0</span><span class="d">2024-02-01</span><span class="c">First upload</span></div>
</div>
</body></html>
)";

// The abfielder browse page: cards linking to product pages, and the tag select of its filters.
constexpr std::string_view kAbfielderBrowsePage = R"(<!DOCTYPE html>
<html><head><title>Browse products</title></head><body>
<form>
  <select name="sort" id="sort"><option value="newest">Newest</option></select>
  <select name="tags" id="tag-filter">
    <option value="">All</option>
    <option value="5">Any</option>
    <option value=" 80 ">Iron <b>Farm</b></option>
    <option value="-1">-</option>
    <option value="18">Castle</option>
  </select>
</form>
<div class="products">
  <div class="card">
    <a href="/Products/ProductDetails.php?id=4711&amp;from=browse"><img src="/PartnerUploadedImages/4711/cover.jpg" alt="cover"><h4>  Big
      Castle </h4></a>
    <a href="/Products/ProductDetails.php?id=4711">Big Castle again</a>
  </div>
  <div class="card">
    <a href="/Products/ProductDetails.php?id=4712" aria-label="Stone Farm"><img src="/PartnerUploadedImages/4712/farm.jpg"></a>
  </div>
  <div class="card">
    <a href="/Products/ProductDetails.php?id=bad.id"><h4>Refused id</h4></a>
    <a href="/Products/ProductDetails.php?id="><h4>No id</h4></a>
  </div>
</div>
</body></html>
)";

// The abfielder product page: a breadcrumb before the product, pictures of three kinds, and
// file extensions named in its text.
constexpr std::string_view kAbfielderProductPage = R"(<!DOCTYPE html>
<html><head><title>Big Castle</title>
<script type="application/ld+json">{"@context":"https://schema.org","@type":"BreadcrumbList","itemListElement":[]}</script>
<script type="application/ld+json">
{"@context":"https://schema.org","@type":"Product","name":"Big Castle","description":"<p>A castle with four towers.</p>",
 "image":"{base}/abfielder/PartnerUploadedImages/4711/cover.jpg","brand":{"@type":"Brand","name":"Castlewright"},
 "datePublished":"2023-11-05","interactionStatistic":{"@type":"InteractionCounter","userInteractionCount":321}}
</script>
</head><body>
<h1>Big Castle (page heading)</h1>
<p>Files: castle.litematic, castle.SCHEM and castle.schem again.</p>
<img src="../PartnerUploadedImages/4711/side.jpg">
<img src="/UploadedImages/320/4711/thumb.jpg">
<img src="/static/logo.png">
</body></html>
)";

// The newest schematics of minecraft-schematics: a picture link and a text link to one schematic,
// a paid schematic and the link to the next page.
constexpr std::string_view kMinecraftSchematicsListing = R"(<div class="list">
  <div class="item">
    <a href="/schematic/12345/castle-on-a-hill/">Castle on a Hill</a>
    <a href="/schematic/12345/castle-on-a-hill/"><img src="/thumbs/12345.jpg" alt=""></a>
  </div>
  <div class="item">
    <a href="/schematic/666/?ref=list"><img src="/thumbs/666.jpg" alt="Paid Palace"></a>
  </div>
  <div class="item">
    <a href="/schematic/not-a-number/">Letters</a>
  </div>
  <div class="pages"><a href="/latest/2/">Next</a></div>
</div>
)";

// The answer of the search form: one schematic.
constexpr std::string_view kMinecraftSchematicsResults =
    R"(<ul><li><a href="/schematic/12345/castle-on-a-hill/"><img src="/thumbs/12345.jpg" alt="Castle on a Hill"></a></li></ul>)";

// The detail page of schematic 12345. Its traps are in the markup: a colon before the date, a
// format with a dot and a capital letter, two Theme rows, a thousands separator in the download
// count, a third link outside the picture host, and an empty paragraph ahead of the real
// description. html() fills in {base}, so the picture links point at this same server.
constexpr std::string_view kMinecraftSchematicsDetail = R"(<!DOCTYPE html>
<html><head><title>Castle on a Hill</title></head><body>
<h1> Castle on a Hill </h1>
<p>By <a href="/user/stonemason/">stonemason</a></p>
<table>
  <tr><td>Posted on</td><td>: 2022-07-14</td></tr>
  <tr><td>File Format</td><td>.Schematic</td></tr>
  <tr><td>Category</td><td>Castles</td></tr>
  <tr><td>Theme</td><td>Medieval</td></tr>
  <tr><td>Theme</td><td>Modern</td></tr>
  <tr><td>Download(s)</td><td>1,234 times</td></tr>
</table>
<h2>Pictures</h2>
<a href="{base}/pics/pictures/12345-1.jpg"><img src="/t/1.jpg"></a>
<a href="{base}/pics/pictures/12345-2.jpg">second</a>
<a href="{base}/elsewhere/12345-3.jpg">not a picture</a>
<h2>Description</h2>
<p></p>
<p>A castle <b>high</b> on a hill &amp; a moat.</p>
</body></html>
)";

// The detail page of schematic 666. The listing page shows that schematic like any other; only
// this text tells that it is paid, so a reader has to fetch the page to find out.
constexpr std::string_view kMinecraftSchematicsPaid = R"(<!DOCTYPE html>
<html><head><title>Paid Palace</title></head><body>
<h1>Paid Palace</h1>
<p>This is NON-FREE content: a Payment by Subscription is needed.</p>
</body></html>
)";

// One request as it arrived, kept for /control/requests. `path` is without the query and `target`
// is the raw request target with it, so tests can check the exact encoding. Headers are a list of
// pairs, which leaves room for a name that occurs twice.
struct Hit {
    std::string method;
    std::string path;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// The answer given instead of a page to requests under some path prefix; the prefix is the key in
// faults_.
struct Fault {
    int status = 0;
    std::string body;
};

// The server with its request log and its refusals. Handlers can run on several threads at once:
// hits_ and faults_ change while serving and are guarded by mutex_, whereas base_ and nbt_ are
// filled in before the serving thread exists and are only read afterwards. Construct it, call
// start() once, and end it with stop() or the destructor.
class FakeSites {
public:
    // The refusals are in place before the server can accept anything, so even the first request
    // to a listed provider gets the 429.
    explicit FakeSites(std::vector<std::string> rate_limited) {
        for (const auto& provider : rate_limited) rate_limit(provider, 429);
        nbt_ = structure_nbt();
        // One pattern takes every path, and answer() does the routing itself. That puts logging
        // and refusals in a single place ahead of all pages. GET and POST have a handler each; a
        // PUT, for example, reaches neither and is not logged.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res);
        });
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res);
        });
    }
    // Stopped before the members its handlers use go away.
    ~FakeSites() { stop(); }

    // Binds a free port on the loopback address and serves on a thread of its own. Returns the
    // port, or a value of 0 or below when nothing could be bound; in that case no thread is
    // started.
    int start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return port_;
        // Set before the thread starts, because the handlers read it without a lock.
        base_ = "http://127.0.0.1:" + std::to_string(port_);
        // The wait below it holds start() back until the server is running. The caller can then
        // give the port away at once, and a quick stop() finds a running server to stop instead of
        // joining a thread that has yet to begin serving.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }

    // Can be called more than once: main() calls it and the destructor calls it again. After the
    // first join the thread is no longer joinable, and it never was if start() bound no port.
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    // Sets or lifts the refusal of one provider. Takes mutex_ itself, so it must not be called
    // with the lock held, as std::mutex cannot be locked twice by one thread.
    void rate_limit(const std::string& provider, int status) {
        std::lock_guard lock(mutex_);
        // The trailing slash keeps the match to whole names: a refusal for "abfielder" becomes
        // "/cache/providers/abfielder/" and leaves a provider with a longer name alone.
        std::vector<std::string> prefixes = {"/cache/providers/" + provider + "/"};
        if (provider == "createmod") prefixes.emplace_back("/cache/api/");
        for (const auto& prefix : prefixes) {
            // Erasing a prefix that has no refusal does nothing, so lifting twice is harmless. Any
            // status other than 0 and 429 gets the "Rate Limit Exceeded" body, not just 503.
            if (status == 0)
                faults_.erase(prefix);
            else
                faults_[prefix] = Fault{status, status == 429 ? "" : "Rate Limit Exceeded"};
        }
    }

    // The single entry for all requests. Control paths leave first; everything else is logged,
    // then checked against the refusals, and only then routed to a page by its prefix.
    void answer(const httplib::Request& req, httplib::Response& res) {
        // Handled ahead of the log and the refusals, so a test's own control calls do not show up
        // in its counts, and a refusal with a very short prefix cannot lock out the reset.
        if (starts_with(req.path, "/control/")) return control(req, res);
        {
            // The lock covers the log and the refusal check and ends with this block. The pages
            // are built without it.
            std::lock_guard lock(mutex_);
            // Logged before the refusals are looked at, so a refused request is counted as well.
            // Tests use this to see that the service was asked before a site was.
            Hit hit{req.method, req.path, req.target, {}, req.body};
            // The four names left out are entries that httplib adds to the request for the
            // connection's addresses; the client did not send them.
            for (const auto& [name, value] : req.headers)
                if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
                    name != "LOCAL_PORT")
                    hit.headers.emplace_back(name, value);
            hits_.push_back(std::move(hit));
            // The first match in the map's sorted order wins, and a prefix sorts ahead of anything
            // that extends it. With both "/cache/" and "/cache/api/home" set, a request for the
            // latter gets the answer of "/cache/".
            for (const auto& [prefix, fault] : faults_) {
                if (!starts_with(req.path, prefix)) continue;
                res.status = fault.status;
                res.set_content(fault.body, "text/plain");
                return;
            }
        }
        const std::string& path = req.path;
        // The offset is the length of the prefix: 11 for "/cache/api/" and 17 for
        // "/cache/providers/". "/cache/providers/abfielder/home" is passed on as "abfielder/home".
        if (starts_with(path, "/cache/api/")) return createmod_api(path.substr(11), req, res);
        if (starts_with(path, "/cache/providers/")) return provider(path.substr(17), req, res);
        // Only brass-tower has a site page. windmill is known to the API mirror but gets a 404
        // here, which is the case where mods have to be worked out from identifiers.
        if (starts_with(path, "/createmod/schematics/")) {
            if (path == "/createmod/schematics/brass-tower") return html(res, kCreatemodTowerPage);
            return not_found(res);
        }
        // The query is ignored, so the home, a search and the filters all receive the same page.
        // Tests tell those requests apart by the logged target.
        if (path == "/abfielder/Products/BrowseProducts.php")
            return html(res, kAbfielderBrowsePage);
        if (path == "/abfielder/Products/ProductDetails.php") {
            if (req.get_param_value("id") == "4711") return html(res, kAbfielderProductPage);
            return not_found(res);
        }
        // Cuts 4 characters and not 5, so that `rest` keeps its leading slash: "/mcs/latest/"
        // becomes "/latest/".
        if (starts_with(path, "/mcs/")) return minecraft_schematics(path.substr(4), req, res);
        if (starts_with(path, "/pics/pictures/")) {
            res.set_content("picture", "image/jpeg");
            return;
        }
        not_found(res);
    }

    // Reads the log or changes the refusals. The log can be read with any method; the rest answers
    // 404 unless it is a POST.
    void control(const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/control/requests") {
            std::lock_guard lock(mutex_);
            Json counts = Json::object();
            Json requests = Json::array();
            for (const auto& hit : hits_) {
                // value() gives 0 for a path not seen before, so the first request to it makes the
                // count 1.
                counts[hit.path] = counts.value(hit.path, 0) + 1;
                Json headers = Json::object();
                // A JSON object holds a name once, so of a header sent twice the later value
                // remains.
                for (const auto& [name, value] : hit.headers) headers[name] = value;
                requests.push_back({{"method", hit.method},
                                    {"path", hit.path},
                                    {"target", hit.target},
                                    {"headers", headers},
                                    {"body", hit.body}});
            }
            res.set_content(Json{{"counts", counts}, {"requests", requests}}.dump(),
                            "application/json");
            return;
        }
        if (req.method != "POST") return not_found(res);
        if (req.path == "/control/rate-limit") {
            // A missing status means 429. A status that is not a number turns into 0 through atoi
            // and so lifts the refusal.
            const std::string status =
                req.has_param("status") ? req.get_param_value("status") : "429";
            // Called without the lock, because rate_limit() takes it.
            rate_limit(req.get_param_value("provider"), std::atoi(status.c_str()));
        } else if (req.path == "/control/fail") {
            std::lock_guard lock(mutex_);
            // Shares the map with the rate limits, so the same prefix given again replaces the
            // earlier entry, whichever call made it. The last request to name a prefix decides.
            faults_[req.get_param_value("prefix")] = Fault{
                std::atoi(req.get_param_value("status").c_str()), req.get_param_value("body")};
        } else if (req.path == "/control/reset") {
            // Lifts the refusals given on the command line too, and empties the log, so counts
            // start from zero again.
            std::lock_guard lock(mutex_);
            faults_.clear();
            hits_.clear();
        } else {
            return not_found(res);
        }
        res.set_content("ok", "text/plain");
    }

    // The createmod API mirror, `rest` after "/cache/api/".
    void createmod_api(const std::string& rest, const httplib::Request& req,
                       httplib::Response& res) {
        // Trending and latest overlap in windmill, and "featured" carries item-3, so lists that
        // get mixed up give names a test can tell apart.
        if (rest == "home") {
            Json items = raw_list_items();
            return json(res, Json{{"trending", Json::array({items[0], items[1]})},
                                  {"latest", Json::array({items[1]})},
                                  {"highestRated", Json::array({items[0]})},
                                  {"featured", Json::array({items[2]})}});
        }
        if (rest == "schematics") {
            // An absent page reads as 0. The page only affects the echo and "hasNext": page 1 has
            // a next one, page 3 does not, and the items are the same fourteen each time.
            long page = std::atol(req.get_param_value("page").c_str());
            return json(res, Json{{"items", raw_list_items()},
                                  {"page", page},
                                  {"hasNext", page < 2},
                                  {"total", 14},
                                  {"perPage", 20}});
        }
        if (rest == "schematics/filters") {
            // Holds the awkward entries a reader has to settle: a category with an empty key, one
            // without a name, and a version group with an empty value that still lists a version.
            return json(
                res,
                Json{{"categories", Json::array({{{"key", "farms"}, {"name", "Farms"}},
                                                 {{"key", ""}, {"name", "Dropped"}},
                                                 {{"key", "towers"}}})},
                     {"minecraftVersions", Json::array({"1.20.1", "1.19.2"})},
                     {"createVersions",
                      Json::array({{{"value", "6"}, {"versions", {"6.0.0", "6.0.1"}}},
                                   {{"value", ""}, {"group", "Old"}, {"versions", {"0.5.1"}}}})}});
        }
        if (rest == "schematics/stats") {
            Json stats = Json::array();
            // httplib has already decoded the parameter, so a "%2C" in the request is a plain
            // comma by now.
            std::string names = req.get_param_value("names");
            // Splits the names at commas and answers one object for each, in the order asked.
            // Because of `<=`, an empty parameter yields one object with an empty name, and so
            // does a trailing comma.
            for (std::size_t from = 0; from <= names.size();) {
                std::size_t comma = names.find(',', from);
                // The last name has no comma after it. Taking the end of the text instead makes
                // `from` pass the size afterwards, which ends the loop.
                if (comma == std::string::npos) comma = names.size();
                const std::string name = names.substr(from, comma - from);
                // The views depend on the name, so swapped answers are noticed: "brass-tower" has
                // 11 characters and gets 1100, "windmill" has 8 and gets 800. There is no comment
                // count here, which leaves its default to the reader.
                stats.push_back({{"name", name},
                                 {"views", name.size() * 100},
                                 {"downloads", 3},
                                 {"rating", 4.25},
                                 {"ratingCount", 8}});
                from = comma + 1;
            }
            return json(res, stats);
        }
        if (rest == "schematics/brass-tower") return json(res, brass_tower());
        if (rest == "schematics/windmill") return json(res, windmill());
        // Anything else ends here, including the detail of an item the list does name, such as
        // item-3.
        res.status = 404;
        res.set_content(R"({"message":"not found"})", "application/json");
    }

    // The cache service's provider addresses, `rest` after "/cache/providers/".
    void provider(const std::string& rest, const httplib::Request& req, httplib::Response& res) {
        // Splits at the first slash: "abfielder/schematics/4711" gives the id "abfielder" and the
        // rest "schematics/4711". A provider without a slash after it is not an address of the
        // service.
        const std::size_t slash = rest.find('/');
        if (slash == std::string::npos) return not_found(res);
        const std::string id = rest.substr(0, slash);
        const std::string what = rest.substr(slash + 1);
        // These addresses point at this server, but no route answers them with a picture. They are
        // there to be compared, not loaded.
        const std::string pictures = base_ + "/service-pictures/" + id;
        // Any provider other than abfielder gets the numeric names of minecraft-schematics; the id
        // is not checked against a list.
        const std::string first = id == "abfielder" ? "4711" : "12345";
        const std::string second = id == "abfielder" ? "4712" : "12346";
        // There is no list of highest rated schematics in this answer, and the second card under
        // "latest" has a name and nothing else, so a reader needs a default for every other field.
        if (what == "home") {
            return json(
                res,
                Json{
                    {"trending", Json::array({service_card(id, first, "Service First", pictures)})},
                    {"latest", Json::array({service_card(id, second, "Service Second", pictures),
                                            {{"name", "bare"}}})}});
        }
        if (what == "schematics") {
            // Echoes the page it was asked for, with "has_next" and the total fixed. A missing
            // page comes back as 0.
            return json(
                res,
                Json{{"items", Json::array({service_card(id, first, "Service Found", pictures)})},
                     {"page", std::atol(req.get_param_value("page").c_str())},
                     {"has_next", true},
                     {"total", 40}});
        }
        if (what == "filters") {
            return json(
                res,
                Json{{"categories", Json::array({{{"value", "castles"}, {"label", "Castles"}}})},
                     {"formats",
                      Json::array({{{"value", "schem"}, {"label", ".schem"}}, {{"value", "x"}}})}});
        }
        if (starts_with(what, "schematics/")) {
            // The offset 11 is the length of "schematics/". What follows is a name, or a name with
            // "/download" behind it, whose 9 characters are cut off again: "brass-tower/download"
            // becomes "brass-tower".
            std::string name = what.substr(11);
            if (name.ends_with("/download"))
                return download(id, name.substr(0, name.size() - 9), req, res);
            // Every name gets a detail, with the name worked into the title and the pictures, so a
            // test can see which one was asked for. The provider is wrong here as it is on the
            // cards.
            return json(res, Json{{"provider", "someone-else"},
                                  {"id", name},
                                  {"name", name},
                                  {"title", "Service Detail " + name},
                                  {"featured_image", pictures + "/" + name + ".jpg"},
                                  {"gallery", Json::array({pictures + "/" + name + "-2.jpg"})},
                                  {"materials", Json::array({{{"name", "Stone"}, {"count", 5}}})},
                                  {"dimensions", {{"x", 1}, {"y", 2}, {"z", 3}}},
                                  {"supports_views", false}});
        }
        not_found(res);
    }

    void download(const std::string& provider, const std::string& name, const httplib::Request& req,
                  httplib::Response& res) {
        // All three have to match for the one file there is. Another format, or windmill as the
        // name, gets the 404 that stands for a refused download.
        if (provider == "createmod" && name == "brass-tower" &&
            req.get_param_value("format") == "nbt") {
            res.set_header("Content-Disposition", "attachment; filename=\"brass-tower.nbt\"");
            res.set_content(nbt_, "application/octet-stream");
            return;
        }
        not_found(res);
    }

    // The minecraft-schematics site, `rest` after "/mcs".
    void minecraft_schematics(const std::string& rest, const httplib::Request& req,
                              httplib::Response& res) {
        // The form's fields are not looked at; every POST finds the same schematic, and tests read
        // the fields from the log. The HTML travels as a string inside JSON and does not pass
        // through html(), so a {base} in it would not be filled in. A GET of this path falls
        // through to the 404.
        if (rest == "/ajax.php" && req.method == "POST")
            return json(res,
                        Json{{"results", std::string(kMinecraftSchematicsResults)}, {"found", 1}});
        // The whole path has to match. The longer address printed in the listing, with the name
        // after the number, gets a 404, so a reader must ask for the short one.
        if (rest == "/schematic/12345/") return html(res, kMinecraftSchematicsDetail);
        if (rest == "/schematic/666/") return html(res, kMinecraftSchematicsPaid);
        // Anything below these four paths is the same listing, whatever the theme, category, size
        // or page number.
        for (std::string_view listing : {"/latest/", "/category/", "/theme/", "/size/"})
            if (starts_with(rest, listing)) return html(res, kMinecraftSchematicsListing);
        not_found(res);
    }

    // Fills in {base} while answering, since the port is not known until start(). A page without
    // the placeholder is sent as it stands.
    void html(httplib::Response& res, std::string_view page) {
        res.set_content(replace_all(std::string(page), "{base}", base_),
                        "text/html; charset=utf-8");
    }
    static void json(httplib::Response& res, const Json& value) {
        res.set_content(value.dump(), "application/json");
    }
    static void not_found(httplib::Response& res) {
        res.status = 404;
        res.set_content("<html><body>Not Found</body></html>", "text/html");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string base_;
    std::string nbt_;
    // Guards hits_ and faults_. Hold it briefly: every request needs it.
    std::mutex mutex_;
    // In order of arrival, and growing until /control/reset.
    std::vector<Hit> hits_;
    // Keyed by path prefix. The sorted order decides which entry answers when several match.
    std::map<std::string, Fault> faults_;
};

}  // namespace

// Exit codes: 2 for an unknown argument, 1 when no port could be bound, 0 after standard input has
// closed.
int main(int argc, char** argv) {
    std::vector<std::string> rate_limited;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--rate-limit=")) {
            // 13 is the length of "--rate-limit=". The option can be repeated, once for each
            // provider.
            rate_limited.push_back(arg.substr(13));
        } else {
            std::fprintf(stderr, "usage: %s [--rate-limit=PROVIDER ...]\n", argv[0]);
            return 2;
        }
    }
    FakeSites sites(std::move(rate_limited));
    const int port = sites.start();
    if (port <= 0) {
        std::fprintf(stderr, "no port could be bound\n");
        return 1;
    }
    std::printf("%d\n", port);
    // On a pipe the output is buffered in blocks, so without the flush the line would stay in this
    // process while the reader waits for the port.
    std::fflush(stdout);
    std::string line;
    // Lines are read and thrown away; only the end of input counts. It also comes when the parent
    // process dies and its end of the pipe closes, so the server does not outlive it.
    while (std::getline(std::cin, line)) {
    }
    sites.stop();
    return 0;
}
