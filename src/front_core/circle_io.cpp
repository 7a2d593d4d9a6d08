#include "front_core/circle_io.h"

#include <algorithm>

#include "front_core/circle_file.h"
#include "front_core/delimited.h"
#include "number_text/errors.h"

namespace frontcore {

namespace {

CircleImport Refused(std::u16string_view why) { return {{}, std::u16string(why) + std::u16string(kNothingImported)}; }

}  // namespace

std::string_view EncodingLabel(std::string_view bytes)
{
    switch (circlecsv::DetectEncoding(bytes)) {
    case circlecsv::FileEncoding::Utf8:
        return "utf-8";
    case circlecsv::FileEncoding::Utf16LE:
        return "utf-16le";
    case circlecsv::FileEncoding::Utf16BE:
        return "utf-16be";
    case circlecsv::FileEncoding::Gb18030:
        break;
    }
    return "gb18030";
}

CircleText ReadCircleText(std::u16string_view text)
{
    const circlecsv::CircleFile file = circlecsv::ReadCircleFile(numtext::ToUtf8(text));
    CircleText read;
    if (file.refusal) {
        read.refusal = numtext::FromUtf8(file.refusal->Message());
        return read;
    }
    read.records.reserve(file.records.size());
    for (const circlecsv::CircleRecord &record : file.records)
        read.records.push_back(
            {numtext::FromUtf8(record.name), numtext::FromUtf8(record.power), numtext::FromUtf8(record.level)});
    return read;
}

std::optional<std::u16string> LevelItem(std::u16string_view text)
{
    const std::optional<std::string> level = circlecsv::NormaliseLevel(numtext::ToUtf8(text));
    if (!level)
        return std::nullopt;
    return numtext::FromUtf8(*level);
}

CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount)
{
    if (!text)
        return Refused(std::u16string(kUndecodable) + u"。");
    const CircleText file = ReadCircleText(*text);
    if (!file.refusal.empty())
        return Refused(file.refusal);

    CircleImport taken;
    CircleRecord fresh;
    std::copy(kFreshBond.begin(), kFreshBond.end(), fresh.begin());
    taken.records.resize(std::max(recordCount, file.records.size()), fresh);
    for (std::size_t r = 0; r < file.records.size(); ++r) {
        const auto &[name, power, level] = file.records[r];
        taken.records[r] = {name, power, level, std::u16string(kFreshBond[BondValue])};
    }
    return taken;
}

std::u16string CsvFileText(const std::vector<std::vector<std::u16string>> &rows)
{
    std::vector<std::vector<std::string>> utf8;
    utf8.reserve(rows.size());
    for (const std::vector<std::u16string> &row : rows) {
        std::vector<std::string> &fields = utf8.emplace_back();
        for (const std::u16string &field : row)
            fields.push_back(numtext::ToUtf8(field));
    }
    return u"\uFEFF" + numtext::FromUtf8(circlecsv::WriteDelimited(utf8, ',', "\r\n"));
}

std::u16string CircleFileText(const std::vector<CircleRecord> &records)
{
    std::vector<std::vector<std::u16string>> rows;
    rows.reserve(records.size() + 1);
    rows.emplace_back(kBondCaptions.begin(), kBondCaptions.end());
    for (const CircleRecord &record : records)
        if (!record[BondName].empty() || !record[BondPower].empty() || !record[BondLevel].empty())
            rows.emplace_back(record.begin(), record.end());
    return CsvFileText(rows);
}

std::u16string CircleFileName(std::u16string_view generalName)
{
    const auto space = [](char16_t c) { return c == u' ' || c == u'\u3000' || (c >= 0x09 && c <= 0x0D); };
    while (!generalName.empty() && space(generalName.front()))
        generalName.remove_prefix(1);
    constexpr std::size_t kLongest = 64;
    std::u16string name;
    for (std::size_t n = 0; n < generalName.size() && name.size() < kLongest; ++n) {
        const char16_t c = generalName[n];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool pair = high && n + 1 < generalName.size() && generalName[n + 1] >= 0xDC00 &&
                          generalName[n + 1] <= 0xDFFF;
        if (pair) {
            if (name.size() + 2 > kLongest)
                break;
            name += generalName.substr(n++, 2);
        } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) ||
                   std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) {
            name += u'_';
        } else {
            name += c;
        }
    }
    while (!name.empty() && (name.back() == u'.' || space(name.back())))
        name.pop_back();
    return name.empty() ? u"朋友圈.csv" : u"朋友圈-" + name + u".csv";
}

}  // namespace frontcore
