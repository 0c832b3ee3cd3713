// number_format.h --
//
//	How a number from the host becomes a Tcl value: integral values in the
//	general format with 17 significant digits (kind "INT"), every other
//	value, NaN and the infinities included, in Tcl's own print form (kind
//	"DOUBLE").

#ifndef VELTCL_NUMBER_FORMAT_H
#define VELTCL_NUMBER_FORMAT_H

#include <tcl.h>

#include <string>

namespace veltcl {

struct FormattedNumber {
    std::string text;
    const char *kind;   // "INT" or "DOUBLE"
};

// formatNumber --
//   The Tcl text of a host number and its kind, as the file header says.
FormattedNumber formatNumber(Tcl_Interp *interp, double value);

} // namespace veltcl

#endif
