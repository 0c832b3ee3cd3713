// tbc_ascii85.h --
//
//	The binary-to-text encoding of precompiled scripts: an ASCII85
//	variant with its own digit alphabet, little-endian groups written
//	least significant digit first, `z` for a zero group, and shortened
//	final groups.

#ifndef VELTCL_TBC_ASCII85_H
#define VELTCL_TBC_ASCII85_H

#include <cstddef>
#include <string>

namespace tbc {

// The result of decoding one sequence.
enum class DecodeStatus { Ok, BadCharacter, MisplacedZ, GroupTooLarge, Truncated };

// decodeAscii85 --
//   Decodes exactly `count` bytes from the characters at *pos (up to
//   end) into out[0..count), skipping white space. On success *pos is
//   just past the last character used. On failure *pos is at the
//   offending character (or at end when the text ran out) and the
//   contents of `out` mean nothing.
DecodeStatus decodeAscii85(const char **pos, const char *end, unsigned char *out, std::size_t count);

// encodeAscii85 --
//   Appends the encoding of `bytes` to `out` in lines of 72 characters,
//   always ending with a newline (just a newline for no bytes).
void encodeAscii85(const unsigned char *bytes, std::size_t count, std::string &out);

} // namespace tbc

#endif
