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

// Decodes `bytes` or nothing: a byte sequence the encoding does not have
// fails the whole text rather than turning into replacement characters. An
// incomplete sequence at the very end is not an error: the decoder keeps it
// for bytes that never come, and the text ends before it.
// By reference: a moved ICU-backed decoder no longer reports errors.
std::optional<QString> decodeStrictly(QStringDecoder &&decoder, QByteArrayView bytes)
{
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> decodeGb18030(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    // Qt is built without ICU there; Windows converts itself. Wine knows
    // no code page 54936, and its 936 (GBK) holds what spreadsheets write.
    if (bytes.isEmpty())
        return QString();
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
    return decodeStrictly(std::move(decoder), bytes);  // binds the reference; the decoder stays here
#endif
}

}  // namespace

QString decodeFile(QByteArrayView bytes, QString *error)
{
    std::optional<QString> text;
    switch (circlecsv::DetectEncoding(view(bytes))) {
    case circlecsv::FileEncoding::Utf8:
        text = decodeStrictly(QStringDecoder(QStringDecoder::Utf8), bytes);
        break;
    case circlecsv::FileEncoding::Utf16LE:
        text = decodeStrictly(QStringDecoder(QStringDecoder::Utf16LE), bytes);
        break;
    case circlecsv::FileEncoding::Utf16BE:
        text = decodeStrictly(QStringDecoder(QStringDecoder::Utf16BE), bytes);
        break;
    case circlecsv::FileEncoding::Gb18030:
        text = decodeGb18030(bytes);
        break;
    }
    if (!text) {
        *error = QString::fromUtf16(frontcore::kUndecodable.data(), qsizetype(frontcore::kUndecodable.size()));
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
