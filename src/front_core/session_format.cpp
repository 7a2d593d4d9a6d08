/*
 * Writes and reads a session (its generals, current index, folder and costs) as a JSON document
 * through nlohmann::json, keeping any run of UTF-16 code units, lone surrogates included. Texts
 * enter nlohmann's tree in a private carried UTF-8 encoding. SessionToJson dumps the tree and then
 * rewrites carried units as escapes. SessionFromJson first rewrites such escapes into carried
 * form, parses without exceptions, then checks format, version and every general, returning early
 * at the first failure. WithinLimits runs last, so an oversized session comes back as TooLarge.
 * NormaliseSession is called separately and repairs what the program would never write.
 */
#include "front_core/session_format.h"

#include "front_core/circle_file.h"
#include "front_core/form.h"
#include "front_core/generals.h"
#include "rules/friend_circle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace frontcore {

namespace {

using nlohmann::json;

// JSON's strings are Unicode, and nlohmann's reader refuses an escaped lone
// surrogate, which the player may well have typed (and the desktop's earlier
// writer wrote as \uXXXX). So between the document and nlohmann's strings,
// texts travel as "carried" UTF-8, which holds any run of UTF-16 code units:
// - a lone surrogate S is kMark followed by kUnitBase + (S - 0xD800);
// - kMark itself is kMark twice;
// - everything else is itself.
// kMark is a noncharacter, which the player cannot type in a text box but
// may paste: doubling it keeps the carrying one to one.
constexpr char32_t kMark = 0xFFFF;
// 2048 is the size of the range 0xD800..0xDFFF, so each lone surrogate maps to exactly one code
// point from 0xE000 to 0xE7FF.
constexpr char32_t kUnitBase = 0xE000;  // the first of 2048 private-use characters
constexpr std::string_view kMarkUtf8 = "\xEF\xBF\xBF";
constexpr std::string_view kByteOrderMarkUtf8 = "\xEF\xBB\xBF";

// Compared for equality on reading; a document naming any other format is not read.
const std::string kFormatName = "combat-power-session";

bool IsHigh(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Standard UTF-8 by ranges. Ex: 0xE000 takes the three-byte branch: 0xE0 | 0xE = 0xEE, then 0x80,
// then 0x80.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Ex: a lone 0xDC01 becomes kMark then 0xE000 + 0x401 = 0xE401, and the pair 0xD83D 0xDE00 becomes
// one code point 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string Carried(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // A high surrogate pairs only with a low one right after it; a high at the end or before
        // anything else takes the lone branch.
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsSurrogate(unit)) {
            AppendUtf8(out, kMark);
            AppendUtf8(out, kUnitBase + (unit - 0xD800));
        } else if (unit == kMark) {
            AppendUtf8(out, kMark);
            AppendUtf8(out, kMark);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// The code point at `at` in valid UTF-8 (nlohmann's strings are), moving on.
char32_t NextCodePoint(std::string_view utf8, std::size_t &at)
{
    // No bounds check: the precondition of valid UTF-8 guarantees the continuation bytes, and lead
    // bytes are told apart only by range.
    const auto byte = [&](std::size_t n) { return char32_t(static_cast<unsigned char>(utf8[at + n])); };
    const char32_t lead = byte(0);
    char32_t c;
    std::size_t length;
    if (lead < 0x80) {
        c = lead;
        length = 1;
    } else if (lead < 0xE0) {
        c = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
        length = 2;
    } else if (lead < 0xF0) {
        c = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        length = 3;
    } else {
        c = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        length = 4;
    }
    at += length;
    return c;
}

// Reverses Carried: kMark twice gives one kMark, and kMark followed by 0xE401 gives 0xDC01. A
// kMark at the end, or before any other code point, stays a plain kMark, and code points above
// 0xFFFF split back into a pair.
std::u16string Uncarried(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t c = NextCodePoint(utf8, at);
        if (c == kMark && at < utf8.size()) {
            std::size_t next = at;
            const char32_t carried = NextCodePoint(utf8, next);
            if (carried == kMark) {
                at = next;
            } else if (carried >= kUnitBase && carried < kUnitBase + 0x800) {
                at = next;
                c = 0xD800 + (carried - kUnitBase);
            }
        }
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

// Reads exactly four hex digits of either case; nullopt when the text ends sooner or a digit is
// invalid, so a malformed escape is copied through for the parser to refuse.
std::optional<char32_t> HexUnit(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return std::nullopt;
    char32_t unit = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        unit = unit * 16 + char32_t(digit);
    }
    return unit;
}

// The document with its texts carried, for nlohmann's reader: an escaped
// lone surrogate becomes its carried form, and kMark, escaped or not, is
// doubled. A backslash is only ever valid inside a string, so the escapes
// are found without telling strings apart: outside one, the document is
// damaged whatever becomes of them.
std::string CarriedDocument(std::string_view json)
{
    std::string out;
    out.reserve(json.size());
    std::size_t i = 0;
    while (i < json.size()) {
        if (json[i] == '\\' && i + 1 < json.size()) {
            const std::optional<char32_t> unit = json[i + 1] == 'u' ? HexUnit(json, i + 2) : std::nullopt;
            if (!unit) {
                out.append(json.substr(i, 2));  // \" or \\ and the like: the next character is not a text's
                i += 2;
                continue;
            }
            // A valid escaped pair is copied as is, since nlohmann reads pairs itself; twelve
            // characters cover both six-character escapes, and a missing or bad second unit reads
            // as 0, which is not low.
            const bool pair = IsHigh(*unit) && i + 12 <= json.size() && json[i + 6] == '\\' &&
                              json[i + 7] == 'u' && IsLow(HexUnit(json, i + 8).value_or(0));
            if (pair) {
                out.append(json.substr(i, 12));
                i += 12;
                continue;
            }
            // A lone surrogate escape becomes its carried characters, and an escaped kMark is
            // doubled raw; both then decode through Uncarried exactly as texts from Carried do.
            if (IsSurrogate(*unit)) {
                AppendUtf8(out, kMark);
                AppendUtf8(out, kUnitBase + (*unit - 0xD800));
            } else if (*unit == kMark) {
                out.append(kMarkUtf8).append(kMarkUtf8);
            } else {
                // Any other escape is left for the parser to read.
                out.append(json.substr(i, 6));
            }
            i += 6;
        } else if (json.substr(i, 3) == kMarkUtf8) {
            out.append(kMarkUtf8).append(kMarkUtf8);
            i += 3;
        } else {
            out += json[i++];
        }
    }
    return out;
}

// nlohmann's document back to plain UTF-8 JSON: a carried lone surrogate
// becomes an escape (UTF-8 cannot hold it), kMark twice is kMark again, and
// U+FEFF is escaped too (a reader may take it for a byte order mark).
std::string PlainDocument(std::string_view carried)
{
    std::string out;
    out.reserve(carried.size());
    std::size_t i = 0;
    while (i < carried.size()) {
        if (carried.substr(i, 3) == kMarkUtf8 && i + 3 < carried.size()) {
            std::size_t next = i + 3;
            const char32_t c = NextCodePoint(carried, next);
            if (c == kMark) {
                out.append(kMarkUtf8);
            } else {
                static constexpr char kHex[] = "0123456789abcdef";
                const char32_t unit = 0xD800 + (c - kUnitBase);
                out += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += kHex[(unit >> shift) & 0xF];
            }
            i = next;
        } else if (carried.substr(i, 3) == kByteOrderMarkUtf8) {
            out += "\\ufeff";
            i += 3;
        } else {
            out += carried[i++];
        }
    }
    return out;
}

// Keys are carried as well as texts, so a lone surrogate in a key survives the round trip.
json ToObject(const Texts &texts)
{
    json object = json::object();
    for (const auto &[key, text] : texts)
        object[Carried(key)] = Carried(text);
    return object;
}

json ToObject(const SavedGeneral &general)
{
    json circle = json::array();
    for (const auto &record : general.circle) {
        json cells = json::array();
        for (const std::u16string &cell : record)
            cells.push_back(Carried(cell));
        circle.push_back(std::move(cells));
    }
    // "results" is written only when there are some, matching ReadGeneral, which accepts it
    // missing.
    json object = {{"inputs", ToObject(general.inputs)}, {"circle", std::move(circle)}};
    if (!general.results.empty())
        object["results"] = ToObject(general.results);
    return object;
}

// Returns nullptr for an absent member, so callers can tell a missing member from one of the wrong
// type.
const json *Member(const json &object, const char *name)
{
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool ReadText(const json &value, std::u16string &text)
{
    if (!value.is_string())
        return false;
    text = Uncarried(value.get_ref<const std::string &>());
    return true;
}

// Fails on a missing or non-object value and at the first non-string member; members read before
// that stay in `texts`, and keys already there are overwritten.
bool ReadTexts(const json *value, Texts &texts)
{
    if (value == nullptr || !value->is_object())
        return false;
    for (auto it = value->begin(); it != value->end(); ++it) {
        std::u16string text;
        if (!ReadText(it.value(), text))
            return false;
        texts.insert_or_assign(Uncarried(it.key()), std::move(text));
    }
    return true;
}

// A general's keys, in a version-2 general or at the top of a version-1 file.
bool ReadGeneral(const json &object, SavedGeneral &general)
{
    // "inputs" and "circle" are required and "results" optional; each record must be an array of
    // strings, of any length.
    const json *circle = Member(object, "circle");
    if (!ReadTexts(Member(object, "inputs"), general.inputs) || circle == nullptr || !circle->is_array())
        return false;
    const json *results = Member(object, "results");
    if (results != nullptr && !ReadTexts(results, general.results))
        return false;
    for (const json &value : *circle) {
        if (!value.is_array())
            return false;
        std::vector<std::u16string> &record = general.circle.emplace_back();
        for (const json &cell : value)
            if (!ReadText(cell, record.emplace_back()))
                return false;
    }
    return true;
}

// A number with no fraction, as any version of either front end writes one.
std::optional<double> WholeNumber(const json *value)
{
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number)
        return std::nullopt;
    return number;
}

std::u16string Count(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Counted in code units, as the text boxes count (form.h kMaxInputChars).
bool Fits(const Texts &texts)
{
    // size() counts UTF-16 code units, so a surrogate pair counts as two.
    return std::all_of(texts.begin(), texts.end(), [](const auto &entry) { return entry.second.size() <= kMaxInputChars; });
}

}  // namespace

// True when each circle holds at most kMaxRecords records, each cell at most kMaxCellChars
// characters, the inputs, results and costs fit kMaxInputChars, and the totals pass
// SessionLimitRefusal; false at the first breach.
bool WithinLimits(const SavedSession &session)
{
    std::size_t records = 0;
    for (const SavedGeneral &general : session.generals) {
        records += general.circle.size();
        if (general.circle.size() > circlecsv::kMaxRecords || !Fits(general.inputs) || !Fits(general.results))
            return false;
        for (const auto &record : general.circle)
            for (const std::u16string &cell : record)
                if (circlecsv::CharCount(cell) > circlecsv::kMaxCellChars)
                    return false;
    }
    return Fits(session.costs) && SessionLimitRefusal(session.generals.size(), records).empty();
}

// Clears level cells that are not one of BondLevelTexts and fills each empty circle with
// kInitialBonds copies of kFreshBond; records too short for a level and empty levels are left
// alone. Returns the empty text when nothing changed, else a message with the count of each kind
// of change.
std::u16string NormaliseSession(SavedSession &session)
{
    const auto levels = rules::BondLevelTexts();
    std::size_t badLevels = 0;
    std::size_t emptyCircles = 0;
    for (SavedGeneral &general : session.generals) {
        if (general.circle.empty()) {
            ++emptyCircles;
            general.circle.assign(kInitialBonds, std::vector<std::u16string>(kFreshBond.begin(), kFreshBond.end()));
        }
        for (auto &record : general.circle) {
            if (record.size() <= BondLevel || record[BondLevel].empty())
                continue;
            if (std::find(levels.begin(), levels.end(), record[BondLevel]) == levels.end()) {
                ++badLevels;
                record[BondLevel].clear();
            }
        }
    }
    if (badLevels == 0 && emptyCircles == 0)
        return {};
    std::u16string text = u"保存的数据中有程序不会写出的内容，已改成程序的写法：";
    if (badLevels > 0)
        text += u"\n有 " + Count(badLevels) + u" 条羁绊的等级不是六个等级之一，已清空这些等级。";
    if (emptyCircles > 0)
        text += u"\n有 " + Count(emptyCircles) + u" 个武将的朋友圈没有记录，已换成 " + Count(kInitialBonds) +
                u" 条空记录。";
    return text;
}

// Always writes this program's version and a current index, and "folder" and "costs" only when
// non-empty. The dump is indented by four, passed through PlainDocument so the file holds plain
// UTF-8, and ended with a newline.
std::string SessionToJson(const SavedSession &session)
{
    json generals = json::array();
    for (const SavedGeneral &general : session.generals)
        generals.push_back(ToObject(general));
    json root = {
        {"format", kFormatName},
        {"version", kSessionFormatVersion},
        {"generals", std::move(generals)},
        {"current", session.current},
    };
    if (!session.folder.empty())
        root["folder"] = Carried(session.folder);
    if (!session.costs.empty())
        root["costs"] = ToObject(session.costs);
    return PlainDocument(root.dump(4)) + '\n';
}

ReadResult SessionFromJson(std::string_view text)
{
    ReadResult result;
    // Checked before parsing, so an oversized file is never parsed.
    if (text.size() > kMaxSessionBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // With exceptions off, a document that fails to parse gives a discarded value, which the
    // object test below refuses.
    const json root = json::parse(CarriedDocument(text), nullptr, /*allow_exceptions=*/false);
    if (!root.is_object())  // a document that would not parse is "discarded", no object
        return result;
    const json *format = Member(root, "format");
    if (format == nullptr || *format != kFormatName)
        return result;
    // The version must be a whole number of at least 1; one above this program's is reported as
    // Newer rather than as a failure.
    const std::optional<double> version = WholeNumber(Member(root, "version"));
    if (!version || *version < 1)
        return result;
    if (*version > kSessionFormatVersion) {
        result.status = ReadStatus::Newer;
        return result;
    }

    SavedSession &session = result.session;
    // "folder" and "costs" may be absent, but present with the wrong type they fail the whole
    // read.
    if (const json *folder = Member(root, "folder"); folder != nullptr && !ReadText(*folder, session.folder))
        return result;
    if (const json *costs = Member(root, "costs"); costs != nullptr && !ReadTexts(costs, session.costs))
        return result;
    // Version 1 holds one general's keys at the top level and has no "current" to read.
    if (*version == 1) {
        if (!ReadGeneral(root, session.generals.emplace_back()))
            return result;
    } else {
        const json *generals = Member(root, "generals");
        const std::optional<double> current = WholeNumber(Member(root, "current"));
        if (generals == nullptr || !generals->is_array() || !current)
            return result;
        for (const json &value : *generals)
            if (!value.is_object() || !ReadGeneral(value, session.generals.emplace_back()))
                return result;
        // Checked against the generals actually read, so current always names one of them. Ex: 3
        // generals, current 3 -> failure.
        if (*current < 0 || *current >= double(session.generals.size()))
            return result;
        session.current = std::size_t(*current);
    }
    // A version-2 file with an empty "generals" array is refused here, since a session has at
    // least one general.
    if (session.generals.empty())
        return result;
    if (!WithinLimits(session)) {
        // Replaces the whole result, so the partly read session is dropped along with the status.
        result = {ReadStatus::TooLarge, {}};
        return result;
    }
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace frontcore
