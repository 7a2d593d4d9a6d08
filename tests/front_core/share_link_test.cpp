// A general as a share link: the payload keeps every text, the fragment's
// version and base64url are checked, damaged and newer links are refused,
// and a friend's card rounds the personal total.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_core/form.h"
#include "front_core/share_link.h"
#include "front_core/share_qr.h"

namespace {

using frontcore::SavedGeneral;
using frontcore::ShareStatus;

// Builds the general the form starts with: every input holds its initial text and the circle holds
// kInitialBonds copies of kFreshBond. The other tests change one field of it and compare the
// result.
SavedGeneral WorkedExample()
{
    SavedGeneral general;
    for (const frontcore::Input &input : frontcore::kInputs)
        general.inputs[std::u16string(input.object)] = std::u16string(input.initial);
    for (int r = 0; r < frontcore::kInitialBonds; ++r)
        general.circle.emplace_back(frontcore::kFreshBond.begin(), frontcore::kFreshBond.end());
    return general;
}

// A link no front end makes, with a general past the limits, is damaged.
TEST(ShareLink, AGeneralPastTheLimitsIsDamaged)
{
    // The first case sits exactly on both limits, kMaxInputChars characters and kMaxRecords
    // records, and must still read back Ok. Each other case goes one past a single limit, so the
    // boundary is pinned on both sides.
    const std::size_t chars = frontcore::kMaxInputChars;
    struct Case {
        std::u16string name;
        std::size_t records;
        ShareStatus status;
    };
    const Case cases[] = {
        {std::u16string(chars, u'名'), circlecsv::kMaxRecords, ShareStatus::Ok},
        {std::u16string(chars + 1, u'名'), 100, ShareStatus::Damaged},
        {u"赵云", circlecsv::kMaxRecords + 1, ShareStatus::Damaged},
    };
    for (const Case &c : cases) {
        SavedGeneral general = WorkedExample();
        general.inputs[u"Edit1"] = c.name;
        general.circle.assign(c.records, {u"甲", u"", u"", u"0"});
        // The record count is printed on failure because it tells the three cases apart, while the
        // names are too long to read.
        EXPECT_EQ(frontcore::SharedGeneral(frontcore::SharePayload(general)).status, c.status) << c.records;
    }
}

TEST(ShareLink, PayloadKeepsEveryTextAndTheRecordsThatAreNotFresh)
{
    SavedGeneral general = WorkedExample();
    // Edit1 gets a lone high surrogate and a byte-order mark, and Edit9 gets an empty text. This
    // shows the payload carries texts as they are, neither dropped nor repaired.
    general.inputs[u"Edit1"] = std::u16string(u"赵云") + char16_t(0xD800) + u"\uFEFF";
    general.inputs[u"Edit9"] = u"";
    general.circle[0] = {u"关羽", u"12000", u"结拜", u"60"};
    // A record that differs only in its last field must come back unchanged.
    general.circle[3] = {u"", u"", u"", u"0.5"};
    // Blank records are padded up to 150, but no record past index 3 is changed. So the read gives
    // back exactly the first 100 records, as the expected vector states.
    general.circle.resize(150, {u"", u"", u"", u"0"});

    const frontcore::SharedGeneralResult read = frontcore::SharedGeneral(frontcore::SharePayload(general));
    ASSERT_EQ(read.status, ShareStatus::Ok);
    EXPECT_EQ(read.general.inputs, general.inputs);
    // The records up to the last one that is not fresh, then fresh ones up to the form's count.
    std::vector<std::vector<std::u16string>> expected(general.circle.begin(), general.circle.begin() + 100);
    EXPECT_EQ(read.general.circle, expected);

    // A circle longer than the form's travels whole.
    general.circle[120][0] = u"刘备";
    // Naming record 120 makes it the last record that is not fresh. The read then keeps indices 0
    // through 120, which is 121 records, more than the form's 100.
    EXPECT_EQ(frontcore::SharedGeneral(frontcore::SharePayload(general)).general.circle.size(), 121u);
}

TEST(ShareLink, DamagedOrNewerIsRefused)
{
    // The damaged payloads are cut from this one or grown from it, so each differs from a good
    // payload in one way only.
    const std::string payload = frontcore::SharePayload(WorkedExample());
    struct Case {
        const char *what;
        std::string payload;
    };
    const std::vector<Case> payloads = {
        {"empty", ""},
        {"cut short", payload.substr(0, payload.size() - 1)},
        {"a byte more", payload + '\0'},
        {"a record count past its end", payload.substr(0, payload.size() - 1) + "\x7F"},
        {"a number of six bytes", std::string(6, '\x80')},
    };
    for (const Case &c : payloads)
        EXPECT_EQ(frontcore::SharedGeneral(c.payload).status, ShareStatus::Damaged) << c.what;

    struct LinkCase {
        std::u16string link;
        ShareStatus status;
    };
    // The fragment "g=" is found even inside surrounding words and whitespace. Versions 2 and 10
    // are Newer even when the rest cannot be read. A missing dot, a version that is not a number,
    // '=' padding or plain base64's '+' each leave the link Damaged. Five digits also fail: four
    // digits make 3 bytes, and a fifth digit alone carries only 6 bits, less than a byte.
    const std::vector<LinkCase> links = {
        {u"https://h/p#g=1.AAEC", ShareStatus::Ok},
        {u"看看我的武将 https://h/p#g=1.AAEC \n", ShareStatus::Ok},
        {u"#g=1.AAEC", ShareStatus::Ok},
        {u"https://h/p#g=2.AAEC", ShareStatus::Newer},
        {u"https://h/p#g=10.anything", ShareStatus::Newer},
        {u"https://h/p", ShareStatus::Damaged},
        {u"https://h/p#g=1.", ShareStatus::Damaged},
        {u"https://h/p#g=1AAEC", ShareStatus::Damaged},
        {u"https://h/p#g=x.AAEC", ShareStatus::Damaged},
        {u"https://h/p#g=1.AA=C", ShareStatus::Damaged},
        {u"https://h/p#g=1.AAECA", ShareStatus::Damaged},
        {u"https://h/p#g=1.AA+C", ShareStatus::Damaged},
    };
    for (const LinkCase &c : links) {
        const frontcore::ShareData data = frontcore::ShareFragmentData(c.link);
        EXPECT_EQ(data.status, c.status) << std::string(c.link.begin(), c.link.end());
        if (data.status == ShareStatus::Ok) {
            // "AAEC" is four base64url digits, 24 bits, which decode to the three bytes 0, 1 and
            // 2.
            EXPECT_EQ(data.deflated, std::string("\0\1\2", 3));
        }
    }
    EXPECT_EQ(frontcore::ShareRefusal(ShareStatus::Damaged),
              u"这个分享链接已损坏或不完整，无法打开。请让对方重新复制完整的链接。");
    EXPECT_EQ(frontcore::ShareRefusal(ShareStatus::Newer),
              u"这个分享链接来自更新版本的战斗力计算器，无法在这个版本中打开。请先更新本程序。");
}

TEST(ShareLink, LinkCarriesTheAddressAndBase64Url)
{
    // RFC 4648's vectors, and the two digits base64url has of its own.
    const std::vector<std::pair<std::string, std::u16string>> vectors = {
        {"", u""},         {"f", u"Zg"},         {"fo", u"Zm8"},      {"foo", u"Zm9v"},
        {"foob", u"Zm9vYg"}, {"fooba", u"Zm9vYmE"}, {"foobar", u"Zm9vYmFy"}, {"\xFB\xFF", u"-_8"},
    };
    // Checking each vector both ways shows that encoding writes no '=' padding and decoding needs
    // none. The bytes FB FF split into the 6-bit groups 62, 63 and 60, which give '-', '_' and
    // '8'.
    for (const auto &[bytes, text] : vectors) {
        EXPECT_EQ(frontcore::Base64Url(bytes), text);
        EXPECT_EQ(frontcore::FromBase64Url(text), bytes);
    }
    // The address keeps its path and query, and the old "#old" fragment is replaced rather than
    // appended to.
    EXPECT_EQ(frontcore::ShareLink(u"https://h/p/?a=1#old", "foo"), u"https://h/p/?a=1#g=1.Zm9v");
}

TEST(ShareLink, FriendCardRoundsThePersonalTotal)
{
    struct Case {
        std::u16string total;
        std::optional<std::u16string> power;
    };
    // An exact half goes to the even neighbour, so 168.5 gives 168, 169.5 gives 170 and -2.5 gives
    // -2. Anything past a half, such as 168.50001, rounds up, and -0.4 shows as 0. 2147483647.5
    // rounds to the even 2147483648, and like 1E20, an empty text or "1.5.5" it gives no power.
    const std::vector<Case> cases = {
        {u"168.7", u"169"},  {u"168.5", u"168"},    {u"169.5", u"170"},         {u"168.50001", u"169"},
        {u"99.5", u"100"},   {u"-2.5", u"-2"},      {u"-0.4", u"0"},            {u"0", u"0"},
        {u"12", u"12"},      {u"1E20", std::nullopt}, {u"2147483647.5", std::nullopt}, {u"", std::nullopt},
        {u"1.5.5", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frontcore::RoundedPower(c.total, u'.'), c.power) << std::string(c.total.begin(), c.total.end());
    // The separator comes from the caller, so "168,5" reads as 168.5 and ties to 168.
    EXPECT_EQ(frontcore::RoundedPower(u"168,5", u','), u"168");

    // The worked example's personal total shows 168.7.
    const frontcore::FriendCard card = frontcore::FriendCardOf(WorkedExample(), {u'.'});
    EXPECT_EQ(card.name, u"美丽的你");
    EXPECT_EQ(card.power, u"169");
    // An empty refusal marks a card whose power could be worked out.
    EXPECT_EQ(card.refusal, u"");

    SavedGeneral stopped = WorkedExample();
    // A text that is not a number stops the calculation. The refusal then carries the conversion
    // error's own message after the fixed prefix.
    stopped.inputs[u"Edit2"] = u"x";
    EXPECT_EQ(frontcore::FriendCardOf(stopped, {u'.'}).refusal,
              u"这个链接里的武将算不出个人战斗力：'x' is not a valid floating point value.");
}

TEST(ShareQr, CodeHoldsTheLink)
{
    const frontcore::QrCode code = frontcore::ShareQrCode(u"https://h/p#g=1.Zm9v");
    // This link fits QR version 2, whose side is 4 × 2 + 17 = 25 modules, giving 625 in all.
    EXPECT_EQ(code.version, 2);
    EXPECT_EQ(code.size, 25);
    EXPECT_EQ(code.dark.size(), 625u);
    // The finder pattern's corner.
    EXPECT_TRUE(code.Dark(0, 0));
    EXPECT_FALSE(code.Dark(1, 1));
    // A non-ASCII character in the address gives version 0 instead of a real version.
    EXPECT_EQ(frontcore::ShareQrCode(u"https://h/页#g=1.Zm9v").version, 0);
}

}  // namespace
