// cif_reader.h --
//
//	The CIF reader: a lexer over the characters of the file and a command
//	loop that turns each command into records of the import state.

#ifndef CIFIMPORT_CIF_READER_H
#define CIFIMPORT_CIF_READER_H

#include <cstdio>

namespace cifimport {

// Reads the whole open file into the import state (which resetImport has
// prepared) up to its E command or its end, and closes the file.
void readCifFile(std::FILE *file);

} // namespace cifimport

#endif
