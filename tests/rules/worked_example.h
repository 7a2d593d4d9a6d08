#pragma once
// The page's initial inputs, which are the worked example of the personal
// rules: 93.1 93.1 12.5 23.1 10 30 168.7 0 168.7. The tests change a few of
// them per case; the benchmark times a whole calculation on them.

#include "rules/personal_power.h"

namespace rules::test {

inline PersonalInputs Initial()
{
    PersonalInputs in;
    in.merit = u"25000";
    in.attributes = {u"98", u"50", u"83", u"100"};
    in.skillLevels = {u"4", u"5", u"9", u"3", u"0", u"0", u"6", u"7", u"8", u"1",
                      u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"5"};
    in.commandValue = u"10";
    in.grades = {u"S", u"S", u"S"};
    in.friendValues.assign(100, u"0");
    return in;
}

}  // namespace rules::test
