#pragma once
// The saved session: the player's generals, as a small JSON document. Both
// front ends read and write it here: the desktop's session file and its
// exported files, the page's browser storage and its exported files.
//
// Format (UTF-8 JSON, one object), version 2:
//   {
//     "format": "combat-power-session",
//     "version": 2,
//     "generals": [
//       {
//         "inputs": { "Edit1": "美丽的你", "Edit2": "25000", ..., "ComboBox21": "S" },
//         "circle": [ ["关羽", "12000", "结拜", "60"], ["", "", "", "0"], ... ],
//         "results": { "Edit8": "93.1", ..., "Edit17": "0", "Label43": "168.7" }
//       },
//       ...
//     ],
//     "current": 0,
//     "folder": "/home/player/Documents",
//     "costs": { "skillLevel": "3", "merit": "1" }
//   }
// - "generals" holds one general or more, in the order the player made
//   them; "current" is the index of the one the form shows.
// - A general's "inputs" map a control's object name to the text it shows:
//   every text box a calculation reads, the name, title and battle-technique
//   boxes, and the text of every list box.
// - Its "results" (optional) map each output box and the total to the text
//   it showed, so that a restart, or a switch back to it, shows the results
//   of its last calculation.
// - Its "circle" is the friend grid, one array per record in record order,
//   each holding the record's cells as texts, as many as the form has (name,
//   the other party's power, level, value). Its length is the record count.
// - "folder" (optional) is the folder a circle file was last chosen in.
// - "costs" (optional) map a kind of step of the advice (advice.h
//   kCostKinds' keys) to the cost text the player typed for it. A file
//   without them is as good: no kind has a cost.
// - Version 1 held one general: its "inputs", "circle" and "results" at the
//   top level, beside "folder". It is read as one general, current.
// - Texts keep every UTF-16 code unit: a lone surrogate, and U+FEFF, are
//   written as \uXXXX escapes and read back as the same unit.
// - "version" grows only when a reader of an older version could not use the
//   file; a reader refuses a newer version rather than guess at it.
// - A document larger than kMaxSessionBytes is refused unread, and one
//   past the limits of generals.h (generals, records in all) or of
//   circle_file.h (a circle's records, a cell's characters) and form.h (an
//   input's, result's or cost's kMaxInputChars) is refused as too large:
//   neither front end writes such a document.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace frontcore {

inline constexpr int kSessionFormatVersion = 2;
inline constexpr std::size_t kMaxSessionBytes = 32 * 1024 * 1024;

using Texts = std::map<std::u16string, std::u16string>;

struct SavedGeneral {
    Texts inputs;
    std::vector<std::vector<std::u16string>> circle;  // each record: its cells, in column order
    Texts results;

    friend bool operator==(const SavedGeneral &, const SavedGeneral &) = default;
};

struct SavedSession {
    std::vector<SavedGeneral> generals;  // one or more
    std::size_t current = 0;             // an index of generals
    std::u16string folder;
    Texts costs = {};  // the advice's cost texts by kind

    friend bool operator==(const SavedSession &, const SavedSession &) = default;
};

enum class ReadStatus { Ok, Damaged, Newer, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Damaged;
    SavedSession session;  // filled when status is Ok
};

// The document, UTF-8, indented.
std::string SessionToJson(const SavedSession &session);

// A document over kMaxSessionBytes, or past the limits above, is TooLarge. Anything but a well-formed
// document of a known version is Damaged (so is one without generals, or
// whose current is none of them); a well-formed one whose version is above
// kSessionFormatVersion is Newer.
ReadResult SessionFromJson(std::string_view json);

// Within what the front ends let a player make: the generals and records
// of generals.h, every circle and cell as circle_file.h allows, every other
// text as form.h's kMaxInputChars.
bool WithinLimits(const SavedSession &session);

// A session read for the form, as the front ends would have written it:
// a bond level that is none of the six becomes the empty level (the level
// editor offers nothing else), and a circle with no records becomes the
// circle a new general starts with (kInitialBonds fresh records). Returns
// what changed, for the player, or empty when nothing did.
// Ex: a record with the level "神仙" -> "保存的数据中有程序不会写出的内容，已改成程序的写法：
//     有 1 条羁绊的等级不是六个等级之一，已清空这些等级。"
std::u16string NormaliseSession(SavedSession &session);

}  // namespace frontcore
