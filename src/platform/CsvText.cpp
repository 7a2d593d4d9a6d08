#include "CsvText.h"

#include <QStringDecoder>

#include <csv.h>

#include <array>

using namespace Qt::StringLiterals;

namespace csvtext {

namespace {

constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

// libcsv trims spaces and tabs around unquoted fields by default; a name's
// own spaces are part of it, and a tab may be the separator.
int noSpace(unsigned char)
{
    return 0;
}

struct Reader {
    QList<Record> records;
    QStringList fields;
    int line = 0;           // the line being fed
    int nextStart = 1;      // where the next record starts
    bool afterCarriageReturn = false;
};

void onField(void *data, size_t size, void *context)
{
    auto *reader = static_cast<Reader *>(context);
    // A byte-order mark at the start of a field is a character of the field;
    // a plain UTF-8 decoding would drop it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    reader->fields.append(decoder(QByteArrayView(static_cast<const char *>(data), qsizetype(size))));
    reader->afterCarriageReturn = false;
}

void onRecord(int terminator, void *context)
{
    auto *reader = static_cast<Reader *>(context);
    // Every line break is reported, so that an empty line counts as a record;
    // the LF of a CRLF then arrives as a record of its own and is no record.
    if (terminator == '\n' && reader->afterCarriageReturn && reader->fields.isEmpty()) {
        reader->afterCarriageReturn = false;
        return;
    }
    if (reader->fields.isEmpty())
        reader->fields.append(u""_s);
    reader->records.append({reader->nextStart, reader->fields});
    reader->fields.clear();
    reader->nextStart = reader->line + 1;
    reader->afterCarriageReturn = terminator == '\r';
}

Table parse(QByteArrayView utf8, char separator, unsigned char strictness)
{
    csv_parser parser;
    Table table;
    if (csv_init(&parser, CSV_REPALL_NL | strictness) != 0) {
        table.error = u"内存不足"_s;
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, noSpace);

    Reader reader;
    // Fed a line at a time, so that a record knows the line it ends on.
    bool fed = true;
    for (qsizetype start = 0; fed && start < utf8.size();) {
        qsizetype end = utf8.indexOf('\n', start);
        end = end < 0 ? utf8.size() : end + 1;
        ++reader.line;
        const QByteArrayView piece = utf8.sliced(start, end - start);
        fed = csv_parse(&parser, piece.data(), size_t(piece.size()), onField, onRecord, &reader)
            == size_t(piece.size());
        start = end;
    }
    if (fed && csv_fini(&parser, onField, onRecord, &reader) == 0) {
        table.records = std::move(reader.records);
    } else if (csv_error(&parser) == CSV_EPARSE) {
        table.error = u"引号没有配对或位置不对"_s;
        // A quote out of place is found on its line; one never closed, at
        // the end, belongs to the record it opened.
        table.errorLine = fed ? reader.nextStart : reader.line;
    } else {
        table.error = u"内存不足"_s;
    }
    csv_free(&parser);
    return table;
}

QByteArray writeBytes(const QList<QStringList> &rows, char separator, QByteArrayView lineEnd)
{
    QByteArray out;
    QByteArray quoted;
    for (const QStringList &row : rows) {
        for (qsizetype item = 0; item < row.size(); ++item) {
            if (item > 0)
                out += separator;
            const QByteArray field = row[item].toUtf8();
            const bool plain = !field.contains(separator) && !field.contains('"') && !field.contains('\r')
                && !field.contains('\n');
            if (plain) {
                out += field;
                continue;
            }
            // Every quote doubled, plus the two around the field.
            quoted.resize(field.size() * 2 + 2);
            const size_t written = csv_write2(quoted.data(), size_t(quoted.size()), field.constData(),
                                              size_t(field.size()), '"');
            out += QByteArrayView(quoted.constData(), qsizetype(written));
        }
        out += lineEnd;
    }
    return out;
}

}  // namespace

char detectSeparator(QByteArrayView utf8)
{
    constexpr std::array<char, 3> candidates = {'\t', ';', ','};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const char byte : utf8) {
        if (byte == '"')
            quoted = !quoted;
        else if (!quoted && (byte == '\n' || byte == '\r'))
            break;
        else if (!quoted)
            for (std::size_t n = 0; n < candidates.size(); ++n)
                counts[n] += byte == candidates[n];
    }
    std::size_t best = 0;
    for (std::size_t n = 1; n < candidates.size(); ++n)
        if (counts[n] > counts[best])
            best = n;
    return counts[best] > 0 ? candidates[best] : ',';
}

Table readFile(QByteArrayView bytes)
{
    if (bytes.startsWith(kByteOrderMark))
        bytes = bytes.sliced(kByteOrderMark.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    if (decoder.hasError()) {
        Table table;
        table.error = u"文件不是 UTF-8 编码的文本"_s;
        return table;
    }
    return parse(bytes, detectSeparator(bytes), CSV_STRICT | CSV_STRICT_FINI);
}

Table readText(const QString &text, char separator)
{
    return parse(text.toUtf8(), separator, 0);
}

QString writeText(const QList<QStringList> &rows, char separator, QStringView lineEnd)
{
    return QString::fromUtf8(writeBytes(rows, separator, lineEnd.toUtf8()));
}

QByteArray writeFile(const QList<QStringList> &rows)
{
    return kByteOrderMark.toByteArray() + writeBytes(rows, ',', "\r\n");
}

}  // namespace csvtext
