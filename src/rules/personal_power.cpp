#include "rules/personal_power.h"

#include <string_view>

namespace rules {

namespace {

using numtext::Add;
using numtext::Extended;
using numtext::Mul;
using numtext::Sub;
using numtext::ToDouble;

// Every factor is the extended value nearest to its decimal, not the
// nearest double: Decimal(m, k) is m / 10^k rounded once.
using numtext::Decimal;
constexpr Extended kOtherAttributes = Decimal(1, 1);
constexpr Extended kLargestAttribute = Decimal(7, 1);
constexpr Extended kMerit = Decimal(5, 4);
// The first five skills share one weight, applied once to their sum.
constexpr Extended kFirstFiveSkills = Decimal(2, 1);
// Skills 6 to 20, each added on its own.
constexpr std::array<Extended, 15> kSkillWeights = {
    Decimal(10, 1), Decimal(6, 1), Decimal(9, 1), Decimal(4, 1), Decimal(8, 1),   // 6 - 10
    Decimal(10, 1), Decimal(10, 1), Decimal(10, 1), Decimal(9, 1), Decimal(7, 1),  // 11 - 15
    Decimal(7, 1), Decimal(10, 1), Decimal(10, 1), Decimal(8, 1), Decimal(10, 1),  // 16 - 20
};

struct Grade {
    std::u16string_view text;
    double points;
};
// Tested in this order; the first equal text gives its points.
constexpr std::array<Grade, 4> kGrades = {{{u"S", 10}, {u"A", 8}, {u"B", 5}, {u"C", 2}}};

double GradePoints(std::u16string_view text)
{
    for (const Grade &grade : kGrades)
        if (text == grade.text)
            return grade.points;
    return 0;
}

class Run {
public:
    Run(const numtext::TFormatSettings &settings, std::vector<std::u16string> &texts)
        : settings_(settings), texts_(texts)
    {
    }

    Extended read(std::u16string_view text) const { return numtext::StrToFloat(text, settings_); }
    // An input's text; should it not convert, the run stopped at `input`.
    Extended read(std::u16string_view text, PersonalInput input)
    {
        stoppedAt_ = input;
        const Extended value = read(text);
        stoppedAt_.reset();
        return value;
    }
    // A result written earlier in this run, read back as shown.
    Extended read(PersonalOutput output) const { return read(text(output)); }
    std::optional<PersonalInput> stoppedAt() const { return stoppedAt_; }
    const std::u16string &text(PersonalOutput output) const { return texts_.at(output); }
    // The next result: a value as FloatToStr writes it, or a text as it is.
    void write(Extended value) { texts_.push_back(numtext::FloatToStr(value, settings_)); }
    void copy(std::u16string text) { texts_.push_back(std::move(text)); }

private:
    const numtext::TFormatSettings &settings_;
    std::vector<std::u16string> &texts_;
    std::optional<PersonalInput> stoppedAt_;
};

PersonalInput Attribute(std::size_t n) { return {PersonalInput::Attribute, n}; }

void Calculate(const PersonalInputs &in, Run &run)
{
    const auto &[leadership, force, intelligence, politics] = in.attributes;

    // The largest attribute, in this order of reading; on equality the
    // second operand wins. Only the largest is rounded to double.
    const Extended a7 = run.read(politics, Attribute(3));
    const Extended a6 = run.read(intelligence, Attribute(2));
    const Extended a4 = run.read(leadership, Attribute(0));
    const Extended a5 = run.read(force, Attribute(1));
    const Extended m1 = a4 > a5 ? a4 : a5;
    const Extended m2 = a6 > m1 ? a6 : m1;
    const Extended m3 = a7 > m2 ? a7 : m2;
    const double maxtemp = ToDouble(m3);

    // Attribute score: seven tenths of the largest, one tenth of the rest.
    const Extended s = Add(Add(Add(a4, a5), a6), a7);
    run.write(Add(Mul(Sub(s, Extended(maxtemp)), kOtherAttributes), Mul(kLargestAttribute, Extended(maxtemp))));
    run.copy(run.text(AttributeScore));

    run.write(Mul(run.read(in.merit, {PersonalInput::Merit}), kMerit));

    // Skill score.
    std::array<Extended, 20> k{};
    for (std::size_t n = 0; n < k.size(); ++n)
        k[n] = run.read(in.skillLevels[n], {PersonalInput::SkillLevel, n});
    Extended t = Mul(Add(Add(Add(Add(k[0], k[1]), k[2]), k[3]), k[4]), kFirstFiveSkills);
    for (std::size_t n = 5; n < k.size(); ++n)
        t = Add(t, Mul(k[n], kSkillWeights[n - 5]));
    run.write(t);

    run.copy(in.commandValue);

    // Troop-type aptitude: the points are doubles.
    double bu = 0, qi = 0, gong = 0;
    bu = GradePoints(in.grades[0]);
    qi = GradePoints(in.grades[1]);
    gong = GradePoints(in.grades[2]);
    run.write(Add(Add(Extended(bu), Extended(qi)), Extended(gong)));

    // Personal total of the sub-scores as shown.
    const Extended p1 = run.read(AttributeScoreShown);
    const Extended p2 = run.read(MeritScore);
    const Extended p3 = run.read(SkillScore);
    const Extended p4 = run.read(run.text(TechniqueScore), {PersonalInput::CommandValue});
    const Extended p5 = run.read(AptitudeScore);
    run.write(Add(Add(Add(Add(p1, p2), p3), p4), p5));

    // Friend-circle sum over every record, each partial sum rounded to double.
    double sumtemp = 0;
    for (std::size_t n = 0; n < in.friendValues.size(); ++n)
        sumtemp = ToDouble(Add(run.read(in.friendValues[n], {PersonalInput::FriendValue, n}), Extended(sumtemp)));
    run.write(Extended(sumtemp));

    const Extended q1 = run.read(PersonalTotal);
    const Extended q2 = run.read(FriendSum);
    run.write(Add(q1, q2));
}

}  // namespace

std::u16string &InputText(PersonalInputs &in, PersonalInput which)
{
    switch (which.kind) {
    case PersonalInput::Merit:
        return in.merit;
    case PersonalInput::Attribute:
        return in.attributes.at(which.index);
    case PersonalInput::SkillLevel:
        return in.skillLevels.at(which.index);
    case PersonalInput::CommandValue:
        return in.commandValue;
    case PersonalInput::Grade:
        return in.grades.at(which.index);
    case PersonalInput::FriendValue:
        break;
    }
    return in.friendValues.at(which.index);
}

PersonalResult CalculatePersonal(const PersonalInputs &in, const numtext::TFormatSettings &settings)
{
    PersonalResult result;
    result.texts.reserve(PersonalOutputCount);
    Run run(settings, result.texts);
    try {
        Calculate(in, run);
    } catch (const numtext::Exception &e) {
        result.error = e.Message();
        result.stoppedAt = run.stoppedAt();
    }
    return result;
}

}  // namespace rules
