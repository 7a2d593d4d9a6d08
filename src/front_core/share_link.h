#pragma once
// One general as a link: its inputs (its name among them) and its friend
// circle, in the link's fragment, so that nothing of it reaches a server.
// Both front ends make and open the same links here; each compresses and
// decompresses the payload itself (raw deflate: the page's
// CompressionStream("deflate-raw"), the desktop's zlib), between the two
// halves of each direction:
//   making:  SharePayload(general) -> deflate -> ShareLink(address, deflated)
//   opening: ShareFragmentData(link) -> inflate (at most kMaxSharePayloadBytes)
//            -> SharedGeneral(payload)
//
// The fragment is "#g=" kShareLinkVersion "." and the deflated payload in
// base64url without padding. Ex: "https://host/page/#g=1.XY3BCoJAEIb...".
//
// Payload, version 1 (bytes): the texts of kShareInputsV1, in that order,
// then the number of circle records, then each record's four cells (name,
// power, level, value). Each text is its length in UTF-16 code units, then
// the units, two bytes each, low byte first, so that every unit the player
// typed travels (lone surrogates too); each number is unsigned LEB128 (seven
// bits a byte, low ones first, the top bit set on all but the last byte).
// Records after the last one that is not a fresh bond (form.h kFreshBond)
// are left out; the general read back has at least kInitialBonds records.
//
// "1" grows only when a reader of an older version could not use the link;
// a reader refuses a newer one rather than guess at it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "front_core/session_format.h"
#include "number_text/number_text.h"

namespace frontcore {

inline constexpr int kShareLinkVersion = 1;
// Neither front end inflates a payload further than this: a version-1
// general with a full circle of long texts is far smaller.
inline constexpr std::size_t kMaxSharePayloadBytes = 1024 * 1024;

// The general's payload, uncompressed. Inputs it lacks travel as "".
std::string SharePayload(const SavedGeneral &general);

// `address` is the page's address; a fragment of it is dropped.
std::u16string ShareLink(std::u16string_view address, std::string_view deflated);

enum class ShareStatus { Ok, Damaged, Newer };

struct ShareData {
    ShareStatus status = ShareStatus::Damaged;
    std::string deflated;  // when Ok
};

// The deflated payload in a link, or in a text holding one (spaces around
// it, or a chat line before it): the last "#g=" in it starts the fragment.
// No "#g=", a version that is no whole number, or a fragment that is no
// base64url is Damaged; a version above kShareLinkVersion is Newer.
ShareData ShareFragmentData(std::u16string_view link);

// Whether a text holds a link's fragment at all (a pasted text is then
// taken as a link, not as cells).
bool HoldsShareLink(std::u16string_view text);

struct SharedGeneralResult {
    ShareStatus status = ShareStatus::Damaged;
    SavedGeneral general;  // inputs and circle, no results; when Ok
};

// A payload cut short, with bytes left over, or with more records than a
// payload of its size can hold, is Damaged; so is a general past the
// limits no front end lets a player pass (WithinLimits).
SharedGeneralResult SharedGeneral(std::string_view payload);

// What the player reads when a link is refused.
// Ex: Damaged -> "这个分享链接已损坏或不完整，无法打开。请让对方重新复制完整的链接。"
std::u16string ShareRefusal(ShareStatus status);

// A friend's card: the bond a link becomes in the friend circle, the
// general's name and personal total as a whole number, the way a bond's
// power is written. The total is the personal total a calculation shows
// (RunPersonal, decimal separator of `settings`), rounded to the nearest
// whole number, a tie to the even one.
// Ex: a general whose personal total shows "168.7" -> {name, "169"};
//     "168.5" -> "168"; "-2.5" -> "-2".
struct FriendCard {
    std::u16string name;
    std::u16string power;
    std::u16string refusal;  // set: the general gives no bond, and why
};
FriendCard FriendCardOf(const SavedGeneral &general, const numtext::TFormatSettings &settings);

// The personal total's text rounded as FriendCardOf does; none when the text
// is no plain decimal number (an exponent, "INF") or its whole number is
// not a power a bond takes.
std::optional<std::u16string> RoundedPower(std::u16string_view total, char16_t decimalSeparator);

// base64url (RFC 4648 section 5) without padding.
std::u16string Base64Url(std::string_view bytes);
std::optional<std::string> FromBase64Url(std::u16string_view text);

}  // namespace frontcore
