#include "SessionFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace session {

namespace {

const QString kFormatName = QStringLiteral("combat-power-session");

bool ReadRecord(const QJsonValue &value, QStringList &record)
{
    const QJsonArray cells = value.toArray();
    if (!value.isArray() || cells.size() != 4)
        return false;
    for (const QJsonValue &cell : cells) {
        if (!cell.isString())
            return false;
        record << cell.toString();
    }
    return true;
}

}  // namespace

QByteArray ToJson(const SavedSession &session)
{
    QJsonObject inputs;
    for (auto it = session.inputs.cbegin(); it != session.inputs.cend(); ++it)
        inputs.insert(it.key(), it.value());
    QJsonArray circle;
    for (const QStringList &record : session.circle)
        circle.append(QJsonArray::fromStringList(record));
    const QJsonObject root{
        {QStringLiteral("format"), kFormatName},
        {QStringLiteral("version"), kFormatVersion},
        {QStringLiteral("inputs"), inputs},
        {QStringLiteral("circle"), circle},
    };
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

    const QJsonValue inputs = root.value(QStringLiteral("inputs"));
    const QJsonValue circle = root.value(QStringLiteral("circle"));
    if (!inputs.isObject() || !circle.isArray())
        return result;
    const QJsonObject inputObject = inputs.toObject();
    for (auto it = inputObject.begin(); it != inputObject.end(); ++it) {
        if (!it.value().isString())
            return result;
        result.session.inputs.insert(it.key(), it.value().toString());
    }
    for (const QJsonValue &value : circle.toArray()) {
        QStringList record;
        if (!ReadRecord(value, record))
            return result;
        result.session.circle << record;
    }
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace session
