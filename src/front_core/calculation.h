#pragma once
// A calculation as a front end runs it: the texts of the form's inputs go
// in (form.h's order), the texts to show come out, and, when a text stopped
// the run, which one to point at and the tip to show beside it.
//
// A figure on screen is current or stale. A stopped run leaves the results
// it did not reach as they were: they are stale (OutputStale) until a run
// writes them again. A friend value is current while it is what the circle's
// calculation gives for its record as the record stands (ValueCurrent); the
// personal run adds no value that is not, and stops at the first one with
// the circle's own error, as the circle's calculation would.
//
// Ex: 刘备 at 150 (结拜) is worth 0.9; after his power becomes "1,200" the
//     0.9 is stale, and the personal run stops at the friend sum with
//     "'1,200' is not a valid integer value", pointing at 刘备's record.

#include <cstddef>
#include <optional>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "front_core/form.h"
#include "number_text/number_text.h"
#include "rules/friend_circle.h"

namespace frontcore {

struct PersonalRun {
    // The results reached, in kOutputs' order.
    std::vector<std::u16string> texts;
    // The message that stopped the run, for the error box (ErrorBoxText).
    std::optional<std::u16string> error;
    // The number box (an index of kInputs) whose text stopped the run, and
    // what is wrong with it; none for an arithmetic error.
    std::optional<std::size_t> markInput;
    std::u16string tip;
    // The circle's record whose value is stale, when that stopped the run
    // (the tip then is about that record's power).
    std::optional<std::size_t> markRecord;
    // Boxes whose texts the run took but that may not say what the player
    // meant (a grade in lower case counts as none): input index and tip.
    std::vector<std::pair<std::size_t, std::u16string>> notes;
};

// `inputs` holds one text per kInputs entry; `friendValues` every value cell
// of the circle, in record order.
PersonalRun RunPersonal(const std::vector<std::u16string> &inputs, const std::vector<std::u16string> &friendValues,
                        const numtext::TFormatSettings &settings);

// The same over the whole circle: a run that would complete adds the values
// only when each is current (CheckCircle); otherwise it stops where the
// friend sum would be written, with the circle's error and its record. A run
// that stops before, or at a value that is no number, stops as it would.
PersonalRun RunPersonal(const std::vector<std::u16string> &inputs, const std::vector<CircleRecord> &circle,
                        const numtext::TFormatSettings &settings);

// True when result `output` (kOutputs' order) is out of date after `run`:
// a result that a stopped run did not reach.
bool OutputStale(const PersonalRun &run, std::size_t output);

// The tip beside a grade box whose text counts as no grade.
inline constexpr std::u16string_view kGradeTip = u"兵种适应只认大写的 S、A、B、C";

struct CircleRun {
    // One entry per record visited, none where the record keeps its value.
    std::vector<std::optional<std::u16string>> values;
    std::optional<std::u16string> error;
    // The record whose power stopped the run, and what is wrong with it.
    std::optional<std::size_t> markRecord;
    std::u16string tip;
};

CircleRun RunFriendCircle(const std::vector<rules::BondRecord> &records, const numtext::TFormatSettings &settings);

// True when `record`'s value is what the circle's calculation writes for it
// as it stands: "0" for a record missing a cell, the product for a complete
// one; a level none of the six keeps any value. A complete record whose
// power is no integer has no current value.
bool ValueCurrent(const CircleRecord &record, const numtext::TFormatSettings &settings);

// Whether the circle's value column is current, and if not, the first
// record whose value is stale, with the error and tip to show for it: the
// circle's own when its power stops the circle's calculation, else
// kNotRecalculated.
struct CircleCheck {
    std::optional<std::size_t> staleRecord;
    std::u16string error;
    std::u16string tip;
};
CircleCheck CheckCircle(const std::vector<CircleRecord> &circle, const numtext::TFormatSettings &settings);

// The error for a stale value whose record the circle's calculation would
// take: it has not run since the record changed. Ex: record 2 -> "朋友圈第 3
// 条记录改过后还没有重新计算。请先在朋友圈战斗力页计算".
std::u16string NotRecalculated(std::size_t record);

// The text "复制全部结果" puts on the clipboard: the general's name, then
// each result once (from kFirstCompared on), a line each, caption and text
// separated by a tab; a stale result followed by a tab and "未更新".
// Ex: u"关羽", {...168.7} -> u"武将名称\t关羽\n属性\t93.1\n...总战斗力\t168.7\n"
std::u16string AllResultsText(std::u16string_view name, const std::vector<std::u16string> &texts,
                              const std::vector<bool> &stale);

}  // namespace frontcore
