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
    kNoCommand = 0,
    kCommentCommand = 1,
    kLayerCommand = 2,
    kExtensionCommand = 5,
    kBoxCommand = 7,
    kWireCommand = 8,
    kPolygonCommand = 9,
    kCallCommand = 10,
    kDefinitionCommand = 11,
    kFlashCommand = 12,
    kEndCommand = 999,
};

constexpr std::size_t kTokenLimit = 95;

struct CifLexer {
    std::FILE *input = nullptr;
    std::vector<char> block;          // characters read ahead
    std::size_t blockPosition = 0;
    std::size_t blockEnd = 0;
    bool inputEnded = false;          // no read is tried after the end
    std::array<char, kTokenLimit + 1> token{};   // text beyond the limit is dropped
    std::size_t tokenLength = 0;
    int commandCode = kNoCommand;
    long lineNumber = 1;
};

// startLexer --
//   Opens the lexer on a file; the caller closes it.
void startLexer(CifLexer &lexer, std::FILE *input);

// nextToken --
//   Reads up to the next token boundary. Returns endOfFile when the file is
//   exhausted with no command open; endOfCommand at a ';' (or at the end of
//   the file inside a command), with the token text read before it in the
//   buffer; 1 when a command letter opened a command; otherwise the length of
//   the token just completed plus 1.
int nextToken(CifLexer &lexer);

} // namespace cifimport

#endif
