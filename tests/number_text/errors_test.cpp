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

}  // namespace
