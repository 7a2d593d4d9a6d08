// The module's entry points, called by the page's script (web/src/rules.ts).
// Each takes a text list (text_list.h) that the script wrote into the
// module's memory and leaves its answer, again a text list, in one buffer the
// module owns until the next call: ResultUnits() tells its length.
//
// The first text of every request is the decimal separator, read from the
// browser's locale by the page as the desktop reads it from the system's.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "front_core/circle_file.h"
#include "front_core/circle_io.h"
#include "front_core/calculation.h"
#include "front_core/form.h"
#include "front_core/messages.h"
#include "front_core/pasted_block.h"
#include "number_text/errors.h"
#include "number_text/number_text.h"
#include "rules/friend_circle.h"
#include "rules/personal_power.h"
#include "text_list.h"

namespace {

std::u16string g_result;

std::vector<web::Text> Request(const char16_t *units, std::size_t count)
{
    return web::ReadTexts(std::u16string_view(units, count));
}

// Takes the texts from `at` on, a missing one as the empty text.
class Reader {
public:
    explicit Reader(std::vector<web::Text> texts) : texts_(std::move(texts)) {}
    std::u16string Next() { return at_ < texts_.size() ? texts_[at_++].value_or(u"") : std::u16string(); }
    bool AtEnd() const { return at_ >= texts_.size(); }

private:
    std::vector<web::Text> texts_;
    std::size_t at_ = 0;
};

numtext::TFormatSettings Settings(Reader &in)
{
    const std::u16string separator = in.Next();
    return {separator.size() == 1 ? separator[0] : u'.'};
}

std::u16string Decimal(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// What a stopped run points at and its tip, both missing when it points at
// nothing.
void AddMark(web::TextWriter &out, const web::Text &where, const std::u16string &tip)
{
    out.AddMaybe(where);
    out.AddMaybe(where ? web::Text(tip) : std::nullopt);
}

// A text, missing when it is empty.
web::Text Said(const std::u16string &text)
{
    return text.empty() ? web::Text() : web::Text(text);
}

const char16_t *Answer(const web::TextWriter &out)
{
    g_result = out.Units();
    return g_result.data();
}

// The records of the circle, four cells each, from the reader's position on.
std::vector<frontcore::CircleRecord> CircleRecords(Reader &in)
{
    std::vector<frontcore::CircleRecord> records;
    while (!in.AtEnd())
        records.push_back({in.Next(), in.Next(), in.Next(), in.Next()});
    return records;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::size_t ResultUnits() { return g_result.size(); }

// The form's description (front_core/form.h), for the page to find its
// elements by, in order.
// Out: per input: object, kind ("text", "number", "list" or "typed"),
// caption object, caption text, initial text, example.
EMSCRIPTEN_KEEPALIVE const char16_t *FormInputs()
{
    static constexpr std::u16string_view kKinds[] = {u"text", u"number", u"list", u"typed"};
    web::TextWriter out;
    for (const frontcore::Input &input : frontcore::kInputs) {
        out.Add(input.object);
        out.Add(kKinds[static_cast<int>(input.kind)]);
        out.Add(input.caption);
        out.Add(input.captionText);
        out.Add(input.initial);
        out.Add(input.example);
    }
    return Answer(out);
}

// Out: per result, in the rules' order: object, caption object, caption
// text, initial text.
EMSCRIPTEN_KEEPALIVE const char16_t *FormOutputs()
{
    web::TextWriter out;
    for (const frontcore::Output &output : frontcore::kOutputs) {
        out.Add(output.object);
        out.Add(output.caption);
        out.Add(output.captionText);
        out.Add(output.initial);
    }
    return Answer(out);
}

// Out: the bond cells' captions, then a fresh record's cells, then the
// number of records the circle starts with.
EMSCRIPTEN_KEEPALIVE const char16_t *BondCells()
{
    web::TextWriter out;
    for (const std::u16string_view caption : frontcore::kBondCaptions)
        out.Add(caption);
    for (const std::u16string_view cell : frontcore::kFreshBond)
        out.Add(cell);
    out.Add(Decimal(std::size_t(frontcore::kInitialBonds)));
    return Answer(out);
}

// In: separator, one text per input of the form (FormInputs' order), then
// every value cell of the circle.
// Out: the error (missing when the run completed), the object of the box to
// point at and its tip (both missing when none), then the texts reached.
EMSCRIPTEN_KEEPALIVE const char16_t *CalculatePersonal(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    const numtext::TFormatSettings settings = Settings(in);
    std::vector<std::u16string> inputs;
    for (std::size_t n = 0; n < frontcore::kInputs.size(); ++n)
        inputs.push_back(in.Next());
    std::vector<std::u16string> friendValues;
    while (!in.AtEnd())
        friendValues.push_back(in.Next());

    const frontcore::PersonalRun run = frontcore::RunPersonal(inputs, friendValues, settings);
    web::TextWriter out;
    out.AddMaybe(run.error);
    AddMark(out, run.markInput ? web::Text(frontcore::kInputs[*run.markInput].object) : std::nullopt, run.tip);
    for (const std::u16string &text : run.texts)
        out.Add(text);
    return Answer(out);
}

// In: separator, then name, power and level of every record.
// Out: the error (missing when the run completed), the index of the record
// to point at and its tip (both missing when none), then one value a record
// visited, missing where the record keeps the value it has.
EMSCRIPTEN_KEEPALIVE const char16_t *CalculateFriendCircle(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    const numtext::TFormatSettings settings = Settings(in);
    std::vector<rules::BondRecord> records;
    while (!in.AtEnd()) {
        rules::BondRecord record;
        record.name = in.Next();
        record.power = in.Next();
        record.level = in.Next();
        records.push_back(std::move(record));
    }

    const frontcore::CircleRun run = frontcore::RunFriendCircle(records, settings);
    web::TextWriter out;
    out.AddMaybe(run.error);
    AddMark(out, run.markRecord ? web::Text(Decimal(*run.markRecord)) : std::nullopt, run.tip);
    for (const auto &value : run.values)
        out.AddMaybe(value);
    return Answer(out);
}

// A personal run over the whole circle, which adds no stale value
// (front_core/calculation.h).
// In: separator, one text per input (FormInputs' order), then the four
// cells of every record.
// Out: the error (missing when the run completed); the object of the box to
// point at (missing when none); the index of the record to point at
// (missing when none); the tip for either (missing when neither); the count
// of notes, then per note the object of its box and its tip; then the texts
// reached. The results past those reached are stale when there is an error.
EMSCRIPTEN_KEEPALIVE const char16_t *CalculatePersonalOverCircle(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    const numtext::TFormatSettings settings = Settings(in);
    std::vector<std::u16string> inputs;
    for (std::size_t n = 0; n < frontcore::kInputs.size(); ++n)
        inputs.push_back(in.Next());
    const frontcore::PersonalRun run = frontcore::RunPersonal(inputs, CircleRecords(in), settings);
    web::TextWriter out;
    out.AddMaybe(run.error);
    out.AddMaybe(run.markInput ? web::Text(frontcore::kInputs[*run.markInput].object) : std::nullopt);
    out.AddMaybe(run.markRecord ? web::Text(Decimal(*run.markRecord)) : std::nullopt);
    out.AddMaybe(run.markInput || run.markRecord ? web::Text(run.tip) : std::nullopt);
    out.Add(Decimal(run.notes.size()));
    for (const auto &[input, tip] : run.notes) {
        out.Add(frontcore::kInputs[input].object);
        out.Add(tip);
    }
    for (const std::u16string &text : run.texts)
        out.Add(text);
    return Answer(out);
}

// Whether the circle's value column is current.
// In: separator, then the four cells of every record.
// Out: the first stale record's index, its error and tip (all three missing
// when every value is current), then per record "1" where its value is
// current and "0" where it is stale.
EMSCRIPTEN_KEEPALIVE const char16_t *CircleValuesCurrent(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    const numtext::TFormatSettings settings = Settings(in);
    const std::vector<frontcore::CircleRecord> records = CircleRecords(in);
    const frontcore::CircleCheck check = frontcore::CheckCircle(records, settings);
    web::TextWriter out;
    out.AddMaybe(check.staleRecord ? web::Text(Decimal(*check.staleRecord)) : std::nullopt);
    out.AddMaybe(check.staleRecord ? web::Text(check.error) : std::nullopt);
    out.AddMaybe(check.staleRecord ? web::Text(check.tip) : std::nullopt);
    for (const frontcore::CircleRecord &record : records)
        out.Add(frontcore::ValueCurrent(record, settings) ? u"1" : u"0");
    return Answer(out);
}

// In: the general's name. Out: the name the circle's file is offered under.
EMSCRIPTEN_KEEPALIVE const char16_t *CircleFileName(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    web::TextWriter out;
    out.Add(frontcore::CircleFileName(in.Next()));
    return Answer(out);
}

// What 复制全部结果 copies. In: the general's name, then per result
// (FormOutputs' order) its text and "1" when it is stale, else "0".
// Out: the text.
EMSCRIPTEN_KEEPALIVE const char16_t *AllResultsText(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    const std::u16string name = in.Next();
    std::vector<std::u16string> texts;
    std::vector<bool> stale;
    while (!in.AtEnd()) {
        texts.push_back(in.Next());
        stale.push_back(in.Next() == u"1");
    }
    web::TextWriter out;
    out.Add(frontcore::AllResultsText(name, texts, stale));
    return Answer(out);
}

// Out: the six bond levels in their list order.
EMSCRIPTEN_KEEPALIVE const char16_t *BondLevelTexts()
{
    web::TextWriter out;
    for (const std::u16string_view level : rules::BondLevelTexts())
        out.Add(level);
    return Answer(out);
}

// In: an error's message. Out: the text the error box shows
// (front_core/messages.h), as the desktop's box does.
EMSCRIPTEN_KEEPALIVE const char16_t *ErrorBoxText(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    web::TextWriter out;
    out.Add(frontcore::ErrorBoxText(in.Next()));
    return Answer(out);
}

// The circle's CSV files (front_core/circle_io.h).

// Out: the circle's limits (front_core/circle_file.h): the bytes of a file
// or a pasted text, the records, the characters of a cell; then why a record
// cannot be added to a full circle; the lines a refused paste and a refused
// import end with; the characters a text box the player types in takes.
EMSCRIPTEN_KEEPALIVE const char16_t *CircleLimits()
{
    web::TextWriter out;
    out.Add(Decimal(circlecsv::kMaxFileBytes));
    out.Add(Decimal(circlecsv::kMaxRecords));
    out.Add(Decimal(circlecsv::kMaxCellChars));
    out.Add(numtext::FromUtf8(circlecsv::TooManyRecords(circlecsv::kMaxRecords + 1) + "。"));
    out.Add(std::u16string(circlecsv::kNothingPasted));
    out.Add(std::u16string(frontcore::kNothingImported));
    out.Add(Decimal(frontcore::kMaxInputChars));
    return Answer(out);
}

// In: a file's size in bytes. Out: the refusal for a file that large,
// missing when it may be read.
EMSCRIPTEN_KEEPALIVE const char16_t *FileTooLarge(double bytes)
{
    web::TextWriter out;
    out.AddMaybe(Said(frontcore::FileTooLargeRefusal(bytes > double(circlecsv::kMaxFileBytes) ? circlecsv::kMaxFileBytes + 1
                                                                                         : std::size_t(bytes))));
    return Answer(out);
}

// In: the file's bytes (at most one over the limit). Out: the refusal
// (missing when they decode), "gb18030" when the page is to decode them
// (missing otherwise), then the text (missing when the page decodes).
EMSCRIPTEN_KEEPALIVE const char16_t *DecodeCircleFile(const char *bytes, std::size_t count)
{
    const frontcore::DecodedFile file = frontcore::DecodeCircleFile(std::string_view(bytes, count));
    web::TextWriter out;
    out.AddMaybe(Said(file.refusal));
    out.AddMaybe(file.gb18030 ? web::Text(u"gb18030") : std::nullopt);
    out.AddMaybe(file.refusal.empty() && !file.gb18030 ? web::Text(file.text) : std::nullopt);
    return Answer(out);
}

// In: the cell (0 name, 1 power), its text. Out: why the text is too long,
// missing when it may stay.
EMSCRIPTEN_KEEPALIVE const char16_t *CellTooLong(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    const std::u16string cell = in.Next();
    web::TextWriter out;
    out.AddMaybe(Said(frontcore::CellTooLongTip(cell == u"1" ? frontcore::BondPower : frontcore::BondName, in.Next())));
    return Answer(out);
}

// In: the file's text (missing when its bytes would not decode), then the
// circle's record count. Out: the refusal (missing when the file was taken),
// then the four cells of every record of the circle after the import.
EMSCRIPTEN_KEEPALIVE const char16_t *ImportCircle(const char16_t *units, std::size_t count)
{
    const std::vector<web::Text> in = Request(units, count);
    const std::size_t recordCount = in.size() > 1 && in[1] ? std::size_t(std::stoul(std::string(in[1]->begin(), in[1]->end()))) : 0;
    const frontcore::CircleImport taken = frontcore::ImportCircle(in.empty() ? std::nullopt : in[0], recordCount);
    web::TextWriter out;
    if (taken.refusal.empty())
        out.AddMissing();
    else
        out.Add(taken.refusal);
    for (const frontcore::CircleRecord &record : taken.records)
        for (const std::u16string &cell : record)
            out.Add(cell);
    return Answer(out);
}

// In: the four cells of every record. Out: the file's text, without the
// records that hold nothing.
EMSCRIPTEN_KEEPALIVE const char16_t *ExportCircle(const char16_t *units, std::size_t count)
{
    Reader in(Request(units, count));
    web::TextWriter out;
    out.Add(frontcore::CircleFileText(CircleRecords(in)));
    return Answer(out);
}

}  // extern "C"
