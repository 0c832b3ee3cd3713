// cif_lexer.h --
//
//	The CIF lexer: splits the characters of a CIF file into command letters,
//	tokens and command ends. It reads the file in blocks, never one system
//	call per character.

#ifndef CIFIMPORT_CIF_LEXER_H
#define CIFIMPORT_CIF_LEXER_H

#include <array>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace cifimport {

constexpr int endOfFile = -2;
constexpr int endOfCommand = -1;

// Command codes: the lexer state while a command is open.
enum CommandCode {
    noCommand = 0,
    commentCommand = 1,
    layerCommand = 2,
    extensionCommand = 5,
    boxCommand = 7,
    wireCommand = 8,
    polygonCommand = 9,
    callCommand = 10,
    definitionCommand = 11,
    flashCommand = 12,
    endCommand = 999,
};

constexpr std::size_t tokenLimit = 95;

struct CifLexer {
    std::FILE *input = nullptr;
    std::vector<char> block;          // characters read ahead
    std::size_t blockPosition = 0;
    std::size_t blockEnd = 0;
    bool inputEnded = false;          // no read is tried after the end
    std::array<char, tokenLimit + 1> token{};   // text beyond the limit is dropped
    std::size_t tokenLength = 0;
    int commandCode = noCommand;
    long lineNumber = 1;
};

// Opens the lexer on a file; the caller closes it.
void startLexer(CifLexer &lexer, std::FILE *input);

// Reads up to the next token boundary. Returns endOfFile when the file is
// exhausted with no command open; endOfCommand at a ';' (or at the end of
// the file inside a command), with the token text read before it in the
// buffer; 1 when a command letter opened a command; otherwise the length of
// the token just completed plus 1.
int nextToken(CifLexer &lexer);

} // namespace cifimport

#endif
