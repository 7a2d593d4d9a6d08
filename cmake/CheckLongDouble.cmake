# Every calculation relies on the x87 80-bit extended format (64-bit
# significand, round to nearest). Refuse to configure anywhere else rather
# than build a calculator that prints different digits.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64, "long double must have a 64-bit significand");
static_assert(LDBL_MAX_EXP == 16384, "long double must have a 15-bit exponent");
static_assert(sizeof(long double) >= 10, "long double must be the 80-bit format");
int main() { return 0; }
]=] CPC_LONG_DOUBLE_IS_X87)
if(NOT CPC_LONG_DOUBLE_IS_X87)
  message(FATAL_ERROR
    "This program needs 'long double' to be the x87 80-bit extended format "
    "(64-bit significand). This compiler/target provides another format; "
    "build on x86 or x86-64 with GCC or Clang.")
endif()
if(CMAKE_CXX_FLAGS MATCHES "fast-math" OR CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE} MATCHES "fast-math")
  message(FATAL_ERROR "-ffast-math breaks the exact extended arithmetic; remove it.")
endif()
