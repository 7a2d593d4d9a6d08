// Prints scenarios of both calculations as the front ends run them
// (front_core/calculation.h), each with the results, the error, the input or
// record pointed at and its tip that the native build gives, as JSON lines:
// the rules' own tables and a run of generated ones, each with "." and with
// "," as the decimal separator. The web page's check feeds the same inputs to
// the WebAssembly module and compares.
//
// Usage: rules_json_driver [generated count, default 1000] [seed]
//
// Each line is one of
//   {"kind":"personal","separator":".","inputs":[one text per input of the form],
//    "friendValues":[...],"texts":[...],"error":null,"mark":"Edit5"|null,"tip":"..."}
//   {"kind":"circle","separator":",","records":[[name,power,level],...],"values":[text|null,...],
//    "error":"...","mark":2|null,"tip":"..."}
//   {"kind":"advice","separator":".","inputs":[...],"circle":[[name,power,level,value],...],
//    "costs":[six texts],"budget":"30","target":"200","level":"亲密","byCost":true,
//    "steps":[[what,total,gain,per cost],...],"whyEmpty":"...","costNote":"...",
//    "goal":"...","plan":[what,...],"planWords":"..."}
// Texts are written with every code unit outside printable ASCII as a \u
// escape, so lone surrogates cross unchanged.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "friend_cases.h"
#include "personal_cases.h"
#include "front_core/advice.h"
#include "front_core/calculation.h"
#include "front_core/form.h"
#include "rules/friend_circle.h"
#include "rules/personal_power.h"

namespace {

// Writes a UTF-16 text as a JSON string, one code unit at a time, so surrogates are never paired
// or decoded.
std::string Json(const std::u16string &text)
{
    std::string out = "\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            out += char(unit);
        } else {
            char escape[8];
            // A char16_t is at most FFFF, so the escape is always six characters. With the
            // terminator that fits the 8-byte buffer.
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(unit));
            out += escape;
        }
    }
    return out + "\"";
}

// An absent value or error prints as JSON null.
std::string Json(const std::optional<std::u16string> &text) { return text ? Json(*text) : "null"; }

// Works on any range of strings or optional strings, because Json is overloaded for both.
template <class Range>
std::string JsonArray(const Range &texts)
{
    std::string out = "[";
    for (const auto &text : texts)
        out += (out.size() > 1 ? "," : "") + Json(text);
    return out + "]";
}

// The rules' inputs as the form holds them: each input's text, the initial
// text where the input feeds no rule.
std::vector<std::u16string> FormTexts(rules::PersonalInputs in)
{
    // The inputs are taken by value because InputText hands back a writable reference into them.
    // Texts follow frontcore::kInputs order, one per form input.
    std::vector<std::u16string> texts;
    for (const frontcore::Input &input : frontcore::kInputs)
        texts.push_back(input.feeds ? rules::InputText(in, *input.feeds) : std::u16string(input.initial));
    return texts;
}

void PrintPersonal(const rules::PersonalInputs &in, char16_t separator)
{
    const std::vector<std::u16string> texts = FormTexts(in);
    const frontcore::PersonalRun run = frontcore::RunPersonal(texts, in.friendValues, {separator});
    // The marked input is printed as its form object's name, such as "Edit5", not as an index.
    const std::string mark = run.markInput ? Json(std::u16string(frontcore::kInputs[*run.markInput].object)) : "null";
    std::printf("{\"kind\":\"personal\",\"separator\":%s,\"inputs\":%s,\"friendValues\":%s,"
                "\"texts\":%s,\"error\":%s,\"mark\":%s,\"tip\":%s}\n",
                Json(std::u16string(1, separator)).c_str(), JsonArray(texts).c_str(),
                JsonArray(in.friendValues).c_str(), JsonArray(run.texts).c_str(), Json(run.error).c_str(),
                mark.c_str(), Json(run.tip).c_str());
}

void PrintCircle(const std::vector<rules::BondRecord> &records, char16_t separator)
{
    // The front-end run is used rather than the rules directly, so the record to mark and its tip
    // are printed too.
    const frontcore::CircleRun result = frontcore::RunFriendCircle(records, {separator});
    std::string json = "[";
    for (const rules::BondRecord &r : records)
        json += (json.size() > 1 ? ",[" : "[") + Json(r.name) + "," + Json(r.power) + "," + Json(r.level) + "]";
    json += "]";
    // The marked record is printed as its index in the records.
    const std::string mark = result.markRecord ? std::to_string(*result.markRecord) : "null";
    std::printf("{\"kind\":\"circle\",\"separator\":%s,\"records\":%s,\"values\":%s,\"error\":%s,"
                "\"mark\":%s,\"tip\":%s}\n",
                Json(std::u16string(1, separator)).c_str(), json.c_str(), JsonArray(result.values).c_str(),
                Json(result.error).c_str(), mark.c_str(), Json(result.tip).c_str());
}

// How the advice is asked for. byCost picks ordering by gain per cost instead of by gain alone.
struct AdviceAsked {
    frontcore::Costs costs;
    std::u16string budget, target, level;
    bool byCost = false;
};

// The circle's records with the values its calculation gives them (the
// advice reads the values as the form shows them, after that calculation).
std::vector<frontcore::CircleRecord> Valued(const std::vector<rules::BondRecord> &records, char16_t separator)
{
    const frontcore::CircleRun run = frontcore::RunFriendCircle(records, {separator});
    std::vector<frontcore::CircleRecord> circle;
    for (std::size_t i = 0; i < records.size(); ++i)
        circle.push_back({records[i].name, records[i].power, records[i].level,
                          i < run.values.size() && run.values[i] ? *run.values[i] : u"0"});
    return circle;
}

void PrintAdvice(const frontcore::General &general, const AdviceAsked &asked, char16_t separator)
{
    const numtext::TFormatSettings settings{separator};
    // The step list and the budget plan are both worked out from the same general, costs and
    // separator settings.
    const frontcore::StepList list = frontcore::SingleSteps(
        general, asked.costs,
        asked.byCost ? frontcore::StepOrder::ByGainPerCost : frontcore::StepOrder::ByGain, settings);
    std::string steps = "[";
    // Each step prints as [what, total, gain, per cost].
    for (const frontcore::Step &step : list.steps)
        steps += (steps.size() > 1 ? "," : "") +
                 JsonArray(std::vector<std::u16string>{step.what, step.total, step.gain, step.perCost});
    steps += "]";
    std::string circle = "[";
    for (const frontcore::CircleRecord &record : general.circle)
        circle += (circle.size() > 1 ? "," : "") + JsonArray(record);
    circle += "]";
    const frontcore::Plan plan = frontcore::BudgetPlan(general, asked.costs, asked.budget, settings);
    std::vector<std::u16string> parts;
    // Only each plan part's description is printed. plan.words carries the plan as prose.
    for (const frontcore::PlanPart &part : plan.parts)
        parts.push_back(part.what);
    std::printf("{\"kind\":\"advice\",\"separator\":%s,\"inputs\":%s,\"circle\":%s,\"costs\":%s,"
                "\"budget\":%s,\"target\":%s,\"level\":%s,\"byCost\":%s,\"steps\":%s,\"whyEmpty\":%s,"
                "\"costNote\":%s,\"goal\":%s,\"plan\":%s,\"planWords\":%s}\n",
                Json(std::u16string(1, separator)).c_str(), JsonArray(general.inputs).c_str(), circle.c_str(),
                JsonArray(asked.costs).c_str(), Json(asked.budget).c_str(), Json(asked.target).c_str(),
                Json(asked.level).c_str(), asked.byCost ? "true" : "false", steps.c_str(), Json(list.whyEmpty).c_str(),
                Json(list.costNote).c_str(),
                Json(frontcore::GoalWords(general, asked.target, asked.level, settings)).c_str(),
                JsonArray(parts).c_str(), Json(plan.words).c_str());
}

// Texts of the shapes players type, and of the shapes that go wrong.
class TextMaker {
public:
    // The generator is seeded, so the same seed on the same standard library gives the same texts.
    explicit TextMaker(unsigned seed) : rng_(seed) {}

    std::u16string Number(char16_t separator)
    {
        // One draw in 60 takes an odd text, and two in 60 take a bare run of 1 to 25 digits. The
        // rest are built piece by piece below.
        switch (Pick(60)) {
        case 0: return Pick(kOdd);
        case 1: case 2: return Digits(1 + Pick(25));  // past 19 digits the accumulation rounds
        default: break;
        }
        // One in four texts starts with 0 to 2 spaces. The digit runs may be empty, so texts such
        // as "-" or "+.5" come up too.
        std::u16string text(Pick(4) == 0 ? Pick(3) : 0, u' ');
        if (Pick(4) == 0)
            text += Pick(2) ? u'-' : u'+';
        text += Digits(Pick(8));
        if (Pick(2))
            text += (Pick(60) == 0 ? (separator == u'.' ? u',' : u'.') : separator) + Digits(Pick(6));
        if (Pick(8) == 0) {
            text += Pick(2) ? u'E' : u'e';
            if (Pick(2))
                text += Pick(2) ? u'-' : u'+';
            // One exponent in 20 is 4932, near the edge of the extended range. Otherwise the
            // exponent is 0 to 3 digits, possibly none.
            text += Pick(20) == 0 ? std::u16string(u"4932") : Digits(Pick(4));
        }
        if (Pick(6) == 0)
            text += u' ';
        return text;
    }

    // A value cell as the circle's calculation writes it, mostly.
    std::u16string Value(char16_t separator)
    {
        // Two draws in three give "0", the value an empty or zero record would show.
        if (Pick(3))
            return u"0";
        if (Pick(100) == 0)
            return Number(separator);
        std::u16string text = Pick(4) ? u"" : u"-";
        // The leading digit is 1 to 9, so the value has no leading zero, e.g. "-40" or "3,25"
        // under a comma separator.
        text += char16_t(u'1' + Pick(9)) + Digits(Pick(8));
        if (Pick(2))
            text += separator + Digits(1 + Pick(3));
        return text;
    }

    std::u16string Power()
    {
        switch (Pick(600)) {
        case 0: return Pick(kOdd);
        case 1: case 2: case 3: return Pick(kPowers);
        default: break;
        }
        // The range reaches a little past both int limits, so powers just outside 32 bits occur.
        std::uniform_int_distribution<long long> power(-2147483700LL, 2147483700LL);
        // Two draws in three are cut to below 100000 in size. C++ % truncates toward zero, so the
        // sign is kept.
        const long long value = Pick(3) ? power(rng_) % 100000 : power(rng_);
        std::string text = std::to_string(value);
        return std::u16string(text.begin(), text.end());
    }

    std::u16string Level()
    {
        // One draw in eight gives a level that is not one of the six, or one with padding.
        if (Pick(8) == 0)
            return Pick(kOddLevels);
        const auto levels = rules::BondLevelTexts();
        return std::u16string(levels[Pick(unsigned(levels.size()))]);
    }

    std::u16string Name() { return Pick(6) == 0 ? u"" : Pick(kNames); }
    std::u16string Grade() { return Pick(kGrades); }
    // A skill is a single digit, except one draw in 400, which takes an odd text.
    std::u16string Skill() { return Pick(400) == 0 ? Pick(kOdd) : std::u16string(1, char16_t(u'0' + Pick(10))); }
    // Draws uniformly from 0 to n - 1. With n of 0, the unsigned n - 1 wraps and the range becomes
    // 0 to UINT_MAX.
    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }

private:
    // N is deduced from the array, so each table picks evenly among all its entries.
    template <std::size_t N>
    std::u16string Pick(const std::u16string_view (&texts)[N])
    {
        return std::u16string(texts[Pick(unsigned(N))]);
    }

    // count may be 0, which gives an empty string.
    std::u16string Digits(unsigned count)
    {
        std::u16string digits;
        for (unsigned i = 0; i < count; ++i)
            digits += char16_t(u'0' + Pick(10));
        return digits;
    }

    // Texts chosen to fail or to sit at edges: empty, blanks, letters, exponents past double and
    // extended range, hex forms, both separators, grouped digits, tabs and lone surrogates.
    static constexpr std::u16string_view kOdd[] = {
        u"", u" ", u"abc", u"五", u"1E", u"1E309", u"-1E309", u"1E4932", u"1E4933", u"-1E5000", u"1E-4951",
        u"$1F", u"0x10", u"-0", u"-.", u".", u"1.5.5", u"1 000", u"\xD800", u"\xDFFF" u"9", u"9\xD83D\xDE00",
        u"25,000", u"12.5", u"12,5", u"\t1", u"1e1", u"0.1", u"0,1", u"99999999999999999999",
    };
    // Powers at and just past the int limits, hex spellings, padded, signed zero, and decimal or
    // exponent forms.
    static constexpr std::u16string_view kPowers[] = {
        u"2147483647", u"-2147483648", u"2147483648", u"$FFFFFFFF", u"-$80000000", u"0x7FFFFFFF", u"X10",
        u" 100", u"100 ", u"+0", u"-0", u"1e3", u"12.5", u"$", u"0x",
    };
    static constexpr std::u16string_view kOddLevels[] = {u"", u"朋友", u"亲密 ", u" 仇敌", u"夫"};
    static constexpr std::u16string_view kNames[] = {u"甲", u"关羽", u"x", u" ", u"\xD800"};
    static constexpr std::u16string_view kGrades[] = {u"S", u"A", u"B", u"C", u"", u"s", u"S ", u"Ｓ", u"D"};

    std::mt19937 rng_;
};

}  // namespace

int main(int argc, char **argv)
{
    // atoi gives 0 for a text that is not a number, so such a first argument prints only the fixed
    // tables. The seed defaults to 18.
    const int generated = argc > 1 ? std::atoi(argv[1]) : 1000;
    TextMaker make(argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 18u);

    // The fixed tables print once under each separator, with the same input texts both times.
    for (const char16_t separator : {u'.', u','}) {
        for (const rules::cases::Case &c : rules::cases::Cases()) {
            rules::PersonalInputs in = rules::cases::Initial();
            c.change(in);
            PrintPersonal(in, separator);
        }
        std::vector<rules::BondRecord> table;
        for (const rules::cases::ValueCase &c : rules::cases::BondValueCases())
            table.push_back({u"刘备", c.power, c.level});
        PrintCircle(table, separator);

        // The advice on the rules' table, with bonds beside it, and asked
        // in several ways.
        const std::vector<rules::BondRecord> bonds = {
            {u"关羽", u"12000", u"结拜"}, {u"刘备", u"10000", u"仇敌"}, {u"", u"5000", u"亲密"},
            {u"张飞", u"99999", u"认识"}, {u"x", u"12.5", u"信赖"}};
        // The three ways of asking: empty costs with an empty budget, small costs ordered by gain
        // per cost with a huge target, and costs that include empty and non-numeric texts.
        const AdviceAsked asked[] = {
            {{}, u"", u"200", u"亲密", false},
            {{u"3", u"10", u"1", u"2", u"1", u"5"}, u"30", u"1E20", u"夫妻", true},
            {{u"1", u"0", u"", u"x", u"7", u"1"}, u"1000", u"168.7005", u"仇敌", false},
        };
        std::size_t n = 0;
        for (const rules::cases::Case &c : rules::cases::Cases()) {
            rules::PersonalInputs in = rules::cases::Initial();
            c.change(in);
            // n is increased before the parity test, so the first case (n = 1) gets the bonds. The
            // next gets three default records, and so on alternately. The way of asking cycles
            // through the three.
            const AdviceAsked &ask = asked[n++ % std::size(asked)];
            PrintAdvice({FormTexts(in), Valued(n % 2 ? bonds : std::vector<rules::BondRecord>(3), separator)}, ask,
                        separator);
        }
    }

    // Generated scenarios use the given count and the seed.
    for (int n = 0; n < generated; ++n) {
        // One scenario, then the same texts under the other separator.
        const char16_t separator = n % 2 ? u',' : u'.';
        rules::PersonalInputs in;
        in.merit = make.Number(separator);
        for (auto &attribute : in.attributes)
            attribute = make.Number(separator);
        for (auto &level : in.skillLevels)
            level = make.Skill();
        in.commandValue = make.Number(separator);
        for (auto &grade : in.grades)
            grade = make.Grade();
        // Up to 120 friend values and records, so counts past 100 are covered.
        in.friendValues.resize(make.Pick(121));
        for (auto &value : in.friendValues)
            value = make.Value(separator);
        std::vector<rules::BondRecord> records(make.Pick(121));
        for (auto &record : records)
            record = {make.Name(), make.Power(), make.Level()};
        // Each scenario is printed under its own separator first, then under the other one.
        for (const char16_t each : {separator, separator == u'.' ? u',' : u'.'}) {
            PrintPersonal(in, each);
            PrintCircle(records, each);
        }
        // Now and then the advice on it, the goal and budget typed as
        // numbers are.
        if (n % 20 == 0) {
            AdviceAsked ask{{}, std::u16string(1, char16_t(u'0' + make.Pick(10))), make.Number(separator),
                            make.Level(), make.Pick(2) == 0};
            for (auto &cost : ask.costs)
                cost = make.Pick(3) ? std::u16string(1, char16_t(u'1' + make.Pick(9))) : u"";
            PrintAdvice({FormTexts(in), Valued(records, separator)}, ask, separator);
        }
    }
    // The driver only prints. The comparison is made by whatever reads these lines.
    return 0;
}
