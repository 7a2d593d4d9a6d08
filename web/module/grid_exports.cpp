// The friend grid's entry points, called by the page's script
// (web/src/rules.ts), in the text lists of text_list.h, as exports.cpp's.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <vector>

#include "front_core/delimited.h"
#include "front_core/pasted_block.h"
#include "number_text/errors.h"
#include "text_list.h"

namespace {

std::u16string g_answer;

std::size_t Count(const web::Text &text)
{
    if (!text || text->empty() || text->size() > 9)
        return 0;
    std::size_t n = 0;
    for (const char16_t digit : *text) {
        if (digit < u'0' || digit > u'9')
            return 0;
        n = n * 10 + std::size_t(digit - u'0');
    }
    return n;
}

}  // namespace

extern "C" {

// The length of the last answer here, in code units.
EMSCRIPTEN_KEEPALIVE std::size_t GridAnswerUnits() { return g_answer.size(); }

// A block pasted into the circle (front_core/pasted_block.h).
// In: the clipboard's text, the column pasted at (0 name, 1 power, 2 level,
// 3 value), the selection's records and columns, the record pasted at.
// Out: the refusal (missing when the block may be pasted), the block's
// width, then its cells line by line, missing where the value column is
// passed over.
EMSCRIPTEN_KEEPALIVE const char16_t *PastedBlock(const char16_t *units, std::size_t count)
{
    const std::vector<web::Text> in = web::ReadTexts(std::u16string_view(units, count));
    const auto at = [&in](std::size_t n) { return n < in.size() ? in[n] : web::Text(); };
    const circlecsv::PastedBlock block =
        circlecsv::ReadPastedCircleBlock(at(0).value_or(u""), Count(at(4)), Count(at(1)), Count(at(2)), Count(at(3)));
    web::TextWriter out;
    if (block.refusal.empty())
        out.AddMissing();
    else
        out.Add(block.refusal);
    const std::string width = std::to_string(block.cells.empty() ? 0 : block.cells.front().size());
    out.Add(std::u16string(width.begin(), width.end()));
    for (const auto &cells : block.cells)
        for (const auto &cell : cells)
            out.AddMaybe(cell);
    g_answer = out.Units();
    return g_answer.data();
}

// A block copied from the circle, as spreadsheets take it from the clipboard:
// tab-separated, a line a record ended by LF, a field quoted only when it
// must be.
// In: the block's width, then its cells line by line. Out: the text.
EMSCRIPTEN_KEEPALIVE const char16_t *CopiedBlock(const char16_t *units, std::size_t count)
{
    const std::vector<web::Text> in = web::ReadTexts(std::u16string_view(units, count));
    const std::size_t width = in.empty() ? 0 : Count(in[0]);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t n = 1; width > 0 && n < in.size(); ++n) {
        if ((n - 1) % width == 0)
            rows.emplace_back();
        rows.back().push_back(numtext::ToUtf8(in[n].value_or(u"")));
    }
    web::TextWriter out;
    out.Add(numtext::FromUtf8(circlecsv::WriteDelimited(rows, '\t', "\n")));
    g_answer = out.Units();
    return g_answer.data();
}

}  // extern "C"
