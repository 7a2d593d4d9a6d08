#pragma once
// The index in the form's description of the input named `object`, for the
// tests that change one input's text.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "front_core/form.h"

inline std::size_t Index(std::u16string_view object)
{
    for (std::size_t n = 0; n < frontcore::kInputs.size(); ++n)
        if (frontcore::kInputs[n].object == object)
            return n;
    ADD_FAILURE() << "no input";
    return 0;
}
