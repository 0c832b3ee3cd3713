// number_format.cpp --
//
//	The number formatting rule of the data queries.

#include "number_format.h"

#include <cmath>
#include <cstdio>

namespace veltcl {

FormattedNumber formatNumber(Tcl_Interp *interp, double value)
{
    char text[TCL_DOUBLE_SPACE + 32];
    // NaN and the infinities leave a non-zero (NaN) difference.
    if (value - std::floor(value) == 0) {
        std::snprintf(text, sizeof text, "%.17g", value);
        return {text, "INT"};
    }
    Tcl_PrintDouble(interp, value, text);
    return {text, "DOUBLE"};
}

} // namespace veltcl
