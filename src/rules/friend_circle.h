#pragma once
// The friend circle: each bond's value from the other party's power and the
// bond level.
//
// A record with a bond name, a power and a level (none of them the empty
// text) is worth its power, read with StrToInt, times the level's factor,
// written with FloatToStr; a record missing any of the three is worth "0";
// a record whose level is none of the six keeps the value it had. The
// records are visited in order, and the first power that is not an integer
// stops the run there: the records before it keep their new values, it and
// the records after it keep their old ones.
//
// Ex: "刘备", "12345", "仇敌" -> "-61.725"; "刘备", "10000", "亲密" -> "40";
// "", "10000", "亲密" -> "0"; "刘备", "12.5", "认识" stops the run with
// "'12.5' is not a valid integer value".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "number_text/number_text.h"

namespace rules {

// The six bond levels, in the order they are listed and tested.
std::span<const std::u16string_view> BondLevelTexts();

struct BondRecord {
    std::u16string name;
    std::u16string power;
    std::u16string level;
};

struct FriendCircleResult {
    // One entry per record visited, in record order: the value text to
    // store, or nothing where the record keeps the value it has.
    std::vector<std::optional<std::u16string>> values;
    // The message of the error that stopped the run at record values.size().
    std::optional<std::u16string> error;
};

FriendCircleResult CalculateFriendCircle(std::span<const BondRecord> records,
                                         const numtext::TFormatSettings &settings);

}  // namespace rules
