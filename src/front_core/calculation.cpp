/*
 * Runs the personal and friend-circle calculations for a front end and turns their results into
 * what a screen shows: result texts, the message that stopped a run, the input box or circle
 * record to point at, and a tip. The text-list RunPersonal maps each form text onto the rules
 * input its kInputs entry feeds, calls rules::CalculatePersonal, then adds grade notes and, when a
 * number box stopped the run, a mark and NumberTip. The circle overload runs that first with the
 * circle's value cells and, only when it completes, asks CheckCircle whether every value is what
 * the circle calculation would write, cutting results back to before the friend sum when one is
 * not. RunFriendCircle, ValueCurrent and CheckCircle each go through rules::CalculateFriendCircle,
 * and AllResultsText formats results for the clipboard.
 */
#include "front_core/calculation.h"

#include "front_core/form.h"
#include "front_core/messages.h"
#include "rules/personal_power.h"

namespace frontcore {

namespace {

// An empty box counts as a grade, so a blank grade box gets no note; only the upper-case letters
// pass, so "s" or "a" draws kGradeTip.
bool IsGrade(std::u16string_view text)
{
    return text.empty() || text == u"S" || text == u"A" || text == u"B" || text == u"C";
}

// Takes name, power and level from each record and leaves the value cell out, since the value is
// what the calculation produces.
std::vector<rules::BondRecord> BondRecords(const std::vector<CircleRecord> &circle)
{
    std::vector<rules::BondRecord> records;
    records.reserve(circle.size());
    for (const CircleRecord &record : circle)
        records.push_back({record[BondName], record[BondPower], record[BondLevel]});
    return records;
}

// std::to_string gives ASCII digits only, so widening each char to char16_t yields the same digits
// in UTF-16; e.g. 12 -> u"12".
std::u16string Decimal(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// Linear search for the first kInputs entry feeding `which`; nullopt when no box feeds it.
std::optional<std::size_t> InputFeeding(const PersonalInput &which)
{
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (kInputs[n].feeds == which)
            return n;
    return std::nullopt;
}

PersonalRun RunPersonal(const std::vector<std::u16string> &inputs, const std::vector<std::u16string> &friendValues,
                        const numtext::TFormatSettings &settings)
{
    rules::PersonalInputs in;
    // Stops at the shorter of kInputs and `inputs`, so a short vector leaves later rules inputs at
    // their defaults; entries with no `feeds` are skipped.
    for (std::size_t n = 0; n < kInputs.size() && n < inputs.size(); ++n)
        if (kInputs[n].feeds)
            rules::InputText(in, *kInputs[n].feeds) = inputs[n];
    in.friendValues = friendValues;

    rules::PersonalResult result = rules::CalculatePersonal(in, settings);
    PersonalRun run{std::move(result.texts), std::move(result.error), std::nullopt, {}, std::nullopt, {}};
    // Notes are gathered even for a run that completed, since a lower-case grade is taken without
    // an error but counts as none.
    for (std::size_t n = 0; n < kInputs.size() && n < inputs.size(); ++n)
        if (kInputs[n].kind == InputKind::TypedList && !IsGrade(inputs[n]))
            run.notes.emplace_back(n, kGradeTip);
    // Only a stop at an input fed by a Number box gets a mark and tip; a stop with no stoppedAt,
    // or at an input of another kind, leaves both empty.
    if (run.error && result.stoppedAt)
        if (const std::optional<std::size_t> input = InputFeeding(*result.stoppedAt);
            input && kInputs[*input].kind == InputKind::Number) {
            run.markInput = input;
            run.tip = NumberTip(rules::InputText(in, *result.stoppedAt), kInputs[*input].example,
                                settings.DecimalSeparator);
        }
    return run;
}

PersonalRun RunPersonal(const std::vector<std::u16string> &inputs, const std::vector<CircleRecord> &circle,
                        const numtext::TFormatSettings &settings)
{
    std::vector<std::u16string> values;
    values.reserve(circle.size());
    for (const CircleRecord &record : circle)
        values.push_back(record[BondValue]);
    // One value per record, in record order, taken from the value cell only.
    PersonalRun run = RunPersonal(inputs, values, settings);
    // A run stopped earlier, or by a value that is no number, keeps its own
    // error.
    if (run.error)
        return run;
    // Reached only when the run completed, so stale values are looked for only where the friend
    // sum would actually be written.
    CircleCheck check = CheckCircle(circle, settings);
    if (!check.staleRecord)
        return run;
    // Keeps the first rules::FriendSum results, so OutputStale then reports the friend sum and
    // every result after it as stale.
    run.texts.resize(rules::FriendSum);
    run.error = std::move(check.error);
    run.markRecord = check.staleRecord;
    run.tip = std::move(check.tip);
    return run;
}

// Stale only after a stopped run and only from texts.size() on; e.g. four texts and an error:
// output 3 is current, output 4 is stale.
bool OutputStale(const PersonalRun &run, std::size_t output) { return run.error && output >= run.texts.size(); }

CircleRun RunFriendCircle(const std::vector<rules::BondRecord> &records, const numtext::TFormatSettings &settings)
{
    rules::FriendCircleResult result = rules::CalculateFriendCircle(records, settings);
    CircleRun run{std::move(result.values), std::move(result.error), std::nullopt, {}};
    // Only a power that is no integer stops the run, at the record after the
    // last value given back.
    if (run.error && run.values.size() < records.size()) {
        // The stopping record's index equals the count of values given back; e.g. three values for
        // five records marks record 3, the fourth, with a tip from its power.
        run.markRecord = run.values.size();
        run.tip = PowerTip(records[run.values.size()].power);
    }
    return run;
}

// Runs the calculation on this record alone; an error means the power is no integer and no value
// is current. An empty result means the calculation leaves the value as it is, so any cell text
// counts; otherwise the cell must equal the computed text exactly.
bool ValueCurrent(const CircleRecord &record, const numtext::TFormatSettings &settings)
{
    const rules::BondRecord bond{record[BondName], record[BondPower], record[BondLevel]};
    const rules::FriendCircleResult result = rules::CalculateFriendCircle({&bond, 1}, settings);
    if (result.error)
        return false;
    return !result.values.front() || *result.values.front() == record[BondValue];
}

CircleCheck CheckCircle(const std::vector<CircleRecord> &circle, const numtext::TFormatSettings &settings)
{
    // One run of the circle's calculation, as the player's would go: the
    // first value it would change, or else the record it would stop at.
    const rules::FriendCircleResult result = rules::CalculateFriendCircle(BondRecords(circle), settings);
    // A value that would change wins over a later stop; both error and tip are then
    // NotRecalculated(r).
    for (std::size_t r = 0; r < result.values.size(); ++r)
        if (result.values[r] && *result.values[r] != circle[r][BondValue])
            return {r, NotRecalculated(r), NotRecalculated(r)};
    // With no changed value before it, the stop is reported at the record after the last value
    // given back; with neither, the empty CircleCheck means the column is current.
    if (result.error)
        return {result.values.size(), *result.error, PowerTip(circle[result.values.size()][BondPower])};
    return {};
}

std::u16string NotRecalculated(std::size_t record)
{
    // `record` counts from 0 and is shown counting from 1.
    return u"朋友圈第 " + Decimal(record + 1) + u" 条记录改过后还没有重新计算。请先在朋友圈战斗力页计算";
}

std::u16string AllResultsText(std::u16string_view name, const std::vector<std::u16string> &texts,
                              const std::vector<bool> &stale)
{
    // First line: the naming input's caption and the name, tab-separated.
    std::u16string lines = std::u16string(kInputs[kNaming[0]].captionText) + u'\t' + std::u16string(name) + u'\n';
    // Stops at the shorter of kOutputs and `texts`, so results a stopped run did not reach get no
    // line; a `stale` shorter than `texts` marks the rest current.
    for (std::size_t n = kFirstCompared; n < kOutputs.size() && n < texts.size(); ++n) {
        lines += std::u16string(kOutputs[n].captionText) + u'\t' + texts[n];
        if (n < stale.size() && stale[n])
            lines += u'\t' + std::u16string(kStaleDescription);
        lines += u'\n';
    }
    return lines;
}

}  // namespace frontcore
