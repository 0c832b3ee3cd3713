// tbc_verify.h --
//
//	Checks a decoded image before any of it reaches Tcl: every
//	instruction against the instruction set of the Tcl release that
//	compiled it, every operand, jump target, table index and the operand
//	and catch stacks along every path, so that no image can make Tcl's
//	bytecode engine read or write outside its data.

#ifndef VELTCL_TBC_VERIFY_H
#define VELTCL_TBC_VERIFY_H

#include <string>

#include "tbc_image.h"

namespace tbc {

// verifyImage --
//   Verifies the top-level block and every block nested in its
//   literals. Returns true and sets each block's stackDepthNeeded and
//   exceptDepthNeeded, or false with a message in `error` that names the
//   block, the code offset and the problem.
bool verifyImage(Image &image, std::string &error);

} // namespace tbc

#endif
