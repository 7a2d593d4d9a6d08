/*
 * Provides one program-wide format settings object that callers can hand to the conversions.
 */
#include "number_text/number_text.h"

namespace numtext {

// Its separator starts as '.', the struct's default.
TFormatSettings FormatSettings;

}  // namespace numtext
