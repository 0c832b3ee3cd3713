// tbc_build.h --
//
//	Turns a verified image block into Tcl's own records: a "bytecode"
//	object holding a ByteCode in one allocation, with its literals, aux
//	data and command map, and "procbody" objects for precompiled
//	procedure bodies. Uses only functions that libtcl8.6 exports.

#ifndef VELTCL_TBC_BUILD_H
#define VELTCL_TBC_BUILD_H

#include <string>

#include <tcl.h>

#include "tbc_image.h"

namespace tbc {

// The text that stands for the source of every loaded command: what
// `info body` shows and what runs if someone evaluates that text.
extern const char kPlaceholderSource[];

// buildByteCode --
//   Creates a bytecode object (reference count 0) for `block`, which
//   verifyImage has accepted, bound to `interp` and its current
//   namespace. Returns NULL with a message in `error` when a literal
//   does not convert or Tcl lacks a record type; nothing is leaked.
Tcl_Obj *buildByteCode(Tcl_Interp *interp, const Block &block, std::string &error);

} // namespace tbc

#endif
