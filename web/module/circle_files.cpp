/*
 * Gives the page the friend circle's CSV import and export, while front_core's circlecsv does all
 * the reading, checking and writing. Text is converted to UTF-8 on the way in and back to UTF-16
 * on the way out.
 */
#include "circle_files.h"

#include <algorithm>

#include "front_core/circle_file.h"
#include "front_core/delimited.h"
#include "number_text/errors.h"

namespace web {

namespace {

// The captions are UTF-8 because they become the first row passed to WriteDelimited.
constexpr std::array<std::string_view, 4> kCaptions = {"羁绊名", "对方个人战斗力", "羁绊等级", ""};
constexpr std::u16string_view kNothingImported = u"\n未导入任何记录。";

CircleImport Refused(const std::u16string &why) { return {{}, why + std::u16string(kNothingImported)}; }

}  // namespace

std::string_view FileEncoding(std::string_view bytes)
{
    switch (circlecsv::DetectEncoding(bytes)) {
    case circlecsv::FileEncoding::Utf8:
        return "utf-8";
    case circlecsv::FileEncoding::Utf16LE:
        return "utf-16le";
    case circlecsv::FileEncoding::Utf16BE:
        return "utf-16be";
    case circlecsv::FileEncoding::Gb18030:
        // Gb18030 falls through to the return after the switch, and any other value reaches it as
        // well.
        break;
    }
    return "gb18030";
}

CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount)
{
    if (!text)
        return Refused(u"文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本。");
    const circlecsv::CircleFile file = circlecsv::ReadCircleFile(numtext::ToUtf8(*text));
    if (file.refusal)
        return Refused(numtext::FromUtf8(file.refusal->Message()));

    CircleImport taken;
    // The sizing works as in the libcsv version, but the value cell is always set to "0", so a
    // file's values never carry over.
    taken.records.resize(std::max(recordCount, file.records.size()), CircleRecord{u"", u"", u"", u"0"});
    for (std::size_t r = 0; r < file.records.size(); ++r) {
        const circlecsv::CircleRecord &read = file.records[r];
        taken.records[r] = {numtext::FromUtf8(read.name), numtext::FromUtf8(read.power), numtext::FromUtf8(read.level), u"0"};
    }
    return taken;
}

std::u16string ExportCircle(const std::vector<CircleRecord> &records)
{
    std::vector<std::vector<std::string>> rows;
    rows.reserve(records.size() + 1);
    rows.emplace_back(kCaptions.begin(), kCaptions.end());
    for (const CircleRecord &record : records) {
        std::vector<std::string> &row = rows.emplace_back();
        for (const std::u16string &cell : record)
            row.push_back(numtext::ToUtf8(cell));
    }
    // The byte-order mark is added after WriteDelimited's comma-separated, CRLF text has been
    // converted back to UTF-16.
    return u"\uFEFF" + numtext::FromUtf8(circlecsv::WriteDelimited(rows, ',', "\r\n"));
}

}  // namespace web
