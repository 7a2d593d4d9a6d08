#include "front_core/calculation.h"

#include "front_core/form.h"
#include "front_core/messages.h"
#include "rules/personal_power.h"

namespace frontcore {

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
    for (std::size_t n = 0; n < kInputs.size() && n < inputs.size(); ++n)
        if (kInputs[n].feeds)
            rules::InputText(in, *kInputs[n].feeds) = inputs[n];
    in.friendValues = friendValues;

    rules::PersonalResult result = rules::CalculatePersonal(in, settings);
    PersonalRun run{std::move(result.texts), std::move(result.error), std::nullopt, {}};
    if (run.error && result.stoppedAt)
        if (const std::optional<std::size_t> input = InputFeeding(*result.stoppedAt);
            input && kInputs[*input].kind == InputKind::Number) {
            run.markInput = input;
            run.tip = NumberTip(rules::InputText(in, *result.stoppedAt), kInputs[*input].example,
                                settings.DecimalSeparator);
        }
    return run;
}

CircleRun RunFriendCircle(const std::vector<rules::BondRecord> &records, const numtext::TFormatSettings &settings)
{
    rules::FriendCircleResult result = rules::CalculateFriendCircle(records, settings);
    CircleRun run{std::move(result.values), std::move(result.error), std::nullopt, {}};
    // Only a power that is no integer stops the run, at the record after the
    // last value given back.
    if (run.error && run.values.size() < records.size()) {
        run.markRecord = run.values.size();
        run.tip = PowerTip(records[run.values.size()].power);
    }
    return run;
}

}  // namespace frontcore
