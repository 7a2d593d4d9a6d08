#pragma once
// An independent FloatToStr for checking the real one: glibc's correctly
// rounded printf gives the 18 digits, and the cut to 15 digits and the
// notation are applied to the decimal string. Slow; finite values only.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace numtext::test {

inline std::string referenceText(long double v, char separator = '.')
{
    if (v == 0)
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    const std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    int x = std::atoi(buf + 20);
    std::string d = digits.substr(0, 15);
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        if (i < 0) {
            d = "1" + d.substr(0, 14);
            ++x;
        } else {
            ++d[i];
        }
    }
    while (d.back() == '0')
        d.pop_back();
    const int k = static_cast<int>(d.size());
    const std::string sep(1, separator);
    std::string out = v < 0 ? "-" : "";
    if (x >= 0 && x <= 14) {
        std::string whole = d.substr(0, std::min(k, x + 1));
        whole.append(x + 1 - whole.size(), '0');
        out += whole;
        if (k > x + 1)
            out += sep + d.substr(x + 1);
    } else if (x < 0 && x >= -4) {
        out += "0" + sep + std::string(-x - 1, '0') + d;
    } else {
        out += d.substr(0, 1);
        if (k > 1)
            out += sep + d.substr(1);
        out += "E" + std::to_string(x);
    }
    return out;
}

}  // namespace numtext::test
