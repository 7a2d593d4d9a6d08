/*
 * Reads a delimited friend-circle text into records and builds the player-facing messages for
 * size, length, power and level problems. ReadCircleFile parses rows with ParseDelimited using the
 * separator DetectSeparator finds, skips a first row IsHeader takes for captions, refuses a file
 * with no non-empty row or more than kMaxRecords rows, then checks each row with RecordProblem and
 * stores name, power and normalised level. Any problem clears the records and returns a Refusal
 * naming the row's line. Powers are judged by numtext::TryStrToInt over an ASCII copy; levels are
 * trimmed of four kinds of space and matched against rules::BondLevelTexts or their traditional
 * writings.
 */
#include "front_core/circle_file.h"

#include "front_core/delimited.h"
#include "number_text/errors.h"
#include "number_text/number_text.h"
#include "rules/friend_circle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace circlecsv {

namespace {

// Column indexes of a row; kColumns is how many columns a row may fill, the fourth being a value
// cell that is read but never kept.
constexpr std::size_t kName = 0, kPower = 1, kLevel = 2, kColumns = 4;

// The six in traditional characters, in the order of rules::BondLevelTexts.
constexpr std::array<std::string_view, 6> kTraditionalLevels = {"仇敵", "認識", "信賴", "親密", "結拜", "夫妻"};

// Spaces a spreadsheet cell or an input method leaves around a word: ASCII
// space and tab, the no-break space and the ideographic space.
constexpr std::array<std::string_view, 4> kSpaces = {" ", "\t", "\xC2\xA0", "\xE3\x80\x80"};

std::string_view Trimmed(std::string_view text)
{
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string_view space : kSpaces) {
            if (text.starts_with(space)) {
                text.remove_prefix(space.size());
                cut = true;
            }
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                cut = true;
            }
        }
    }
    return text;
}

std::string Quoted(std::string_view text)
{
    return "“" + std::string(text) + "”";
}

// Joins the six level texts in BondLevelTexts' order with "、", with nothing before the first.
std::string LevelList()
{
    std::string list;
    for (const std::u16string_view level : rules::BondLevelTexts())
        list += (list.empty() ? "" : "、") + numtext::ToUtf8(level);
    return list;
}

// A missing field reads as a static empty string, so a short row behaves like one with empty
// trailing cells, and the returned reference stays valid after the call.
const std::string &Field(const std::vector<std::string> &fields, std::size_t n)
{
    static const std::string none;
    return n < fields.size() ? fields[n] : none;
}

// A digit, half- or full-width: a power mistyped, not a caption.
bool HasDigit(std::string_view text)
{
    // Full-width digits U+FF10 to U+FF19 are EF BC 90 to EF BC 99 in UTF-8; the check runs at
    // every byte offset.
    for (std::size_t n = 0; n < text.size(); ++n) {
        if (text[n] >= '0' && text[n] <= '9')
            return true;
        const std::string_view rest = text.substr(n);
        if (rest.size() >= 3 && rest.starts_with("\xEF\xBC") && static_cast<unsigned char>(rest[2]) >= 0x90
            && static_cast<unsigned char>(rest[2]) <= 0x99)
            return true;
    }
    return false;
}

// A caption has no digit; a first record whose power was mistyped does, and
// must be refused rather than skipped.
bool IsHeader(const std::vector<std::string> &fields)
{
    const std::string &power = Field(fields, kPower);
    const std::optional<std::string> level = NormaliseLevel(Field(fields, kLevel));
    // E.g. "名字,战力,关系" is a header, while "名字,1万,关系" is not, because its power holds a digit, so it
    // is refused as a record instead of skipped.
    return !power.empty() && !IsIntegerPower(power) && !HasDigit(power) && (!level || level->empty());
}

constexpr std::array<std::string_view, 3> kCaptions = {"羁绊名", "对方个人战斗力", "羁绊等级"};

// True for a row of only empty fields, and for a row with no fields at all.
bool IsEmptyRecord(const std::vector<std::string> &fields)
{
    for (const std::string &field : fields)
        if (!field.empty())
            return false;
    return true;
}

std::string RecordProblem(const std::vector<std::string> &fields)
{
    // Before anything quotes a field back to the player.
    for (std::size_t n = 0; n < kCaptions.size(); ++n)
        if (const std::size_t chars = CharCount(Field(fields, n)); chars > kMaxCellChars)
            return CellTooLong(kCaptions[n], chars);
    // The count shown is every field, empties included; e.g. six fields with the fifth filled ->
    // "有 6 列，最多 4 列".
    for (std::size_t n = kColumns; n < fields.size(); ++n)
        if (!fields[n].empty())
            return "有 " + std::to_string(fields.size()) + " 列，最多 " + std::to_string(kColumns) + " 列";
    // An empty power passes, since PowerProblem gives an empty reason for it.
    if (const std::string why = PowerProblem(Field(fields, kPower)); !why.empty())
        return why;
    const std::string &level = Field(fields, kLevel);
    // An empty level passes: NormaliseLevel gives an empty string for it, not nullopt.
    if (!NormaliseLevel(level))
        return "羁绊等级" + Quoted(level) + "不是" + LevelList() + "之一";
    return {};
}

std::string Decimal(std::size_t n)
{
    return std::to_string(n);
}

}  // namespace

// Counts bytes that are not continuation bytes (10xxxxxx), so each UTF-8 sequence counts once;
// e.g. "刘备", six bytes, gives 2.
std::size_t CharCount(std::string_view utf8)
{
    std::size_t chars = 0;
    for (const char byte : utf8)
        chars += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return chars;
}

std::size_t CharCount(std::u16string_view text)
{
    std::size_t chars = 0;
    // A high surrogate followed by a low one counts once; a lone surrogate counts as one character
    // by itself.
    for (std::size_t n = 0; n < text.size(); ++n, ++chars)
        if (text[n] >= 0xD800 && text[n] < 0xDC00 && n + 1 < text.size() && text[n + 1] >= 0xDC00
            && text[n + 1] < 0xE000)
            ++n;
    return chars;
}

std::string CellTooLong(std::string_view caption, std::size_t chars)
{
    // Empty for an allowed length, so callers test the result for emptiness.
    if (chars <= kMaxCellChars)
        return {};
    return std::string(caption) + "有 " + Decimal(chars) + " 个字符，最多 " + Decimal(kMaxCellChars) + " 个字符";
}

namespace {

std::string SizeLimit()
{
    // Integer division gives whole megabytes; the exact byte count follows in brackets.
    return Decimal(kMaxFileBytes / (1024 * 1024)) + " MB（" + Decimal(kMaxFileBytes) + " 字节）";
}

}  // namespace

std::string FileTooLarge(std::size_t bytes)
{
    if (bytes <= kMaxFileBytes)
        return {};
    return "文件超过 " + Decimal(kMaxFileBytes / (1024 * 1024)) + " MB：朋友圈文件最大 " + SizeLimit();
}

std::string PasteTooLarge(std::size_t bytes)
{
    if (bytes <= kMaxFileBytes)
        return {};
    return "粘贴的内容超过 " + Decimal(kMaxFileBytes / (1024 * 1024)) + " MB：一次最多粘贴 " + SizeLimit();
}

std::string TooManyRecords(std::size_t records)
{
    if (records <= kMaxRecords)
        return {};
    return "记录超过 " + Decimal(kMaxRecords) + " 条：朋友圈最多 " + Decimal(kMaxRecords) + " 条记录";
}

std::optional<std::string> NormaliseLevel(std::string_view text)
{
    text = Trimmed(text);
    // Spaces alone count as an empty level, which is accepted.
    if (text.empty())
        return std::string();
    const auto levels = rules::BondLevelTexts();
    for (std::size_t n = 0; n < levels.size(); ++n) {
        std::string level = numtext::ToUtf8(levels[n]);
        // Compares with the simplified text and the traditional one at the same index, and always
        // returns the simplified form.
        if (text == level || text == kTraditionalLevels[n])
            return level;
    }
    return std::nullopt;
}

bool IsIntegerPower(std::string_view power)
{
    // The integer reader takes ASCII only, so any other byte already fails.
    std::u16string wide;
    // Any byte of 0x80 or above fails at once; the rest widen one to one for TryStrToInt.
    for (const char byte : power) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
        wide += char16_t(byte);
    }
    std::int32_t value = 0;
    return numtext::TryStrToInt(wide, value);
}

namespace {

// Written as a whole number the integer reader takes (spaces before, a
// sign, decimal digits), only past its range; the sign, or nothing when the
// text is no whole number.
std::optional<char> OutOfRangeSign(std::string_view power)
{
    // Only ASCII spaces are skipped; a text of spaces alone, or with anything but digits after an
    // optional sign, gives nothing.
    const std::size_t start = power.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = power.substr(start);
    // No sign counts as '+'.
    const char sign = digits.front() == '-' || digits.front() == '+' ? digits.front() : '+';
    if (digits.front() == '-' || digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return sign;
}

}  // namespace

std::string PowerProblem(std::string_view power)
{
    if (power.empty() || IsIntegerPower(power))
        return {};
    // Reached only after TryStrToInt failed, so a text of digits alone here is taken as past the
    // 32-bit range; e.g. "-3000000000" -> too small.
    if (const std::optional<char> sign = OutOfRangeSign(power))
        return "对方个人战斗力" + Quoted(power) +
               (*sign == '-' ? "太小，不能小于 -2147483648" : "太大，不能超过 2147483647");
    return "对方个人战斗力" + Quoted(power) + "不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000";
}

std::string Refusal::Message() const
{
    const std::string where = line > 0 ? "第 " + std::to_string(line) + " 行：" : "";
    return where + reason + "。";
}

CircleFile ReadCircleFile(std::string_view utf8)
{
    CircleFile file;
    Rows rows = ParseDelimited(utf8, DetectSeparator(utf8), true);
    if (!rows.error.empty()) {
        file.refusal = Refusal{rows.errorLine, rows.error};
        return file;
    }
    // Only the first row may be a header; a caption-like row later is checked as a record.
    std::size_t first = !rows.rows.empty() && IsHeader(rows.rows.front().fields) ? 1 : 0;
    // Also true when no rows remain, so an empty file and a file of empty rows get the same
    // refusal.
    if (std::all_of(rows.rows.begin() + std::ptrdiff_t(first), rows.rows.end(),
                    [](const Row &row) { return IsEmptyRecord(row.fields); })) {
        file.refusal = Refusal{0, "文件里没有记录"};
        return file;
    }
    // The count includes empty rows; the refusal points at the first row past the limit,
    // rows[first + kMaxRecords].
    if (const std::size_t count = rows.rows.size() - first; count > kMaxRecords) {
        file.refusal = Refusal{rows.rows[first + kMaxRecords].line, TooManyRecords(count)};
        return file;
    }
    for (std::size_t n = first; n < rows.rows.size(); ++n) {
        const Row &row = rows.rows[n];
        if (std::string why = RecordProblem(row.fields); !why.empty()) {
            // Clears records so a refused file never carries the records read before the bad one.
            file.records.clear();
            file.refusal = Refusal{row.line, std::move(why)};
            return file;
        }
        // Dereferencing is sound here because RecordProblem already found the level normalisable;
        // the value column is not copied.
        file.records.push_back({row.line, Field(row.fields, kName), Field(row.fields, kPower),
                                *NormaliseLevel(Field(row.fields, kLevel))});
    }
    return file;
}

}  // namespace circlecsv
