/*
 * Turns a general into a share link and back. LinkOf builds the core's payload, deflates it and
 * wraps it in a link to CPC_SHARE_PAGE. Open undoes this and stops with the core's refusal text at
 * the fragment check or at the payload check. QrImage paints the core's QR matrix.
 */
#include "generals/ShareLinks.h"

#include "front_core/share_link.h"
#include "front_core/share_qr.h"
#include "generals/RawDeflate.h"

#include <QPainter>

namespace sharelink {

QString LinkOf(const session::SavedGeneral &general)
{
    const std::string deflated = rawdeflate::Deflate(frontcore::SharePayload(session::ToCore(general)));
    return session::ToQString(frontcore::ShareLink(u"" CPC_SHARE_PAGE, deflated));
}

Opened Open(const QString &text)
{
    const frontcore::ShareData data = frontcore::ShareFragmentData(text.toStdU16String());
    if (data.status != frontcore::ShareStatus::Ok)
        return {std::nullopt, session::ToQString(frontcore::ShareRefusal(data.status))};
    // A payload that does not inflate within kMaxSharePayloadBytes leaves a default-built result
    // for the status check below.
    const std::optional<std::string> payload = rawdeflate::Inflate(data.deflated, frontcore::kMaxSharePayloadBytes);
    const frontcore::SharedGeneralResult read =
        payload ? frontcore::SharedGeneral(*payload) : frontcore::SharedGeneralResult{};
    if (read.status != frontcore::ShareStatus::Ok)
        return {std::nullopt, session::ToQString(frontcore::ShareRefusal(read.status))};
    return {session::FromCore(read.general), {}};
}

QImage QrImage(const QString &link, int moduleSize)
{
    const frontcore::QrCode code = frontcore::ShareQrCode(link.toStdU16String());
    // Version 0 means the link makes no code, and a null image is returned.
    if (code.version == 0)
        return {};
    // The quiet zone is added on both sides: a 21-module code with moduleSize 4 and q quiet
    // modules gives a side of (21 + 2q) * 4 pixels.
    const int side = (code.size + 2 * frontcore::kQrQuietModules) * moduleSize;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.Dark(x, y))
                painter.fillRect((x + frontcore::kQrQuietModules) * moduleSize,
                                 (y + frontcore::kQrQuietModules) * moduleSize, moduleSize, moduleSize, Qt::black);
    return image;
}

}  // namespace sharelink
