/*
 * Encodes one general as a share link, decodes it back, and turns a shared general into a friend
 * card. To make a link, SharePayload writes the kShareInputsV1 texts and the trimmed circle with
 * AppendText and AppendNumber, and ShareLink wraps the deflated bytes in "#g=", the version and
 * Base64Url. To open one, ShareFragmentData finds and unwraps the fragment with FromBase64Url, and
 * SharedGeneral reads the inflated payload through a PayloadReader in the order the writer used.
 * The deflate step between the two halves is left to the callers. FriendCardOf runs the personal
 * calculation on the general's texts and passes the total through RoundedPower.
 */
#include "front_core/share_link.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "front_core/calculation.h"
#include "front_core/form.h"
#include "front_core/messages.h"

namespace frontcore {

namespace {

// The inputs a version-1 payload holds, in its order. The list stays as it
// is: a form with other inputs makes links of a new version.
constexpr std::array<std::u16string_view, 32> kShareInputsV1 = {
    u"Edit1",      u"Edit2",      u"Edit3",      u"Edit4",      u"Edit5",      u"Edit6",      u"Edit7",
    u"ComboBox1",  u"ComboBox2",  u"ComboBox3",  u"ComboBox4",  u"ComboBox5",  u"ComboBox6",  u"ComboBox7",
    u"ComboBox8",  u"ComboBox9",  u"ComboBox10", u"ComboBox11", u"ComboBox12", u"ComboBox13", u"ComboBox14",
    u"ComboBox15", u"ComboBox16", u"ComboBox17", u"ComboBox18", u"ComboBox19", u"ComboBox20", u"Edit9",
    u"Edit10",     u"ComboBox21", u"ComboBox22", u"ComboBox23",
};
// Ties the version-1 list to the form's input count, so a form with more or fewer inputs fails to
// build instead of making links that readers of version 1 would misread.
static_assert(kShareInputsV1.size() == kInputs.size(), "a form with other inputs needs a new link version");

constexpr std::u16string_view kFragment = u"#g=";
constexpr std::string_view kBase64UrlDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Writes unsigned LEB128, seven bits a byte, low group first, with the top bit set while more
// follow. Ex: 300 = 0b100101100 -> low 0x2C with the top bit = 0xAC, then 2 -> bytes AC 02. Zero
// still writes one byte, 00, because the loop body runs once.
void AppendNumber(std::string &out, std::size_t number)
{
    do {
        const auto low = static_cast<unsigned char>(number & 0x7F);
        number >>= 7;
        out += char(number != 0 ? low | 0x80 : low);
    } while (number != 0);
}

// A text is its unit count, then each UTF-16 unit as two bytes, low byte first. No unit is
// checked, so a lone surrogate goes out as it is. Ex: u"A" -> 01 41 00.
void AppendText(std::string &out, std::u16string_view text)
{
    AppendNumber(out, text.size());
    for (const char16_t unit : text) {
        out += char(unit & 0xFF);
        out += char(unit >> 8);
    }
}

// Reads a payload front to back; any read past its end, or a number too
// large to be a count, leaves it failed.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}

    bool Failed() const { return failed_; }
    std::size_t Left() const { return bytes_.size() - at_; }

    // Reads at most five LEB128 bytes (35 bits). A sixth continuation byte, or the bytes ending
    // mid-number, marks the reader failed and yields 0. Ex: AC 02 -> 0x2C | 2 << 7 = 300.
    std::size_t Number()
    {
        std::size_t number = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (at_ >= bytes_.size())
                break;
            const auto byte = static_cast<unsigned char>(bytes_[at_++]);
            number |= std::size_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return number;
        }
        failed_ = true;
        return 0;
    }

    std::u16string Text()
    {
        const std::size_t units = Number();
        // The count is checked against the bytes left before the string is sized, so a huge count
        // fails instead of allocating. Once failed, the flag never clears and every later Text
        // returns empty.
        if (failed_ || units > Left() / 2) {
            failed_ = true;
            return {};
        }
        std::u16string text(units, u'\0');
        for (char16_t &unit : text) {
            unit = char16_t(static_cast<unsigned char>(bytes_[at_]) | static_cast<unsigned char>(bytes_[at_ + 1]) << 8);
            at_ += 2;
        }
        return text;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// A record shorter than kFreshBond counts its missing cells as empty. Cells past kFreshBond's
// length are not compared.
bool IsFreshBond(const std::vector<std::u16string> &record)
{
    for (std::size_t cell = 0; cell < kFreshBond.size(); ++cell)
        if ((cell < record.size() ? std::u16string_view(record[cell]) : std::u16string_view()) != kFreshBond[cell])
            return false;
    return true;
}

int Base64UrlDigit(char16_t c)
{
    // Only units below 0x80 are looked up, so the char cast cannot fold a wider unit onto an
    // alphabet character.
    const std::size_t at = c < 0x80 ? kBase64UrlDigits.find(char(c)) : std::string_view::npos;
    return at == std::string_view::npos ? -1 : int(at);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Missing inputs go out as empty texts, so every payload starts with exactly kShareInputsV1.size()
// texts before the record count.
std::string SharePayload(const SavedGeneral &general)
{
    std::string out;
    for (const std::u16string_view key : kShareInputsV1) {
        const auto it = general.inputs.find(std::u16string(key));
        AppendText(out, it == general.inputs.end() ? std::u16string_view() : std::u16string_view(it->second));
    }
    // Trailing fresh bonds are dropped (a circle of only fresh records sends 0 records) because
    // SharedGeneral pads the circle back up to kInitialBonds.
    std::size_t records = general.circle.size();
    while (records > 0 && IsFreshBond(general.circle[records - 1]))
        --records;
    // Each kept record writes exactly BondCellCount cells; a short record is padded with empty
    // texts, so the reader can take a fixed number per record.
    AppendNumber(out, records);
    for (std::size_t r = 0; r < records; ++r)
        for (std::size_t cell = 0; cell < BondCellCount; ++cell)
            AppendText(out, cell < general.circle[r].size() ? std::u16string_view(general.circle[r][cell])
                                                             : std::u16string_view());
    return out;
}

std::u16string ShareLink(std::u16string_view address, std::string_view deflated)
{
    std::u16string link(address.substr(0, address.find(u'#')));
    link += kFragment;
    const std::string version = std::to_string(kShareLinkVersion);
    link.append(version.begin(), version.end());
    link += u'.';
    link += Base64Url(deflated);
    return link;
}

ShareData ShareFragmentData(std::u16string_view link)
{
    ShareData data;
    // rfind takes the last "#g=", so a pasted chat line that mentions an earlier link still opens
    // the final one. A text without it stays Damaged.
    const std::size_t fragment = link.rfind(kFragment);
    if (fragment == std::u16string_view::npos)
        return data;
    std::u16string_view rest = link.substr(fragment + kFragment.size());
    // Trailing blanks and line ends from a copied line are dropped before the version is checked.
    while (!rest.empty() && (rest.back() == u' ' || rest.back() == u'\t' || rest.back() == u'\r' || rest.back() == u'\n'))
        rest.remove_suffix(1);
    const std::size_t dot = rest.find(u'.');
    const std::u16string_view version = rest.substr(0, dot);
    // The version must be one to six decimal digits followed by a dot. Six digits keep std::stoi
    // within int, so it cannot go out of range here.
    if (dot == std::u16string_view::npos || version.empty() || version.size() > 6 ||
        !std::all_of(version.begin(), version.end(), IsDigit))
        return data;
    if (std::stoi(std::string(version.begin(), version.end())) > kShareLinkVersion) {
        data.status = ShareStatus::Newer;
        return data;
    }
    // Bad digits, a length that leaves a lone digit over, or nothing after the dot all stay
    // Damaged.
    std::optional<std::string> deflated = FromBase64Url(rest.substr(dot + 1));
    if (!deflated || deflated->empty())
        return data;
    data.status = ShareStatus::Ok;
    data.deflated = std::move(*deflated);
    return data;
}

bool HoldsShareLink(std::u16string_view text) { return text.find(kFragment) != std::u16string_view::npos; }

// Inputs are read in the writer's order without a check after each one: a failure among them
// leaves the reader failed, and the test after the record count catches it.
SharedGeneralResult SharedGeneral(std::string_view payload)
{
    SharedGeneralResult result;
    PayloadReader in(payload);
    SavedGeneral &general = result.general;
    for (const std::u16string_view key : kShareInputsV1)
        general.inputs.insert_or_assign(std::u16string(key), in.Text());
    const std::size_t records = in.Number();
    // A record takes at least one byte a cell.
    if (in.Failed() || records > in.Left() / BondCellCount)
        return result;
    // Each record gets exactly BondCellCount cells. A payload that ends inside this loop fails
    // here and is caught below.
    for (std::size_t r = 0; r < records; ++r) {
        auto &record = general.circle.emplace_back();
        for (std::size_t cell = 0; cell < BondCellCount; ++cell)
            record.push_back(in.Text());
    }
    // Bytes left after the last record mean this writer did not make the payload, so they are
    // Damaged too.
    if (in.Failed() || in.Left() != 0)
        return result;
    // Restores the fresh bonds SharePayload dropped, so the general read back has at least
    // kInitialBonds records.
    while (general.circle.size() < std::size_t(kInitialBonds))
        general.circle.emplace_back(kFreshBond.begin(), kFreshBond.end());
    // No front end makes a general past the limits.
    if (!WithinLimits(SavedSession{{general}, 0, {}}))
        return result;
    result.status = ShareStatus::Ok;
    return result;
}

// Ok has no refusal and gives an empty text.
std::u16string ShareRefusal(ShareStatus status)
{
    switch (status) {
    case ShareStatus::Newer:
        return u"这个分享链接来自更新版本的战斗力计算器，无法在这个版本中打开。请先更新本程序。";
    case ShareStatus::Damaged:
        return u"这个分享链接已损坏或不完整，无法打开。请让对方重新复制完整的链接。";
    case ShareStatus::Ok:
        break;
    }
    return {};
}

// Splits an optional '-', the whole digits and the fraction at decimalSeparator. A missing whole
// part, or any non-digit in either part, gives none. Ex: ".5", "1e3" and "INF" -> none.
std::optional<std::u16string> RoundedPower(std::u16string_view total, char16_t decimalSeparator)
{
    const bool negative = !total.empty() && total.front() == u'-';
    const std::u16string_view digits = total.substr(negative ? 1 : 0);
    const std::size_t point = digits.find(decimalSeparator);
    const std::u16string_view whole = digits.substr(0, point);
    const std::u16string_view fraction =
        point == std::u16string_view::npos ? std::u16string_view() : digits.substr(point + 1);
    if (whole.empty() || !std::all_of(whole.begin(), whole.end(), IsDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), IsDigit))
        return std::nullopt;

    // Up when the fraction is over one half, or exactly one half on an odd number.
    const bool overHalf = !fraction.empty() && (fraction[0] > u'5' ||
                          (fraction[0] == u'5' && fraction.find_first_not_of(u'0', 1) != std::u16string_view::npos));
    const bool half = !fraction.empty() && fraction[0] == u'5' && !overHalf;
    // Ties go to the even whole number, judged by its last digit. Ex: "168.5" -> half, 8 even ->
    // "168"; "169.5" -> odd -> "170"; "168.50001" -> over half -> "169".
    const bool odd = (whole.back() - u'0') % 2 == 1;
    std::u16string rounded(whole);
    if (overHalf || (half && odd)) {
        // The increment carries through trailing nines and adds a digit when every digit is a
        // nine. Ex: "99.7" -> "00" -> "100".
        std::size_t at = rounded.size();
        while (at > 0 && rounded[at - 1] == u'9')
            rounded[--at] = u'0';
        if (at == 0)
            rounded.insert(rounded.begin(), u'1');
        else
            ++rounded[at - 1];
    }
    // Leading zeros go, but one digit always stays: "007" -> "7", "000" -> "0". The minus is added
    // back only to a nonzero result, so "-0.3" -> "0" and "-2.5" -> "-2".
    rounded.erase(0, std::min(rounded.find_first_not_of(u'0'), rounded.size() - 1));
    if (negative && rounded != u"0")
        rounded.insert(rounded.begin(), u'-');
    // TryStrToInt into a 32-bit int checks the bond power's range. A whole number past it gives
    // none.
    std::int32_t power = 0;
    if (!numtext::TryStrToInt(rounded, power))
        return std::nullopt;
    return rounded;
}

// Gathers the input texts in kInputs order and one friend value per record (empty when a record
// has no value cell), the way RunPersonal takes a form. Too few result texts means the run stopped
// with an error, and that error becomes the refusal. Otherwise the total is rounded, and a total
// that will not round is refused, quoting the text shown.
FriendCard FriendCardOf(const SavedGeneral &general, const numtext::TFormatSettings &settings)
{
    FriendCard card;
    std::vector<std::u16string> inputs;
    for (const Input &input : kInputs) {
        const auto it = general.inputs.find(std::u16string(input.object));
        inputs.push_back(it == general.inputs.end() ? std::u16string() : it->second);
    }
    std::vector<std::u16string> friendValues;
    for (const auto &record : general.circle)
        friendValues.push_back(record.size() > BondValue ? record[BondValue] : std::u16string());
    card.name = inputs[kNaming[0]];
    const PersonalRun run = RunPersonal(inputs, friendValues, settings);
    if (run.texts.size() <= rules::PersonalTotal) {
        card.refusal = u"这个链接里的武将算不出个人战斗力：" + ErrorBoxText(run.error.value_or(u""));
        return card;
    }
    const std::u16string &total = run.texts[rules::PersonalTotal];
    if (std::optional<std::u16string> power = RoundedPower(total, settings.DecimalSeparator))
        card.power = std::move(*power);
    else
        card.refusal = u"这个链接里的武将的个人战斗力“" + total + u"”不是羁绊能填写的整数。";
    return card;
}

// Each byte's bits are queued in `bits` and taken six at a time from the top of the queue; bits
// shifted out of the 32-bit word were already emitted. A tail of 2 or 4 bits is filled with zeros
// on the right into one digit, and no '=' is written. Ex: the byte 0xFF -> "_w" (63, then 0b11 <<
// 4 = 48).
std::u16string Base64Url(std::string_view bytes)
{
    std::u16string out;
    // Reserves the exact digit count, ceil(4n / 3): 1 byte -> 2 digits, 2 -> 3, 3 -> 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char byte : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(byte);
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += char16_t(kBase64UrlDigits[(bits >> count) & 0x3F]);
        }
    }
    if (count > 0)
        out += char16_t(kBase64UrlDigits[(bits << (6 - count)) & 0x3F]);
    return out;
}

// Each digit adds six bits, and a byte is emitted as soon as eight are queued. Up to four bits
// left at the end are ignored. Any character outside the alphabet, '=' padding included, gives
// none. Ex: "_w" -> 12 bits -> the byte 0xFF, with 4 bits ignored.
std::optional<std::string> FromBase64Url(std::u16string_view text)
{
    // A last group of one digit holds no whole byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char16_t c : text) {
        const int digit = Base64UrlDigit(c);
        if (digit < 0)
            return std::nullopt;
        bits = (bits << 6) | std::uint32_t(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

}  // namespace frontcore
