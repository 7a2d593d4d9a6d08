#include "front_core/share_qr.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace frontcore {

QrCode ShareQrCode(std::u16string_view link)
{
    // A link is ASCII: the page's address as a browser writes it (percent
    // encoded), then the fragment.
    std::string bytes;
    for (const char16_t unit : link) {
        if (unit >= 0x80)
            return {};
        bytes += char(unit);
    }
    QrCode code;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> made(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.data()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!made)
        return code;
    code.version = made->version;
    code.size = made->width;
    code.dark.resize(std::size_t(made->width) * std::size_t(made->width));
    for (std::size_t i = 0; i < code.dark.size(); ++i)
        code.dark[i] = (made->data[i] & 1) != 0;
    return code;
}

}  // namespace frontcore
