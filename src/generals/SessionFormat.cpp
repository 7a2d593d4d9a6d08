/*
 * Converts the Qt-side session types to and from frontcore's UTF-16 standard types, so that JSON
 * encoding, decoding and normalising happen in frontcore and this side only copies in and out.
 * Each conversion builds its containers fresh: text maps entry by entry, circle records cell by
 * cell, and generals one by one.
 */
#include "generals/SessionFormat.h"

namespace session {

QString ToQString(std::u16string_view text)
{
    // QChar and char16_t are both 16-bit UTF-16 units, so the data is taken over without
    // conversion; the size counts units, not bytes.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

namespace {

frontcore::Texts ToCore(const QMap<QString, QString> &texts)
{
    frontcore::Texts out;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        out.emplace(it.key().toStdU16String(), it.value().toStdU16String());
    return out;
}

QMap<QString, QString> FromCore(const frontcore::Texts &texts)
{
    QMap<QString, QString> out;
    for (const auto &[key, text] : texts)
        out.insert(ToQString(key), ToQString(text));
    return out;
}

}  // namespace

frontcore::SavedGeneral ToCore(const SavedGeneral &general)
{
    // Fields in order: inputs, circle (filled below), results.
    frontcore::SavedGeneral out{ToCore(general.inputs), {}, ToCore(general.results)};
    out.circle.reserve(std::size_t(general.circle.size()));
    for (const QStringList &record : general.circle) {
        auto &cells = out.circle.emplace_back();
        cells.reserve(std::size_t(record.size()));
        for (const QString &cell : record)
            cells.push_back(cell.toStdU16String());
    }
    return out;
}

SavedGeneral FromCore(const frontcore::SavedGeneral &general)
{
    SavedGeneral out{FromCore(general.inputs), {}, FromCore(general.results)};
    out.circle.reserve(qsizetype(general.circle.size()));
    for (const auto &record : general.circle) {
        QStringList &cells = out.circle.emplace_back();
        cells.reserve(qsizetype(record.size()));
        for (const std::u16string &cell : record)
            cells << ToQString(cell);
    }
    return out;
}

frontcore::SavedSession ToCore(const SavedSession &session)
{
    // Positional fields: generals (filled below), current index, folder, costs.
    frontcore::SavedSession out{{}, std::size_t(session.current), session.folder.toStdU16String(),
                                ToCore(session.costs)};
    out.generals.reserve(std::size_t(session.generals.size()));
    for (const SavedGeneral &general : session.generals)
        out.generals.push_back(ToCore(general));
    return out;
}

SavedSession FromCore(const frontcore::SavedSession &session)
{
    SavedSession out{{}, qsizetype(session.current), ToQString(session.folder), FromCore(session.costs)};
    out.generals.reserve(qsizetype(session.generals.size()));
    for (const frontcore::SavedGeneral &general : session.generals)
        out.generals << FromCore(general);
    return out;
}

QByteArray ToJson(const SavedSession &session)
{
    return QByteArray::fromStdString(frontcore::SessionToJson(ToCore(session)));
}

QString Normalise(SavedSession &session)
{
    frontcore::SavedSession core = ToCore(session);
    const std::u16string changes = frontcore::NormaliseSession(core);
    // With no changes reported the caller's session stays as it was and the result is empty;
    // otherwise the session is rebuilt from the normalised copy and frontcore's description of the
    // changes is returned.
    if (changes.empty())
        return QString();
    session = FromCore(core);
    return ToQString(changes);
}

ReadResult FromJson(const QByteArray &json)
{
    frontcore::ReadResult read = frontcore::SessionFromJson(std::string_view(json.constData(), std::size_t(json.size())));
    // The session is converted only when the status is Ok; for any other status it stays
    // default-constructed.
    ReadResult result{read.status, {}};
    if (read.status == ReadStatus::Ok)
        result.session = FromCore(read.session);
    return result;
}

}  // namespace session
