#pragma once
// A share link's QR code (share_link.h), made by libqrencode for both front
// ends: each draws the modules it returns, one square a module, inside a
// quiet zone of kQrQuietModules light modules on every side.
//
// The link (ASCII; a link with any other character makes no code) goes in
// as bytes at error correction level M (15% of the code may be lost), in the
// smallest version that holds it.

#include <cstddef>
#include <string_view>
#include <vector>

namespace frontcore {

inline constexpr int kQrQuietModules = 4;

struct QrCode {
    int version = 0;  // 1 to 40; 0: no code (too long, or not ASCII)
    int size = 0;     // modules a side
    std::vector<bool> dark;  // row by row, size * size

    bool Dark(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

QrCode ShareQrCode(std::u16string_view link);

}  // namespace frontcore
