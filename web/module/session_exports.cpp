// The saved session and the generals on the page: entry points over the
// core's format (front_core/session_format.h) and list of generals
// (front_core/generals.h), called by web/src/session.ts. Requests and
// answers are text lists (text_list.h); an answer stays in a buffer of this
// file's until its next call, SessionResultUnits() long.
//
// Numbers cross as decimal texts. A general crosses as: the count of its
// inputs, then each input's name and text; the count of its records, then
// each record as the count of its cells and the cells; the count of its
// results, then each result's name and text. A session crosses as: current,
// folder, the count of generals, then each general, then the advice's costs
// (as a general's results; optional in a request).

#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "front_core/delimited.h"
#include "front_core/generals.h"
#include "front_core/session_format.h"
#include "front_core/share_link.h"
#include "front_core/share_qr.h"
#include "number_text/errors.h"
#include "text_list.h"

namespace {

using frontcore::SavedGeneral;
using frontcore::SavedSession;

std::u16string g_result;
// The page's generals, from GeneralsCommand's "start" on.
std::optional<frontcore::GeneralList> g_generals;

class Reader {
public:
    Reader(const char16_t *units, std::size_t count) : texts_(web::ReadTexts(std::u16string_view(units, count))) {}
    std::u16string Next() { return at_ < texts_.size() ? texts_[at_++].value_or(u"") : std::u16string(); }
    std::size_t Number()
    {
        std::size_t number = 0;
        for (const char16_t digit : Next())
            number = number * 10 + std::size_t(digit - u'0');
        return number;
    }
    frontcore::Texts Texts()
    {
        frontcore::Texts texts;
        for (std::size_t n = Number(); n > 0 && !AtEnd(); --n) {
            std::u16string key = Next();
            texts.insert_or_assign(std::move(key), Next());
        }
        return texts;
    }
    SavedGeneral General()
    {
        SavedGeneral general;
        general.inputs = Texts();
        for (std::size_t records = Number(); records > 0 && !AtEnd(); --records) {
            auto &record = general.circle.emplace_back();
            for (std::size_t cells = Number(); cells > 0 && !AtEnd(); --cells)
                record.push_back(Next());
        }
        general.results = Texts();
        return general;
    }
    SavedSession Session()
    {
        SavedSession session;
        session.current = Number();
        session.folder = Next();
        for (std::size_t n = Number(); n > 0 && !AtEnd(); --n)
            session.generals.push_back(General());
        if (!AtEnd())
            session.costs = Texts();
        return session;
    }
    bool AtEnd() const { return at_ >= texts_.size(); }

private:
    std::vector<web::Text> texts_;
    std::size_t at_ = 0;
};

class Writer : public web::TextWriter {
public:
    void Number(std::size_t number)
    {
        const std::string digits = std::to_string(number);
        Add(std::u16string(digits.begin(), digits.end()));
    }
    void Texts(const frontcore::Texts &texts)
    {
        Number(texts.size());
        for (const auto &[key, text] : texts) {
            Add(key);
            Add(text);
        }
    }
    void General(const SavedGeneral &general)
    {
        Texts(general.inputs);
        Number(general.circle.size());
        for (const auto &record : general.circle) {
            Number(record.size());
            for (const std::u16string &cell : record)
                Add(cell);
        }
        Texts(general.results);
    }
    void Session(const SavedSession &session)
    {
        Number(session.current);
        Add(session.folder);
        Number(session.generals.size());
        for (const SavedGeneral &general : session.generals)
            General(general);
        Texts(session.costs);
    }
};

const char16_t *Answer(const web::TextWriter &out, const web::TextWriter &more = {})
{
    g_result = out.Units() + more.Units();
    return g_result.data();
}

std::u16string StatusText(frontcore::ReadStatus status)
{
    switch (status) {
    case frontcore::ReadStatus::Ok: return u"ok";
    case frontcore::ReadStatus::Damaged: return u"damaged";
    case frontcore::ReadStatus::Newer: return u"newer";
    case frontcore::ReadStatus::TooLarge: return u"too-large";
    }
    return u"damaged";
}

// The JSON text as the page keeps it: UTF-16, every code unit of its texts
// kept (the document escapes what UTF-8 cannot hold).
std::u16string JsonText(const SavedSession &session)
{
    return numtext::FromUtf8(frontcore::SessionToJson(session));
}

// Bytes as a text of one unit a byte, as the page hands them to and takes
// them from its CompressionStream.
std::u16string ByteUnits(std::string_view bytes)
{
    std::u16string units;
    for (const char byte : bytes)
        units += char16_t(static_cast<unsigned char>(byte));
    return units;
}

std::string Bytes(std::u16string_view units) { return std::string(units.begin(), units.end()); }

std::u16string ShareStatusText(frontcore::ShareStatus status)
{
    return status == frontcore::ShareStatus::Ok ? u"ok" : status == frontcore::ShareStatus::Newer ? u"newer" : u"damaged";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::size_t SessionResultUnits() { return g_result.size(); }

// The largest document ReadSession reads; a file may be cut just past it.
EMSCRIPTEN_KEEPALIVE std::size_t SessionMaxBytes() { return frontcore::kMaxSessionBytes; }

// In: a document's bytes (a file, or the stored text as UTF-8). Out: "ok",
// "damaged", "newer" or "too-large", then, when ok, the session.
EMSCRIPTEN_KEEPALIVE const char16_t *ReadSession(const char *bytes, std::size_t count)
{
    const frontcore::ReadResult read = frontcore::SessionFromJson(std::string_view(bytes, count));
    Writer out;
    out.Add(StatusText(read.status));
    if (read.status == frontcore::ReadStatus::Ok)
        out.Session(read.session);
    return Answer(out);
}

// In: a session. Out: what NormaliseSession changed (for the player; empty
// when nothing), then the session as the form takes it.
EMSCRIPTEN_KEEPALIVE const char16_t *FormSession(const char16_t *units, std::size_t count)
{
    Reader in(units, count);
    SavedSession session = in.Session();
    Writer out;
    out.Add(frontcore::NormaliseSession(session));
    out.Session(session);
    return Answer(out);
}

// In: a session. Out: its document.
EMSCRIPTEN_KEEPALIVE const char16_t *WriteSession(const char16_t *units, std::size_t count)
{
    Reader in(units, count);
    Writer out;
    out.Add(JsonText(in.Session()));
    return Answer(out);
}

// In: the separator ("\t" or ","), the line end, "1" to lead with a
// byte-order mark, the count of columns, then the table's cells row by row.
// Out: the table as delimited text, quoted where a cell needs it.
EMSCRIPTEN_KEEPALIVE const char16_t *DelimitedText(const char16_t *units, std::size_t count)
{
    Reader in(units, count);
    const std::u16string separator = in.Next();
    const std::string lineEnd = numtext::ToUtf8(in.Next());
    const bool byteOrderMark = in.Next() == u"1";
    const std::size_t columns = in.Number();
    std::vector<std::vector<std::string>> rows;
    while (!in.AtEnd() && columns > 0) {
        auto &row = rows.emplace_back();
        for (std::size_t n = 0; n < columns; ++n)
            row.push_back(numtext::ToUtf8(in.Next()));
    }
    Writer out;
    out.Add((byteOrderMark ? u"\uFEFF" : u"") +
            numtext::FromUtf8(circlecsv::WriteDelimited(rows, separator == u"\t" ? '\t' : ',', lineEnd)));
    return Answer(out);
}

// The page's generals. In: the command, then its arguments; "shown" is the
// current general as the form shows it.
//   start GENERAL             one general, the form's; adds the object name
//                             of the input that holds a general's name
//   add SHOWN GENERAL         appended, current; adds why not (empty when
//                             added: front_core/generals.h's limits)
//   switch SHOWN INDEX
//   remove SHOWN INDEX
//   rename INDEX NAME
//   replace SESSION           every general, e.g. the stored ones
//   append SHOWN SESSION      after the ones there, the current one
//                             staying; adds why not, as add does
//   limit SHOWN GENERALS RECORDS  adds why that many more generals holding
//                             that many records cannot be added, or ""
//   circle RECORDS            adds why the current general's circle cannot
//                             hold that many records, or ""
//   general INDEX             adds the general at INDEX to the answer
//   table SHOWN               adds the comparison table (the form's rows,
//                             front_core/generals.h), row by row
//   json SHOWN FOLDER COSTS   adds the whole session's document
// Out: the count of generals, the current one's index, "1" when the form is
// to show another general (then that general), else "", then what the
// command adds.
EMSCRIPTEN_KEEPALIVE const char16_t *GeneralsCommand(const char16_t *units, std::size_t count)
{
    Reader in(units, count);
    const std::u16string command = in.Next();
    if (command == u"start" || !g_generals)
        g_generals.emplace(command == u"start" ? in.General() : SavedGeneral{});
    frontcore::GeneralList &generals = *g_generals;
    const auto keepShown = [&] { generals.Keep(in.General()); };

    bool shows = false;
    Writer extra;
    if (command == u"start") {
        extra.Add(frontcore::GeneralList::DefaultNameInput());
    } else if (command == u"add") {
        keepShown();
        SavedGeneral general = in.General();
        const std::u16string refusal = generals.GrowthRefusal(1, general.circle.size());
        if (refusal.empty())
            shows = generals.Add(std::move(general));
        extra.Add(refusal);
    } else if (command == u"switch") {
        keepShown();
        shows = generals.SwitchTo(in.Number());
    } else if (command == u"remove") {
        keepShown();
        shows = generals.Remove(in.Number());
    } else if (command == u"rename") {
        const std::size_t index = in.Number();
        if (index < generals.Count())
            generals.Rename(index, in.Next());
    } else if (command == u"replace") {
        SavedSession session = in.Session();
        shows = generals.ReplaceAll(std::move(session.generals), session.current);
    } else if (command == u"append") {
        keepShown();
        std::vector<SavedGeneral> added = in.Session().generals;
        std::size_t records = 0;
        for (const SavedGeneral &general : added)
            records += general.circle.size();
        const std::u16string refusal = generals.GrowthRefusal(added.size(), records);
        if (refusal.empty())
            generals.Append(std::move(added));
        extra.Add(refusal);
    } else if (command == u"limit") {
        keepShown();
        const std::size_t more = in.Number();
        extra.Add(generals.GrowthRefusal(more, in.Number()));
    } else if (command == u"circle") {
        extra.Add(generals.CircleRefusal(in.Number()));
    } else if (command == u"general") {
        const std::size_t index = in.Number();
        extra.General(index < generals.Count() ? generals.At(index) : SavedGeneral{});
    } else if (command == u"table") {
        keepShown();
        const std::vector<frontcore::ComparedText> rows = frontcore::ComparedRows();
        extra.Number(rows.size());
        for (const auto &row : frontcore::CompareGenerals(generals.All(), rows))
            for (const std::u16string &text : row)
                extra.Add(text);
    } else if (command == u"json") {
        keepShown();
        SavedSession session{generals.All(), generals.Current(), in.Next(), {}};
        session.costs = in.Texts();
        extra.Add(JsonText(session));
    }

    Writer out;
    out.Number(generals.Count());
    out.Number(generals.Current());
    out.Add(shows ? u"1" : u"");
    if (shows)
        out.General(generals.At(generals.Current()));
    return Answer(out, extra);
}

// A general as a share link (front_core/share_link.h); bytes cross as texts
// of one unit a byte. In: the command, then its arguments.
//   payload GENERAL       out: the payload to deflate
//   link ADDRESS DEFLATED out: the link
//   fragment LINK         out: status ("ok", "damaged", "newer"), the
//                         refusal (empty when ok), the payload to inflate
//   general PAYLOAD       out: status, refusal, then, when ok, the general
//   qr LINK               out: version (0: none), modules a side, then the
//                         modules row by row as "1" dark and "0" light
//   card SEPARATOR GENERAL out: name, power, refusal (empty when a bond)
//   holds TEXT            out: "1" when the text holds a link, else ""
//   limits                out: the largest payload to inflate, the quiet
//                         zone's modules
EMSCRIPTEN_KEEPALIVE const char16_t *ShareCommand(const char16_t *units, std::size_t count)
{
    Reader in(units, count);
    const std::u16string command = in.Next();
    Writer out;
    if (command == u"payload") {
        out.Add(ByteUnits(frontcore::SharePayload(in.General())));
    } else if (command == u"link") {
        const std::u16string address = in.Next();
        out.Add(frontcore::ShareLink(address, Bytes(in.Next())));
    } else if (command == u"fragment") {
        const frontcore::ShareData data = frontcore::ShareFragmentData(in.Next());
        out.Add(ShareStatusText(data.status));
        out.Add(frontcore::ShareRefusal(data.status));
        out.Add(ByteUnits(data.deflated));
    } else if (command == u"general") {
        const frontcore::SharedGeneralResult read = frontcore::SharedGeneral(Bytes(in.Next()));
        out.Add(ShareStatusText(read.status));
        out.Add(frontcore::ShareRefusal(read.status));
        if (read.status == frontcore::ShareStatus::Ok)
            out.General(read.general);
    } else if (command == u"qr") {
        const frontcore::QrCode code = frontcore::ShareQrCode(in.Next());
        out.Number(std::size_t(code.version));
        out.Number(std::size_t(code.size));
        std::u16string modules;
        for (const bool dark : code.dark)
            modules += dark ? u'1' : u'0';
        out.Add(modules);
    } else if (command == u"card") {
        const std::u16string separator = in.Next();
        const frontcore::FriendCard card =
            frontcore::FriendCardOf(in.General(), {separator.size() == 1 ? separator[0] : u'.'});
        out.Add(card.name);
        out.Add(card.power);
        out.Add(card.refusal);
    } else if (command == u"holds") {
        out.Add(frontcore::HoldsShareLink(in.Next()) ? u"1" : u"");
    } else if (command == u"limits") {
        out.Number(frontcore::kMaxSharePayloadBytes);
        out.Number(std::size_t(frontcore::kQrQuietModules));
    }
    return Answer(out);
}

}  // extern "C"
