/*
 * Turns a SavedSession into an indented JSON document and back, checking the format name, version
 * and every value's type. ToJson writes the four keys and adds "results" and "folder" only when
 * non-empty; FromJson gives Damaged on the first thing it cannot accept, and Newer only for a
 * whole version above kFormatVersion. The anonymous helpers read and write one circle record and
 * one name-to-text object each.
 */
#include "SessionFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace session {

namespace {

const QString kFormatName = QStringLiteral("combat-power-session");

// A record is accepted only as an array of exactly four strings; a number or null cell, or three
// or five cells, fail it, and FromJson then fails the whole file.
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

QJsonObject ToObject(const QMap<QString, QString> &texts)
{
    QJsonObject object;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Every value must be a string; the first non-string stops it, which leaves the map partly filled,
// but FromJson then returns with status still Damaged.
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

}  // namespace

QByteArray ToJson(const SavedSession &session)
{
    QJsonArray circle;
    for (const QStringList &record : session.circle)
        circle.append(QJsonArray::fromStringList(record));
    QJsonObject root{
        {QStringLiteral("format"), kFormatName},
        {QStringLiteral("version"), kFormatVersion},
        {QStringLiteral("inputs"), ToObject(session.inputs)},
        {QStringLiteral("circle"), circle},
    };
    // An empty map is left out rather than written as {}, and FromJson reads a missing key back as
    // an empty map, so the session round-trips equal either way.
    if (!session.results.isEmpty())
        root.insert(QStringLiteral("results"), ToObject(session.results));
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
    // A missing or non-number version fails isDouble; 1.5 fails the whole-number test because
    // qint64(1.5) is 1; 0 and negatives fail the last test: all are Damaged. Only 2 and up reach
    // Newer.
    if (!version.isDouble() || number != double(qint64(number)) || number < 1)
        return result;
    if (number > kFormatVersion) {
        result.status = ReadStatus::Newer;
        return result;
    }

    const QJsonValue circle = root.value(QStringLiteral("circle"));
    if (!ReadTexts(root.value(QStringLiteral("inputs")), result.session.inputs) || !circle.isArray())
        return result;
    const QJsonValue results = root.value(QStringLiteral("results"));
    // Both optional keys may be absent, but when present they must have the right type; "folder"
    // absent reads as an empty string.
    if (!results.isUndefined() && !ReadTexts(results, result.session.results))
        return result;
    const QJsonValue folder = root.value(QStringLiteral("folder"));
    if (!folder.isUndefined() && !folder.isString())
        return result;
    result.session.folder = folder.toString();
    // One bad record makes the whole file Damaged; none of the circle is half-kept.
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
