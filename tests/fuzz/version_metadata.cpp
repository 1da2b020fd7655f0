// A version JSON from a download or a loader installer's archive: any bytes. The archive
// entry's reader stops after the document, so whatever the body reader takes it takes alike.

#include "fuzz_input.hpp"
#include "mossbell/moj_records/version.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = fuzz::text_of(data, size);
    auto body = mossbell::deserialize_VersionMetadata_body(text);
    auto entry = mossbell::deserialize_VersionMetadata_zip(text);
    if (!entry) (void)entry.error().to_string();
    if (body) {
        fuzz::require(entry.has_value(),
                      "a version body that reads also reads as an archive entry");
        fuzz::require(*entry == *body, "a version body reads the same as an archive entry");
    }
    return 0;
}
