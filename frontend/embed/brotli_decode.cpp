/*
 * Decodes a whole Brotli stream in memory, calling the streaming decoder until it reports an end
 * or a failure. The decoder advances the input position itself, while the output position is kept
 * as a count, so the buffer can grow between calls.
 */
#include "frontend/embed/brotli_decode.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace frontend {

std::optional<std::string> decode_brotli(std::string_view stream, std::size_t expected_size) {
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) return std::nullopt;
    // Decoded straight into the answer's buffer: with the size known up front, one call does it.
    std::string out(std::max<std::size_t>(expected_size, 4096), '\0');
    std::size_t produced = 0;
    std::size_t available_in = stream.size();
    auto next_in = reinterpret_cast<const uint8_t*>(stream.data());
    for (;;) {
        // Worked out anew each turn, since a resize may have moved the buffer.
        std::size_t available_out = out.size() - produced;
        auto next_out = reinterpret_cast<uint8_t*>(out.data() + produced);
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        produced = out.size() - available_out;
        switch (result) {
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                // Keeps the bytes so far. With no size given, 10000 decoded bytes take buffers of
                // 4096, 8192 and 16384; the 4096 minimum also keeps the doubling from starting at
                // zero.
                out.resize(out.size() * 2);
                continue;
            case BROTLI_DECODER_RESULT_SUCCESS:
                if (available_in != 0) return std::nullopt;  // bytes after the stream's end
                // Cuts off the unused zero bytes.
                out.resize(produced);
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // all input given: the stream is cut
                                                          // short
            case BROTLI_DECODER_RESULT_ERROR:
                return std::nullopt;
        }
        return std::nullopt;
    }
}

}  // namespace frontend
