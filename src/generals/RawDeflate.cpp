/*
 * Compresses and decompresses raw deflate streams with zlib. Deflate sizes its output once and
 * finishes in a single call. Inflate decodes in 16 KiB chunks, appending each one, and gives up
 * past the caller's byte limit.
 */
#include "generals/RawDeflate.h"

#include <zlib.h>

#include <array>

namespace rawdeflate {

namespace {

// Negative window bits: zlib's raw deflate, without header or trailer.
constexpr int kRawWindowBits = -15;

// zlib's next_in is a non-const Bytef pointer, although zlib only reads through it.
Bytef *In(std::string_view bytes) { return reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data())); }

}  // namespace

std::string Deflate(std::string_view bytes)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindowBits, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for this input, so the one Z_FINISH call has room for the
    // whole stream; the resize trims to total_out.
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = In(bytes);
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<std::string> Inflate(std::string_view deflated, std::size_t limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, kRawWindowBits) != Z_OK)
        return std::nullopt;
    stream.next_in = In(deflated);
    stream.avail_in = uInt(deflated.size());
    std::string out;
    std::array<char, 16384> chunk;
    int status = Z_OK;
    // Stops once the output passes the limit, so at most one chunk beyond it is ever held.
    while (status == Z_OK && out.size() <= limit) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    // Bytes left after the stream's end keep avail_in above zero and are refused, as is output
    // over the limit.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && out.size() <= limit;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

}  // namespace rawdeflate
