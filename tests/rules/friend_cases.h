#pragma once
// The friend circle's table of single bonds: power and level against the
// value text. The rules' tests check it natively, and the web page's check
// runs it through the WebAssembly module as well.

#include <ostream>
#include <string>
#include <vector>

#include "number_text/errors.h"

namespace rules::cases {

struct ValueCase {
    std::u16string power, level, value;

    friend void PrintTo(const ValueCase &c, std::ostream *os)
    {
        *os << numtext::ToUtf8(c.power) << " " << numtext::ToUtf8(c.level);
    }
};

inline const std::vector<ValueCase> &BondValueCases()
{
    static const std::vector<ValueCase> cases = {
        ValueCase{u"10000", u"亲密", u"40"},
        ValueCase{u"12345", u"仇敌", u"-61.725"},
        ValueCase{u"12345", u"夫妻", u"74.07"},
        ValueCase{u"100", u"认识", u"0.2"},
        ValueCase{u"7", u"信赖", u"0.021"},
        ValueCase{u"1000", u"结拜", u"5"},
        ValueCase{u"0", u"仇敌", u"0"},  // no minus sign
        ValueCase{u"-1", u"认识", u"-0.002"},
        ValueCase{u"2147483647", u"夫妻", u"12884901.882"},
        ValueCase{u"-2147483648", u"仇敌", u"10737418.24"},
        ValueCase{u"$10", u"亲密", u"0.064"},
        ValueCase{u"0x10", u"亲密", u"0.064"},
        ValueCase{u"$FFFFFFFF", u"认识", u"-0.002"},
        ValueCase{u"  100", u"认识", u"0.2"},
        ValueCase{u"+100", u"认识", u"0.2"}
    };
    return cases;
}

}  // namespace rules::cases
