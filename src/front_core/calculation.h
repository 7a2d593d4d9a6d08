#pragma once
// A calculation as a front end runs it: the texts of the form's inputs go
// in (form.h's order), the texts to show come out, and, when a text stopped
// the run, which one to point at and the tip to show beside it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
};

// `inputs` holds one text per kInputs entry; `friendValues` every value cell
// of the circle, in record order.
PersonalRun RunPersonal(const std::vector<std::u16string> &inputs, const std::vector<std::u16string> &friendValues,
                        const numtext::TFormatSettings &settings);

struct CircleRun {
    // One entry per record visited, none where the record keeps its value.
    std::vector<std::optional<std::u16string>> values;
    std::optional<std::u16string> error;
    // The record whose power stopped the run, and what is wrong with it.
    std::optional<std::size_t> markRecord;
    std::u16string tip;
};

CircleRun RunFriendCircle(const std::vector<rules::BondRecord> &records, const numtext::TFormatSettings &settings);

}  // namespace frontcore
