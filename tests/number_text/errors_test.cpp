#include <gtest/gtest.h>

#include "number_text/errors.h"

using namespace numtext;

namespace {

TEST(Errors, FaultMessages)
{
    EXPECT_EQ(EOverflow().Message(), u"Floating point overflow");
    EXPECT_EQ(EZeroDivide().Message(), u"Floating point division by zero");
    EXPECT_EQ(EInvalidOp().Message(), u"Invalid floating point operation");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    // The display catches by kind: the faults share one base.
    EXPECT_THROW(throw EZeroDivide(), EMathError);
}

TEST(Errors, ToUtf8)
{
    EXPECT_EQ(ToUtf8(u""), "");
    EXPECT_EQ(ToUtf8(u"a\u00e9\u4e00"), "a\xc3\xa9\xe4\xb8\x80");
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
    // Unpaired surrogates, at the end, in the middle, and reversed.
    EXPECT_EQ(ToUtf8(u"x\xd83d"), "x\xef\xbf\xbd");
    EXPECT_EQ(ToUtf8(u"\xde00y"), "\xef\xbf\xbdy");
    EXPECT_EQ(ToUtf8(std::u16string{0xDE00, 0xD83D}), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\0')), std::string(1, '\0'));
}

TEST(Errors, FromUtf8)
{
    EXPECT_EQ(FromUtf8(""), u"");
    EXPECT_EQ(FromUtf8("a\xc3\xa9\xe4\xb8\x80"), u"a\u00e9\u4e00");
    EXPECT_EQ(FromUtf8("\xf0\x9f\x98\x80"), u"\U0001F600");
    // Each byte that starts nothing well formed is one replacement: a stray
    // continuation, a cut-off sequence, an overlong form, a surrogate, a
    // value past U+10FFFF.
    EXPECT_EQ(FromUtf8("a\x80" "b"), u"a\uFFFD" u"b");
    EXPECT_EQ(FromUtf8("\xe4\xb8"), u"\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xc0\xaf"), u"\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xe0\x80\xaf"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xf4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");
    // Both ways round for every code point class.
    const std::u16string all = u"\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF";
    EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
}

}  // namespace
