/*
 * Turns each bond record into a value text: its power times the factor of its level. Records are
 * visited in order. A power that is not an integer throws, which stops the loop, so values.size()
 * then gives the index of the record that stopped the run.
 */
#include "rules/friend_circle.h"

#include <array>

namespace rules {

namespace {

using numtext::Extended;

struct BondLevel {
    std::u16string_view text;
    Extended factor;  // the extended value nearest to the decimal
};

using numtext::Decimal;
constexpr std::array<BondLevel, 6> kBondLevels = {{
    {u"仇敌", Decimal(-5, 3)},  // enemy
    {u"认识", Decimal(2, 3)},   // acquaintance
    {u"信赖", Decimal(3, 3)},   // trust
    {u"亲密", Decimal(4, 3)},   // close friendship
    {u"结拜", Decimal(5, 3)},   // sworn brotherhood
    {u"夫妻", Decimal(6, 3)},   // married couple
}};

// Builds, at compile time, the text column of kBondLevels, so BondLevelTexts keeps the table's
// order.
constexpr std::array<std::u16string_view, kBondLevels.size()> kBondLevelTexts = [] {
    std::array<std::u16string_view, kBondLevels.size()> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = kBondLevels[i].text;
    return texts;
}();

std::optional<std::u16string> BondValue(const BondRecord &record, const numtext::TFormatSettings &settings)
{
    // Any empty field gives "0" before the level is looked at, so an unknown level with an empty
    // name still gives "0".
    if (record.name.empty() || record.power.empty() || record.level.empty())
        return u"0";
    for (const BondLevel &level : kBondLevels) {
        if (record.level == level.text) {
            const Extended power(numtext::StrToInt(record.power));
            // For example, power "1000" at level 认识 has factor Decimal(2, 3), 0.002, giving a
            // product of 2.
            return numtext::FloatToStr(numtext::Mul(power, level.factor), settings);
        }
    }
    // No level matched, so the record keeps its old value.
    return std::nullopt;
}

}  // namespace

std::span<const std::u16string_view> BondLevelTexts() { return kBondLevelTexts; }

FriendCircleResult CalculateFriendCircle(std::span<const BondRecord> records,
                                         const numtext::TFormatSettings &settings)
{
    FriendCircleResult result;
    result.values.reserve(records.size());
    try {
        // StrToInt throws before push_back, so the failing record gets no entry.
        for (const BondRecord &record : records)
            result.values.push_back(BondValue(record, settings));
    } catch (const numtext::Exception &e) {
        result.error = e.Message();
    }
    return result;
}

}  // namespace rules
