// cif_reader.h --
//
//	The CIF reader: a lexer over the characters of the file and a command
//	loop that turns each command into records of the import state.

#ifndef CIFIMPORT_CIF_READER_H
#define CIFIMPORT_CIF_READER_H

#include <cstdio>

#include "import_state.h"

namespace cifimport {

// readCifFile --
//   Reads the open file into state (which resetImport has prepared) up to
//   its E command or its end. The file stays open: the caller opened it
//   and closes it.
void readCifFile(std::FILE *file, CifImportState &state);

} // namespace cifimport

#endif
