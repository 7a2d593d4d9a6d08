#pragma once
// Extended arithmetic: the x87 80-bit format (64-bit significand), every
// operation rounded to nearest, ties to even. The helpers behave like a
// floating-point unit with overflow, division by zero and invalid operation
// unmasked: a result that leaves the extended range raises EOverflow instead
// of becoming infinite; underflow and inexact results stay silent.
//
// Never build this with -ffast-math: it licenses the compiler to reorder the
// very roundings these helpers exist to pin down.

#include <cfloat>
#include <cmath>

#include "errors.h"

static_assert(LDBL_MANT_DIG == 64, "extended arithmetic needs the x87 80-bit format");

namespace numtext {

using Extended = long double;

namespace detail {
[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseZeroDivide();
[[noreturn]] void raiseInvalidOp();

inline Extended checked(Extended r)
{
    if (std::isfinite(r)) [[likely]]
        return r;
    if (std::isinf(r))
        raiseOverflow();
    raiseInvalidOp();
}
}  // namespace detail

// Ex: Add(1e4932L, 1e4932L) raises EOverflow; Add(0.1L, 0.2L) is one rounding.
inline Extended Add(Extended a, Extended b) { return detail::checked(a + b); }
inline Extended Sub(Extended a, Extended b) { return detail::checked(a - b); }
inline Extended Mul(Extended a, Extended b) { return detail::checked(a * b); }
// Ex: Div(1, 0) raises EZeroDivide; Div(0, 0) raises EInvalidOp.
inline Extended Div(Extended a, Extended b)
{
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            detail::raiseInvalidOp();
        detail::raiseZeroDivide();
    }
    return detail::checked(a / b);
}

// Stores an extended value into a double: rounded to nearest, ties to even.
// A value whose rounding lies beyond the double range raises EOverflow;
// one below the smallest subnormal becomes zero silently.
// Ex: ToDouble(1e309L) raises EOverflow; ToDouble(0.1L) == 0.1.
inline double ToDouble(Extended v)
{
    const double d = static_cast<double>(v);
    if (std::isinf(d) && !std::isinf(v)) [[unlikely]]
        detail::raiseOverflow();
    return d;
}

}  // namespace numtext
