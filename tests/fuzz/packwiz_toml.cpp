// The packwiz files of a pack we follow (pack.toml, index.toml, .pw.toml metafiles,
// unsup.toml): any bytes through each of their readers. A file that reads and can be written
// is written to a text that reads and writes again to the same text.

#include "fuzz_input.hpp"
#include "packwiz/formats/index_file.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/formats/pack_file.hpp"
#include "packwiz/formats/unsup_file.hpp"

namespace {

template <class Parse, class Write>
void round_trip(std::string_view text, Parse parse, Write write) {
    auto read = parse(text);
    if (!read) {
        (void)read.error().display();
        return;
    }
    auto written = write(*read);
    if (!written) return;
    auto again = parse(*written);
    fuzz::require(again.has_value(), "a written packwiz file reads");
    auto rewritten = write(*again);
    fuzz::require(rewritten && *rewritten == *written,
                  "a written packwiz file writes again the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = fuzz::text_of(data, size);
    round_trip(text, packwiz::parse_pack_toml, packwiz::write_pack_toml);
    round_trip(text, packwiz::parse_index_toml, packwiz::write_index_toml);
    round_trip(text, packwiz::parse_metafile, packwiz::write_metafile_toml);
    if (auto unsup = packwiz::parse_unsup_toml(text); !unsup) (void)unsup.error().display();
    return 0;
}
