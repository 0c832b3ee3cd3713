// cif_commands.h --
//
//	The two host commands of the CIF import and the steps they share.
//	~CIFIN reads a CIF file into the host as areas, one component group per
//	layer; ~CIMOD manages the layers it recorded.

#ifndef CIFIMPORT_CIF_COMMANDS_H
#define CIFIMPORT_CIF_COMMANDS_H

#include <string>
#include <vector>

namespace cifimport {

// cifin --
//   ~CIFIN,file,ext,dir,scale,offset,verbosity. Returns 0 when the import
//   ran through, 1 when it stopped before reading the file.
int cifin(const char *commandText);

// cifmod --
//   ~CIMOD,option,position,item,value. Returns 1 when it refused to run, 0
//   otherwise.
int cifmod(const char *commandText);

// expandPercent --
//   The text with its first %expression% replaced by the expression's host
//   value (a number truncated to an integer, or the host's text).
std::string expandPercent(const std::string &text);

// recordLayerAreas --
//   Records in _cifam the material of every area of a CIF layer.
void recordLayerAreas();

// prepareCommandCopy --
//   Copies the command text as both commands read it: at most 639
//   characters, a blank after every comma that directly follows another so
//   that empty fields still split. dropQuotes leaves out every ' character;
//   lowercase folds letters.
std::string prepareCommandCopy(const char *commandText, bool dropQuotes, bool lowercase);

// splitCommandPieces --
//   The copy split at commas, empty pieces skipped; the first piece is the
//   command word.
std::vector<std::string> splitCommandPieces(const std::string &copy);

// trimBlanks --
//   The text without leading and trailing blanks.
std::string trimBlanks(const std::string &text);

} // namespace cifimport

#endif
