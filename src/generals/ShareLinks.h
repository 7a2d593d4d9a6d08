#pragma once
// A general as a share link on the desktop: the core's payload and link
// (front_core/share_link.h), compressed with zlib's raw deflate, and the
// link's QR code (front_core/share_qr.h) as an image.
//
// Links point at the page's address given at build time (CPC_SHARE_PAGE),
// so that a link made here opens on a phone; the desktop opens any link
// whatever its address.

#include "generals/SessionFormat.h"

#include <QImage>
#include <QString>

#include <optional>

namespace sharelink {

QString LinkOf(const session::SavedGeneral &general);

struct Opened {
    std::optional<session::SavedGeneral> general;  // inputs and circle
    QString refusal;                                // why not, in Chinese
};
Opened Open(const QString &text);

// Black modules on white, `moduleSize` pixels each, with the quiet zone;
// a null image when the link makes no code.
QImage QrImage(const QString &link, int moduleSize);

}  // namespace sharelink
