#pragma once
// Raw deflate (RFC 1951, no zlib header or checksum) on zlib, as a share
// link's payload travels (front_core/share_link.h): the page compresses with
// its browser's CompressionStream("deflate-raw"), the desktop here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rawdeflate {

std::string Deflate(std::string_view bytes);

// None when the data is no complete raw deflate stream, has bytes after its
// end, or inflates to more than `limit` bytes (inflating stops there).
std::optional<std::string> Inflate(std::string_view deflated, std::size_t limit);

}  // namespace rawdeflate
