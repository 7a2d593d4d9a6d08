// The saved session's format: the fixture table (tests/fixtures/session),
// which the page's module reads too, and what the writer makes of texts.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "front_core/circle_file.h"
#include "front_core/form.h"
#include "front_core/generals.h"
#include "front_core/session_format.h"

namespace {

using frontcore::ReadStatus;
using frontcore::SavedGeneral;
using frontcore::SavedSession;
using nlohmann::json;

// Reads a whole fixture file as raw bytes from the CPC_SESSION_FIXTURES folder. A file that cannot
// be opened records a failure and yields an empty string.
std::string Contents(const std::string &name)
{
    std::ifstream file(std::string(CPC_SESSION_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A text of the table: a string, or its UTF-16 code units.
std::u16string Text(const json &value)
{
    std::u16string text;
    // The array form lets the table hold code units that UTF-8 cannot carry, such as lone
    // surrogates.
    if (value.is_array()) {
        for (const json &unit : value)
            text += char16_t(unit.get<int>());
        return text;
    }
    const std::string utf8 = value.get<std::string>();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The leading byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: for example 0x1F for two bytes, 0x0F for
        // three and 0x07 for four. Each later byte then adds 6 bits.
        char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (int n = 1; n < length; ++n)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + n]) & 0x3F);
        i += std::size_t(length);
        // Past the BMP the character is split into a surrogate pair. For U+1F600, 0xF600 >> 10 =
        // 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
        if (c >= 0x10000) {
            text += char16_t(0xD800 + ((c - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += char16_t(c);
        }
    }
    return text;
}

// Decodes keys and values alike, so a key may also hold any code units.
frontcore::Texts TextsOf(const json &object)
{
    frontcore::Texts texts;
    for (auto it = object.begin(); it != object.end(); ++it)
        texts[Text(it.key())] = Text(it.value());
    return texts;
}

// Builds the session the table expects from its "session" object: current, folder, and each
// general's inputs, results and circle. It sets no costs.
SavedSession SessionOf(const json &expected)
{
    SavedSession session;
    session.current = expected.at("current").get<std::size_t>();
    session.folder = Text(expected.at("folder"));
    for (const json &g : expected.at("generals")) {
        SavedGeneral &general = session.generals.emplace_back();
        general.inputs = TextsOf(g.at("inputs"));
        general.results = TextsOf(g.at("results"));
        for (const json &record : g.at("circle")) {
            auto &cells = general.circle.emplace_back();
            for (const json &cell : record)
                cells.push_back(Text(cell));
        }
    }
    return session;
}

// Spells each status as the table's "read" field does. "?" is reached only for a value outside the
// four.
const char *StatusName(ReadStatus status)
{
    switch (status) {
    case ReadStatus::Ok: return "ok";
    case ReadStatus::Damaged: return "damaged";
    case ReadStatus::Newer: return "newer";
    case ReadStatus::TooLarge: return "too-large";
    }
    return "?";
}

// One entry of the table. It is printed by its file and its padTo, with 0 when padTo is absent.
struct FixtureCase {
    json entry;
    friend void PrintTo(const FixtureCase &c, std::ostream *os)
    {
        *os << c.entry.at("file").get<std::string>() << " " << c.entry.value("padTo", 0);
    }
};

// Parses cases.json when the suite is instantiated, making one test for each entry under "cases".
std::vector<FixtureCase> Cases()
{
    std::vector<FixtureCase> cases;
    const json table = json::parse(Contents("cases.json"));
    for (const json &entry : table.at("cases"))
        cases.push_back({entry});
    return cases;
}

class FixtureTable : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTable, ReadsAsTheTableSays)
{
    const json &entry = GetParam().entry;
    std::string bytes = Contents(entry.at("file").get<std::string>());
    // Resizes the bytes to padTo, filling with spaces, so that one small file can stand for a read
    // of that size.
    if (entry.contains("padTo"))
        bytes.resize(entry.at("padTo").get<std::size_t>(), ' ');
    const frontcore::ReadResult read = frontcore::SessionFromJson(bytes);
    // The names are compared as strings, so a failure shows both statuses readably.
    ASSERT_STREQ(StatusName(read.status), entry.at("read").get<std::string>().c_str());
    // Only an Ok read carries a session to compare.
    if (read.status != ReadStatus::Ok)
        return;
    const SavedSession expected = SessionOf(entry.at("session"));
    EXPECT_EQ(read.session, expected);

    // Written again, it reads back the same; U+FEFF only as an escape, for
    // readers that take it for a byte order mark.
    const std::string written = frontcore::SessionToJson(read.session);
    EXPECT_EQ(frontcore::SessionFromJson(written).session, expected);
    // The bytes EF BB BF, U+FEFF in UTF-8, never appear in the written text.
    EXPECT_EQ(written.find("\xEF\xBB\xBF"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTable, testing::ValuesIn(Cases()));

// Every way a text could be mistaken for another's carrying survives the
// writer and the reader: lone surrogates beside the noncharacter and the
// private-use characters that stand for them inside, and escapes as text.
TEST(SessionTexts, EveryCodeUnitSurvives)
{
    // Cases: the empty text, a lone high and a lone low surrogate, noncharacter and private-use
    // mixes, reversed and broken pairs, U+FEFF, and escape-like text with NUL, DEL and a pair.
    const std::vector<std::u16string> texts = {
        u"",
        std::u16string(1, char16_t(0xD800)),
        std::u16string(1, char16_t(0xDFFF)),
        std::u16string{char16_t(0xFFFF), char16_t(0xE000)},
        std::u16string{char16_t(0xFFFF), char16_t(0xFFFF), char16_t(0xD800)},
        std::u16string{char16_t(0xDC00), char16_t(0xD800)},
        std::u16string{char16_t(0xD800), char16_t(0xFFFF)},
        std::u16string{char16_t(0xFEFF), u'1', char16_t(0xFEFF)},
        u"\\uD800 \\\\ \" \n \t \u0000 \u007F 😀 关羽",
        std::u16string{char16_t(0xE7FF), char16_t(0xFFFF)},
    };
    SavedSession session;
    SavedGeneral &general = session.generals.emplace_back();
    for (std::size_t n = 0; n < texts.size(); ++n) {
        // Keys "Edita", "Editb" and so on stay distinct. A second key made from the text itself,
        // plus "#", puts every case in a key too, and every case fills all four cells of a record.
        general.inputs[u"Edit" + std::u16string(1, char16_t(u'a' + n))] = texts[n];
        general.inputs[texts[n] + u"#"] = texts[n];
        general.circle.push_back({texts[n], texts[n], texts[n], texts[n]});
    }
    general.results[u"Label43"] = texts[1];
    session.folder = texts[5];
    const std::string written = frontcore::SessionToJson(session);
    EXPECT_NE(written.find(R"("\ud800")"), std::string::npos);  // as the desktop's earlier writer wrote it
    const frontcore::ReadResult read = frontcore::SessionFromJson(written);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.session, session);
}

// The advice's costs ride along; a file without them, of either version,
// reads as none set.
TEST(SessionCosts, KeptAndOptional)
{
    SavedSession session;
    session.generals.emplace_back().inputs[u"Edit1"] = u"关羽";
    // A cost is kept as typed, full-width digit included.
    session.costs = {{u"skillLevel", u"3"}, {u"merit", u"１"}};
    const std::string written = frontcore::SessionToJson(session);
    EXPECT_EQ(frontcore::SessionFromJson(written).session, session);

    // Files of both versions that have no costs read with none set.
    for (const char *file : {"v1.json", "v2-several.json"}) {
        const frontcore::ReadResult read = frontcore::SessionFromJson(Contents(file));
        ASSERT_EQ(read.status, ReadStatus::Ok) << file;
        EXPECT_TRUE(read.session.costs.empty()) << file;
    }
    // A costs value that is an array makes the whole file read as Damaged.
    EXPECT_EQ(frontcore::SessionFromJson(
                  R"({"format":"combat-power-session","version":2,"current":0,"generals":[{"inputs":{},"circle":[]}],"costs":[1]})")
                  .status,
              ReadStatus::Damaged);
}

}  // namespace

namespace {

using Circle = std::vector<std::vector<std::u16string>>;

// One general per circle, each with only Edit1 set to 刘备 and no results.
SavedSession WithCircles(std::vector<Circle> circles)
{
    SavedSession session;
    for (Circle &circle : circles)
        session.generals.push_back({{{u"Edit1", u"刘备"}}, std::move(circle), {}});
    return session;
}

// kInitialBonds fresh records, which is what a circle without records becomes.
const Circle kFresh(frontcore::kInitialBonds, {u"", u"", u"", u"0"});

// What the front ends would not have written is put as they would have, and
// said; what they would have written is left as it is, and nothing said.
TEST(SessionNormalised, AsTheFrontEndsWouldWriteIt)
{
    const std::u16string head = u"保存的数据中有程序不会写出的内容，已改成程序的写法：";
    // The counts in these lines match the cases that use them: two levels cleared and one empty
    // circle.
    const std::u16string levels = u"\n有 2 条羁绊的等级不是六个等级之一，已清空这些等级。";
    const std::u16string empty = u"\n有 1 个武将的朋友圈没有记录，已换成 100 条空记录。";
    struct Case {
        const char *what;
        std::vector<Circle> in, out;
        std::u16string said;
    };
    const std::vector<Case> cases = {
        {"the six levels and the empty one stay",
         {{{u"甲", u"1", u"仇敌", u"0"}, {u"乙", u"1", u"夫妻", u"0"}, {u"", u"", u"", u"0"}}},
         {{{u"甲", u"1", u"仇敌", u"0"}, {u"乙", u"1", u"夫妻", u"0"}, {u"", u"", u"", u"0"}}},
         u""},
        {"levels none of the six are emptied, the rest of the record kept",
         {{{u"甲", u"1", u"神仙", u"5"}, {u"乙", u"1", u"结拜 ", u"0"}, {u"丙", u"1", u"结拜", u"0"}}},
         {{{u"甲", u"1", u"", u"5"}, {u"乙", u"1", u"", u"0"}, {u"丙", u"1", u"结拜", u"0"}}},
         head + levels},
        {"a circle without records becomes a new general's", {{}, {{u"甲", u"1", u"认识", u"0"}}},
         {kFresh, {{u"甲", u"1", u"认识", u"0"}}}, head + empty},
        {"both, in one box",
         {{}, {{u"甲", u"1", u"x", u"0"}}, {{u"乙", u"1", u"认识!", u"0"}}},
         {kFresh, {{u"甲", u"1", u"", u"0"}}, {{u"乙", u"1", u"", u"0"}}},
         head + levels + empty},
    };
    // NormaliseSession changes the session in place and returns what it says. Normalising again
    // after a write and a read must find nothing, so its result is stable.
    for (const Case &c : cases) {
        SavedSession session = WithCircles(c.in);
        EXPECT_EQ(frontcore::NormaliseSession(session), c.said) << c.what;
        EXPECT_EQ(session, WithCircles(c.out)) << c.what;
        // Written and read again, there is nothing more to change.
        SavedSession again = frontcore::SessionFromJson(frontcore::SessionToJson(session)).session;
        EXPECT_EQ(frontcore::NormaliseSession(again), u"") << c.what;
    }
}

}  // namespace

namespace {

// A session past any of the limits no front end lets a player pass is too
// large; one at them reads back whole.
TEST(SessionLimits, PastAnyLimitIsTooLarge)
{
    // Inputs, results and costs are limited in code units. chars emoji give 2 × chars units and
    // are refused, while circle cells are counted in characters.
    const std::size_t chars = frontcore::kMaxInputChars;
    const std::vector<std::u16string> record = {u"", u"", u"", u"0"};
    // Builds a session already at several limits: a name and a merit cost of the longest length,
    // and 100 fresh records. It then applies the case's change.
    const auto at = [&](const std::function<void(SavedSession &)> &change) {
        SavedSession session;
        session.generals.push_back({{{u"Edit1", std::u16string(chars, u'名')}}, Circle(100, record), {}});
        session.costs[u"merit"] = std::u16string(chars, u'1');
        change(session);
        return session;
    };
    struct Case {
        const char *name;
        std::function<void(SavedSession &)> change;
        ReadStatus status;
    };
    const std::u16string emoji = u"😀";
    const Case cases[] = {
        {"at every limit",
         [&](SavedSession &s) {
             // 10,000 + 40 + 98 x 20 = 12,000 records
             s.generals.resize(frontcore::kMaxGenerals, s.generals[0]);
             for (SavedGeneral &general : s.generals)
                 general.circle.assign(20, record);
             // After every general gets 20 records, the first is raised to kMaxRecords and the
             // second to 40.
             s.generals[0].circle.assign(circlecsv::kMaxRecords, record);
             s.generals[1].circle.assign(40, record);
             std::u16string cell;
             for (std::size_t n = 0; n < circlecsv::kMaxCellChars; ++n)
                 cell += emoji;  // 100 characters of two code units each
             // 100 emoji are 200 code units, yet the cell is accepted because cells count
             // characters.
             s.generals[0].circle[0][0] = cell;
         },
         ReadStatus::Ok},
        {"one general too many", [&](SavedSession &s) { s.generals.resize(frontcore::kMaxGenerals + 1, s.generals[0]); },
         ReadStatus::TooLarge},
        {"one record too many in a circle",
         [&](SavedSession &s) { s.generals[0].circle.assign(circlecsv::kMaxRecords + 1, record); }, ReadStatus::TooLarge},
        {"one record too many in all",
         [&](SavedSession &s) {
             // Three copies of 100 records each. With the first at 10,000 and the second at 12,000
             // − 10,000 − 99 = 1,901, the third's 100 bring the total to 12,001.
             s.generals.resize(3, s.generals[0]);
             s.generals[0].circle.assign(circlecsv::kMaxRecords, record);
             s.generals[1].circle.assign(frontcore::kMaxSessionRecords - circlecsv::kMaxRecords - 99, record);
         },
         ReadStatus::TooLarge},
        {"an input too long", [&](SavedSession &s) { s.generals[0].inputs[u"Edit2"] = std::u16string(chars + 1, u'9'); },
         ReadStatus::TooLarge},
        {"a name of 100 emoji: 200 code units",
         [&](SavedSession &s) {
             std::u16string name;
             for (std::size_t n = 0; n < chars; ++n)
                 name += emoji;
             s.generals[0].inputs[u"Edit1"] = name;
         },
         ReadStatus::TooLarge},
        {"a result too long", [&](SavedSession &s) { s.generals[0].results[u"Label43"] = std::u16string(chars + 1, u'9'); },
         ReadStatus::TooLarge},
        {"a cost too long", [&](SavedSession &s) { s.costs[u"merit"] = std::u16string(chars + 1, u'1'); },
         ReadStatus::TooLarge},
        {"a cell too long",
         [&](SavedSession &s) { s.generals[0].circle[5][1] = std::u16string(circlecsv::kMaxCellChars + 1, u'1'); },
         ReadStatus::TooLarge},
    };
    // WithinLimits must agree with the case. The written text must read back with the case's
    // status, and only an Ok read is compared whole.
    for (const Case &c : cases) {
        const SavedSession session = at(c.change);
        EXPECT_EQ(frontcore::WithinLimits(session), c.status == ReadStatus::Ok) << c.name;
        const frontcore::ReadResult read = frontcore::SessionFromJson(frontcore::SessionToJson(session));
        EXPECT_EQ(read.status, c.status) << c.name;
        if (c.status == ReadStatus::Ok) {
            EXPECT_EQ(read.session, session) << c.name;
        }
    }
}

}  // namespace
