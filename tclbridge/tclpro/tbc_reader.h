// tbc_reader.h --
//
//	Reads the text of a precompiled script image (the argument of
//	tbcload::bceval) into the records of tbc_image.h, checking every
//	count against the text actually present.

#ifndef VELTCL_TBC_READER_H
#define VELTCL_TBC_READER_H

#include <cstddef>
#include <string>

#include "tbc_image.h"

namespace tbc {

// readImage --
//   Parses the signature line and the top-level block of `text`.
//   `running` is the Tcl release the image must be able to run on.
//   Returns true and fills `image`, or false with a message in `error`
//   that says what is wrong and at which line of the image.
bool readImage(const char *text, std::size_t length, TclRelease running, Image &image,
               std::string &error);

} // namespace tbc

#endif
