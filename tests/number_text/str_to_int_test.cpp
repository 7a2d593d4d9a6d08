/*
 * Table-driven tests of StrToInt and TryStrToInt on 32-bit values. Each accepted row must give the
 * same value through both calls, and each row is named by its index. Each refused text must make
 * TryStrToInt return false without writing its output, and must make StrToInt throw EConvertError
 * with a message that quotes the text.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "number_text/number_text.h"

#include "test_util.h"

using namespace numtext;

namespace {

struct IntRow {
    const char16_t *text;
    std::int32_t value;
};

// Hex texts read as 32-bit patterns, so $FFFFFFFF gives -1 and a minus sign then negates that
// pattern: -$FFFFFFFF gives 1.
const IntRow kAccepted[] = {
    {u"0", 0},
    {u"-0", 0},
    {u"+7", 7},
    {u"   42", 42},
    {u"0010", 10},  // a leading zero does not mean octal
    {u"1234", 1234},
    {u"-12345", -12345},
    {u"2147483647", 2147483647},
    {u"-2147483648", INT32_MIN},
    {u"000000000000002147483647", 2147483647},
    {u"$FF", 255},
    {u"$ff", 255},
    {u"x1A", 26},
    {u"X1a", 26},
    {u"0x10", 16},
    {u"0X10", 16},
    {u" -0x10", -16},
    {u"+$7FFFFFFF", 2147483647},
    {u"$80000000", INT32_MIN},
    {u"-$80000000", INT32_MIN},  // negating the most negative value wraps to itself
    {u"$FFFFFFFF", -1},
    {u"-$FFFFFFFF", 1},
    {u"$0000000000FFFFFFFF", -1},
};

class StrToIntAccepts : public ::testing::TestWithParam<IntRow> {};

TEST_P(StrToIntAccepts, GivesTheValue)
{
    const IntRow &row = GetParam();
    EXPECT_EQ(StrToInt(row.text), row.value) << ToUtf8(row.text);
    std::int32_t v = 0;
    EXPECT_TRUE(TryStrToInt(row.text, v));
    EXPECT_EQ(v, row.value);
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntAccepts, ::testing::ValuesIn(kAccepted), test::RowName);

// Leading spaces are accepted but trailing ones are refused, and "$100000000" is refused because
// it needs more than 32 bits.
const char16_t *const kRefused[] = {
    u"", u"   ", u"+", u"-", u"1 ", u"1\t", u"\t1", u"1.0", u"1,0", u"1E3", u"2147483648", u"-2147483649",
    u"99999999999", u"$", u"x", u"0x", u"-0x", u"$ 1", u"$100000000", u"$G", u"0x1G", u"00x1", u"0b1", u"1-",
    u"+-1", u"--1", u"$-1", u"1 000", u"\uff11", u"12/4", u"12:4", u"1234\u8031", u"99999999999999999999",
};

TEST(StrToInt, RefusesWithTheConversionError)
{
    for (const char16_t *text : kRefused) {
        const std::u16string t = text;
        std::int32_t v = 42;
        EXPECT_FALSE(TryStrToInt(t, v)) << ToUtf8(t);
        // The 42 set above must survive a refusal.
        EXPECT_EQ(v, 42);
        try {
            StrToInt(t);
            ADD_FAILURE() << "accepted " << ToUtf8(t);
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), u"'" + t + u"' is not a valid integer value") << ToUtf8(t);
        }
    }
}

}  // namespace
