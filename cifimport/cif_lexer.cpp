// cif_lexer.cpp --
//
//	The CIF lexer. Whether a character separates, belongs to a token or
//	opens a command depends on the open command: comments and user
//	extensions swallow everything up to their ';', commands split their
//	arguments at anything but uppercase letters, digits and '-'.

#include "cif_lexer.h"

namespace cifimport {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;
constexpr int kEndOfInput = -1;

int readCharacter(CifLexer &lexer)
{
    if (lexer.blockPosition == lexer.blockEnd) {
        if (lexer.inputEnded || lexer.input == nullptr) {
            return kEndOfInput;
        }
        lexer.blockEnd = std::fread(lexer.block.data(), 1, lexer.block.size(), lexer.input);
        lexer.blockPosition = 0;
        if (lexer.blockEnd == 0) {
            lexer.inputEnded = true;
            return kEndOfInput;
        }
    }
    return static_cast<unsigned char>(lexer.block[lexer.blockPosition++]);
}

void storeCharacter(CifLexer &lexer, int c)
{
    if (lexer.tokenLength < kTokenLimit) {
        lexer.token[lexer.tokenLength++] = static_cast<char>(c);
    }
}

int endToken(CifLexer &lexer)
{
    lexer.token[lexer.tokenLength] = '\0';
    return static_cast<int>(lexer.tokenLength) + 1;
}

bool belongsToToken(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

int commandOfLetter(int c)
{
    switch (c) {
    case 'B': return kBoxCommand;
    case 'C': return kCallCommand;
    case 'E': return kEndCommand;
    case 'L': return kLayerCommand;
    case 'P': return kPolygonCommand;
    case 'R': return kFlashCommand;
    case 'W': return kWireCommand;
    default: return kNoCommand;
    }
}

bool swallowsText(int code)
{
    return code == kCommentCommand || code == kExtensionCommand;
}

} // namespace

void startLexer(CifLexer &lexer, std::FILE *input)
{
    lexer = CifLexer{};
    lexer.input = input;
    lexer.block.resize(kBlockSize);
}

int nextToken(CifLexer &lexer)
{
    bool content = false;
    lexer.tokenLength = 0;
    for (;;) {
        int c = readCharacter(lexer);
        if (c == kEndOfInput) {
            lexer.token[lexer.tokenLength] = '\0';
            // A command cut off by the end of the file ends there, as at a ';'.
            return lexer.commandCode == kNoCommand ? endOfFile : endOfCommand;
        }
        if (c == ';') {
            lexer.token[lexer.tokenLength] = '\0';
            return endOfCommand;
        }
        if (c == '\n') {
            lexer.lineNumber++;
            if (lexer.commandCode == kNoCommand || swallowsText(lexer.commandCode)) {
                continue;
            }
            if (lexer.tokenLength > 0) {
                return endToken(lexer);
            }
            continue;
        }
        if (lexer.commandCode == kNoCommand) {
            // Set even by ignored characters: a separator right after 'D'
            // ends an empty token.
            content = true;
            if (c >= '0' && c <= '9') {
                storeCharacter(lexer, c);
                lexer.commandCode = kExtensionCommand;
            } else if (c == '(') {
                lexer.commandCode = kCommentCommand;
            } else if (c == 'D') {
                lexer.commandCode = kDefinitionCommand;
            } else if (int code = commandOfLetter(c); code != kNoCommand) {
                lexer.commandCode = code;
                return 1;
            }
            continue;
        }
        if (swallowsText(lexer.commandCode)) {
            storeCharacter(lexer, c);
            continue;
        }
        if (belongsToToken(c)) {
            storeCharacter(lexer, c);
            content = true;
        } else if (content) {
            return endToken(lexer);
        }
    }
}

} // namespace cifimport
