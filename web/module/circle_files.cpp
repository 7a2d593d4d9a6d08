#include "circle_files.h"

#include <algorithm>

#include "circle_csv/circle_file.h"
#include "number_text/errors.h"

namespace web {

namespace {

constexpr std::array<std::u16string_view, 4> kCaptions = {u"羁绊名", u"对方个人战斗力", u"羁绊等级", u""};
constexpr std::u16string_view kNothingImported = u"\n未导入任何记录。";

// Valid UTF-8 as a strict decoder takes it: shortest forms, no surrogates,
// nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || length > bytes.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        const auto second = length > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
            || (lead == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

// circle_csv speaks UTF-8; everything it gives back is valid UTF-8.
std::u16string FromUtf8(std::string_view bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        if (c >= 0x10000) {
            text += char16_t(0xD800 + ((c - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += char16_t(c);
        }
        i += length;
    }
    return text;
}

CircleImport Refused(const std::u16string &why) { return {{}, why + std::u16string(kNothingImported)}; }

void AppendField(std::u16string &out, std::u16string_view field)
{
    if (field.find_first_of(u",\"\r\n") == std::u16string_view::npos) {
        out += field;
        return;
    }
    out += u'"';
    for (const char16_t unit : field) {
        if (unit == u'"')
            out += u'"';
        out += unit;
    }
    out += u'"';
}

template <class Fields>
void AppendLine(std::u16string &out, const Fields &fields)
{
    for (std::size_t item = 0; item < fields.size(); ++item) {
        if (item > 0)
            out += u',';
        AppendField(out, fields[item]);
    }
    out += u"\r\n";
}

}  // namespace

std::string_view FileEncoding(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return "utf-8";
    if (bytes.starts_with("\xFF\xFE"))
        return "utf-16le";
    if (bytes.starts_with("\xFE\xFF"))
        return "utf-16be";
    return IsUtf8(bytes) ? "utf-8" : "gb18030";
}

CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount)
{
    if (!text)
        return Refused(u"文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本。");
    const circlecsv::CircleFile file = circlecsv::ReadCircleFile(numtext::ToUtf8(*text));
    if (file.refusal)
        return Refused(FromUtf8(file.refusal->Message()));

    CircleImport taken;
    taken.records.resize(std::max(recordCount, file.records.size()), CircleRecord{u"", u"", u"", u"0"});
    for (std::size_t r = 0; r < file.records.size(); ++r) {
        const circlecsv::CircleRecord &read = file.records[r];
        taken.records[r] = {FromUtf8(read.name), FromUtf8(read.power), FromUtf8(read.level), u"0"};
    }
    return taken;
}

std::u16string ExportCircle(const std::vector<CircleRecord> &records)
{
    std::u16string out = u"\uFEFF";
    AppendLine(out, kCaptions);
    for (const CircleRecord &record : records)
        AppendLine(out, record);
    return out;
}

}  // namespace web
