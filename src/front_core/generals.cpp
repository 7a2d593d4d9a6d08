/*
 * Keeps the session's generals, each a saved set of input texts, results and circle, with one
 * index current. It also checks the limits on generals and on circle records summed over all
 * generals before a change grows them. Keep writes the shown form into the current slot, so it has
 * to come before Add, SwitchTo or Remove changes which slot is current. ComparedRows names the
 * rows of the generals' table, and CompareGenerals fills them from each general's saved texts.
 */
#include "front_core/generals.h"

#include <string>
#include <utility>

#include "front_core/form.h"
#include "number_text/errors.h"

namespace frontcore {

std::u16string SessionLimitRefusal(std::size_t generals, std::size_t records)
{
    // The general count is checked first, so when both limits are passed only its refusal is
    // given; empty means both are within limits.
    if (generals > kMaxGenerals) {
        const std::u16string limit = numtext::FromUtf8(std::to_string(kMaxGenerals));
        return u"武将超过 " + limit + u" 个：最多 " + limit + u" 个武将。";
    }
    if (records > kMaxSessionRecords) {
        const std::u16string limit = numtext::FromUtf8(std::to_string(kMaxSessionRecords));
        return u"记录超过 " + limit + u" 条：所有武将的朋友圈合计最多 " + limit + u" 条记录。";
    }
    return {};
}

GeneralList::GeneralList(SavedGeneral first, std::u16string nameInput)
    : generals_{std::move(first)}, nameInput_(std::move(nameInput))
{
}

std::u16string GeneralList::DefaultNameInput() { return std::u16string(kInputs[kNaming[0]].object); }

void GeneralList::Keep(SavedGeneral shown) { generals_[current_] = std::move(shown); }

std::size_t GeneralList::Records() const
{
    std::size_t records = 0;
    for (const SavedGeneral &general : generals_)
        records += general.circle.size();
    return records;
}

// The refusal that adding `generals` generals and `records` records would bring, counted on top of
// the session's present totals.
std::u16string GeneralList::GrowthRefusal(std::size_t generals, std::size_t records) const
{
    return SessionLimitRefusal(Count() + generals, Records() + records);
}

std::u16string GeneralList::CircleRefusal(std::size_t records) const
{
    // Counts as if the current circle were replaced by one of `records` records: with 500 in all,
    // 100 of them current, an import of 300 counts 700.
    return SessionLimitRefusal(Count(), Records() - generals_[current_].circle.size() + records);
}

bool GeneralList::Add(SavedGeneral general)
{
    // Appends without checking limits (GrowthRefusal is for that) and makes the new general
    // current; always true.
    generals_.push_back(std::move(general));
    current_ = generals_.size() - 1;
    return true;
}

bool GeneralList::SwitchTo(std::size_t index)
{
    // False, with nothing changed, for the current index or one past the end.
    if (index == current_ || index >= generals_.size())
        return false;
    current_ = index;
    return true;
}

bool GeneralList::Remove(std::size_t index)
{
    // The last general is never removed. With three generals and current 2, removing 2 leaves
    // current 1 and returns true; removing 0 moves current from 2 to 1 and returns false.
    if (generals_.size() < 2 || index >= generals_.size())
        return false;
    const bool wasCurrent = index == current_;
    generals_.erase(generals_.begin() + std::ptrdiff_t(index));
    if (current_ > index || current_ == generals_.size())
        --current_;
    return wasCurrent;
}

bool GeneralList::ReplaceAll(std::vector<SavedGeneral> generals, std::size_t current)
{
    // False, leaving the list as it was, when `current` is past the end, which it always is for an
    // empty vector.
    if (current >= generals.size())
        return false;
    generals_ = std::move(generals);
    current_ = current;
    return true;
}

void GeneralList::Append(std::vector<SavedGeneral> generals)
{
    // Leaves the current index as it is.
    for (SavedGeneral &general : generals)
        generals_.push_back(std::move(general));
}

void GeneralList::Rename(std::size_t index, std::u16string name)
{
    // at throws std::out_of_range for an index past the end.
    generals_.at(index).inputs.insert_or_assign(nameInput_, std::move(name));
}

std::u16string GeneralList::Name(std::size_t index) const
{
    const Texts &inputs = generals_.at(index).inputs;
    const auto it = inputs.find(nameInput_);
    // A general whose inputs lack the name input has an empty name.
    return it == inputs.end() ? std::u16string() : it->second;
}

std::vector<ComparedText> ComparedRows()
{
    std::vector<ComparedText> rows;
    for (const std::size_t input : kNaming)
        rows.push_back({ComparedText::Input, std::u16string(kInputs[input].object),
                        std::u16string(kInputs[input].captionText)});
    for (std::size_t n = kFirstCompared; n < kOutputs.size(); ++n)
        rows.push_back({ComparedText::Result, std::u16string(kOutputs[n].object),
                        std::u16string(kOutputs[n].captionText)});
    return rows;
}

std::vector<std::vector<std::u16string>> CompareGenerals(const std::vector<SavedGeneral> &generals,
                                                         const std::vector<ComparedText> &rows)
{
    std::vector<std::vector<std::u16string>> out;
    out.reserve(rows.size());
    for (const ComparedText &row : rows) {
        // Each row holds its caption, then one text per general in list order, empty where that
        // general lacks the key.
        std::vector<std::u16string> &texts = out.emplace_back();
        texts.reserve(generals.size() + 1);
        texts.push_back(row.caption);
        for (const SavedGeneral &general : generals) {
            const Texts &from = row.kind == ComparedText::Input ? general.inputs : general.results;
            const auto it = from.find(row.key);
            texts.push_back(it == from.end() ? std::u16string() : it->second);
        }
    }
    return out;
}

}  // namespace frontcore
