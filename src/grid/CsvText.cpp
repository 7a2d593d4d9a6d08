#include "grid/CsvText.h"

#include <QStringDecoder>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front_core/circle_io.h"
#include "front_core/delimited.h"
#include "number_text/errors.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <initializer_list>
#endif

using namespace Qt::StringLiterals;

namespace csvtext {

namespace {


std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), std::size_t(bytes.size())};
}

Table fromRows(const circlecsv::Rows &rows)
{
    Table table;
    table.error = QString::fromStdString(rows.error);
    table.errorLine = rows.errorLine;
    for (const circlecsv::Row &row : rows.rows) {
        Record record{row.line, {}};
        for (const std::string &field : row.fields) {
            // A byte-order mark at the start of a field is a character of the
            // field; a plain UTF-8 decoding would drop it.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            record.fields.append(decoder(QByteArrayView(field.data(), qsizetype(field.size()))));
        }
        table.records.append(record);
    }
    return table;
}

QString fromCore(std::u16string_view text)
{
    // Every code unit, a leading U+FEFF too (QString::fromUtf16 drops it).
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// GB18030 bytes, which the core has checked, decoded by the platform's
// tables; nothing when they hold a character the tables lack.
std::optional<QString> decodeGb18030(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
#ifdef Q_OS_WIN
    // Qt is built without ICU there; Windows converts itself. Wine knows
    // no code page 54936, and its 936 (GBK) holds what spreadsheets write.
    for (const UINT codePage : {54936u, 936u}) {
        const int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
        if (size <= 0)
            continue;
        QString text(size, Qt::Uninitialized);
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                            reinterpret_cast<wchar_t *>(text.data()), size);
        return text;
    }
    return std::nullopt;
#else
    QStringDecoder decoder("GB18030");
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
#endif
}

}  // namespace

QString decodeFile(QByteArrayView bytes, QString *error)
{
    const frontcore::DecodedFile file = frontcore::DecodeCircleFile(view(bytes));
    std::optional<QString> text;
    if (!file.refusal.empty()) {
        *error = fromCore(file.refusal);
        return {};
    }
    text = file.gb18030 ? decodeGb18030(bytes) : fromCore(file.text);
    if (!text) {
        *error = fromCore(frontcore::kUndecodable) + u"。"_s + fromCore(frontcore::kNothingImported);
        return {};
    }
    error->clear();
    return *text;
}

Table readText(const QString &text, char separator)
{
    const QByteArray utf8 = text.toUtf8();
    return fromRows(circlecsv::ParseDelimited(view(utf8), separator, false));
}

namespace {

QByteArray writeBytes(const QList<QStringList> &rows, char separator, QByteArrayView lineEnd)
{
    std::vector<std::vector<std::string>> utf8;
    utf8.reserve(std::size_t(rows.size()));
    for (const QStringList &row : rows) {
        std::vector<std::string> &fields = utf8.emplace_back();
        for (const QString &field : row)
            fields.push_back(field.toStdString());
    }
    return QByteArray::fromStdString(circlecsv::WriteDelimited(utf8, separator, view(lineEnd)));
}

}  // namespace

QString writeText(const QList<QStringList> &rows, char separator, QStringView lineEnd)
{
    return QString::fromUtf8(writeBytes(rows, separator, lineEnd.toUtf8()));
}

QByteArray writeFile(const QList<QStringList> &rows)
{
    std::vector<std::vector<std::u16string>> table;
    table.reserve(std::size_t(rows.size()));
    for (const QStringList &row : rows) {
        std::vector<std::u16string> &fields = table.emplace_back();
        for (const QString &field : row)
            fields.push_back(field.toStdU16String());
    }
    return QByteArray::fromStdString(numtext::ToUtf8(frontcore::CsvFileText(table)));
}

}  // namespace csvtext
