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
//   ~CIMOD,option,position,item,value. Returns 1 when it refused to run
//   (another processor, altered layers), 0 otherwise, also after it
//   refused a request or a field longer than its limit.
int cifmod(const char *commandText);

// A command field as a refusal names it: the command and the field.
struct FieldLabel {
    const char *command;   // "~CIFIN"
    const char *field;     // "File Name"
};

// expandPercent --
//   Sets expanded to the text with its first %expression% replaced by the
//   expression's host value (a number truncated to an integer, or the
//   host's text); a text without a pair of percent signs is kept whole.
//   False, after a level-3 error naming the field and the limit, when the
//   expression is over 41 characters (it is then not evaluated), its text
//   over 29 or the expanded field over 127; expanded is then unchanged.
bool expandPercent(const std::string &text, const FieldLabel &label, std::string &expanded);

// recordLayerAreas --
//   Records in _cifam the material of every area of a CIF layer.
void recordLayerAreas();

// prepareCommandCopy --
//   Sets copy to the command text as both commands read it: a blank after
//   every comma that directly follows another so that empty fields still
//   split. dropQuotes leaves out every ' character; lowercase folds
//   letters. False, after a level-3 error naming the command, when the
//   copy would be over 639 characters; copy is then unchanged.
bool prepareCommandCopy(const char *command, const char *commandText, bool dropQuotes, bool lowercase,
                        std::string &copy);

// splitCommandPieces --
//   The copy split at commas, empty pieces skipped; the first piece is the
//   command word.
std::vector<std::string> splitCommandPieces(const std::string &copy);

// trimBlanks --
//   The text without leading and trailing blanks.
std::string trimBlanks(const std::string &text);

} // namespace cifimport

#endif
