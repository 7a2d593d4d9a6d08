#include "generals/SessionFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace session {

namespace {

const QString kFormatName = QStringLiteral("combat-power-session");

bool ReadRecord(const QJsonValue &value, QStringList &record)
{
    const QJsonArray cells = value.toArray();
    if (!value.isArray())
        return false;
    for (const QJsonValue &cell : cells) {
        if (!cell.isString())
            return false;
        record << cell.toString();
    }
    return true;
}

QJsonObject ToObject(const QMap<QString, QString> &texts)
{
    QJsonObject object;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

bool ReadTexts(const QJsonValue &value, QMap<QString, QString> &texts)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return false;
        texts.insert(it.key(), it.value().toString());
    }
    return true;
}

QJsonObject ToObject(const SavedGeneral &general)
{
    QJsonArray circle;
    for (const QStringList &record : general.circle)
        circle.append(QJsonArray::fromStringList(record));
    QJsonObject object{
        {QStringLiteral("inputs"), ToObject(general.inputs)},
        {QStringLiteral("circle"), circle},
    };
    if (!general.results.isEmpty())
        object.insert(QStringLiteral("results"), ToObject(general.results));
    return object;
}

// A general's keys, in a version-2 general or at the top of a version-1 file.
bool ReadGeneral(const QJsonObject &object, SavedGeneral &general)
{
    const QJsonValue circle = object.value(QStringLiteral("circle"));
    if (!ReadTexts(object.value(QStringLiteral("inputs")), general.inputs) || !circle.isArray())
        return false;
    const QJsonValue results = object.value(QStringLiteral("results"));
    if (!results.isUndefined() && !ReadTexts(results, general.results))
        return false;
    for (const QJsonValue &value : circle.toArray()) {
        QStringList record;
        if (!ReadRecord(value, record))
            return false;
        general.circle << record;
    }
    return true;
}

}  // namespace

QByteArray ToJson(const SavedSession &session)
{
    QJsonArray generals;
    for (const SavedGeneral &general : session.generals)
        generals.append(ToObject(general));
    QJsonObject root{
        {QStringLiteral("format"), kFormatName},
        {QStringLiteral("version"), kFormatVersion},
        {QStringLiteral("generals"), generals},
        {QStringLiteral("current"), session.current},
    };
    if (!session.folder.isEmpty())
        root.insert(QStringLiteral("folder"), session.folder);
    QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // Qt's reader drops a U+FEFF that opens a string, taking it for a byte
    // order mark; as an escape it survives. In the writer's UTF-8 these bytes
    // stand for that character and nothing else, and only inside strings.
    json.replace("\xEF\xBB\xBF", "\\ufeff");
    return json;
}

ReadResult FromJson(const QByteArray &json)
{
    ReadResult result;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return result;
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormatName)
        return result;
    // A whole number, written by some version of this program.
    const QJsonValue version = root.value(QStringLiteral("version"));
    const double number = version.toDouble(-1);
    if (!version.isDouble() || number != double(qint64(number)) || number < 1)
        return result;
    if (number > kFormatVersion) {
        result.status = ReadStatus::Newer;
        return result;
    }

    const QJsonValue folder = root.value(QStringLiteral("folder"));
    if (!folder.isUndefined() && !folder.isString())
        return result;
    SavedSession &session = result.session;
    session.folder = folder.toString();
    if (number == 1) {
        SavedGeneral general;
        if (!ReadGeneral(root, general))
            return result;
        session.generals = {general};
    } else {
        const QJsonValue generals = root.value(QStringLiteral("generals"));
        const QJsonValue current = root.value(QStringLiteral("current"));
        if (!generals.isArray() || !current.isDouble())
            return result;
        for (const QJsonValue &value : generals.toArray()) {
            SavedGeneral general;
            if (!value.isObject() || !ReadGeneral(value.toObject(), general))
                return result;
            session.generals << general;
        }
        const double index = current.toDouble();
        if (index != double(qint64(index)) || index < 0 || index >= double(session.generals.size()))
            return result;
        session.current = qsizetype(index);
    }
    if (session.generals.isEmpty())
        return result;
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace session
