#pragma once
// The player's generals, each with its own inputs, friend circle and
// results (SavedGeneral), and the table that compares them. Both front ends
// keep their generals here; the form shows one, the current one, and the
// front end puts a general into its form when an operation says so.
//
// There is always at least one general, and at most kMaxGenerals; their
// circles hold at most kMaxSessionRecords records together. With the limits
// of circle_file.h on every text, these keep a session far below
// kMaxSessionBytes (the largest one is measured in generals_test.cpp).
// Whatever would add a general or grow a circle past them asks first
// (GrowthRefusal, CircleRefusal) and changes nothing when refused.
//
// The current general's entry is as
// the front end last handed it over (Keep): before an operation that reads
// or replaces it, the front end keeps what its form shows.

#include <cstddef>
#include <string>
#include <vector>

#include "front_core/session_format.h"

namespace frontcore {

inline constexpr std::size_t kMaxGenerals = 100;
// A full circle of circlecsv::kMaxRecords fits beside 20 generals of the 100
// records a new general starts with.
inline constexpr std::size_t kMaxSessionRecords = 12000;

// Why a session of `generals` generals whose circles hold `records` records
// in all cannot be, for the player; empty when it can.
// Ex: 101, 0 -> "武将超过 100 个：最多 100 个武将。"
// Ex: 2, 12001 -> "记录超过 12000 条：所有武将的朋友圈合计最多 12000 条记录。"
std::u16string SessionLimitRefusal(std::size_t generals, std::size_t records);

class GeneralList {
public:
    // One general, current. `nameInput` is the input that holds a general's
    // name: by default the first of the inputs that name it (form.h).
    explicit GeneralList(SavedGeneral first, std::u16string nameInput = DefaultNameInput());
    static std::u16string DefaultNameInput();

    std::size_t Count() const { return generals_.size(); }
    std::size_t Current() const { return current_; }
    const SavedGeneral &At(std::size_t index) const { return generals_.at(index); }
    const std::vector<SavedGeneral> &All() const { return generals_; }

    // The current general as the form shows it now.
    void Keep(SavedGeneral shown);

    // The records of every general's circle, the current one's as kept.
    std::size_t Records() const;
    // Why `generals` more generals holding `records` records cannot be
    // added (the current general as kept); empty when they can.
    std::u16string GrowthRefusal(std::size_t generals, std::size_t records) const;
    // Why the current general's circle cannot hold `records` records beside
    // the other generals'; empty when it can.
    std::u16string CircleRefusal(std::size_t records) const;

    // Each returns whether the current general is now another one, which the
    // front end then shows (At(Current())).
    //
    // Appends `general` and makes it current.
    bool Add(SavedGeneral general);
    bool SwitchTo(std::size_t index);
    // Removing the current general makes the one after it current (or the
    // one before, at the end). The last general stays.
    bool Remove(std::size_t index);
    // A whole new list, e.g. from the saved session; false, with nothing
    // changed, when it is empty or `current` is none of them.
    bool ReplaceAll(std::vector<SavedGeneral> generals, std::size_t current);
    // Appends generals after the ones there (an imported session); the
    // current one stays.
    void Append(std::vector<SavedGeneral> generals);

    // Names the general at `index`; for the current one the front end shows
    // the name in its form too.
    void Rename(std::size_t index, std::u16string name);
    std::u16string Name(std::size_t index) const;

private:
    std::vector<SavedGeneral> generals_;
    std::size_t current_ = 0;
    std::u16string nameInput_;
};

// A row of the table that compares the generals: an input that names them,
// or a result, with the caption the form shows beside it.
struct ComparedText {
    enum Kind { Input, Result } kind;
    std::u16string key;  // the control's object name, as in SavedGeneral
    std::u16string caption;
};

// The form's rows (form.h): the inputs that name a general, then the
// results from kFirstCompared on.
std::vector<ComparedText> ComparedRows();

// The table as rows of texts: a caption, then one text per general, in the
// generals' order ("" where a general lacks it).
std::vector<std::vector<std::u16string>> CompareGenerals(const std::vector<SavedGeneral> &generals,
                                                         const std::vector<ComparedText> &rows = ComparedRows());

}  // namespace frontcore
