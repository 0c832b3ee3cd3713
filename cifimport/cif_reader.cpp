// cif_reader.cpp --
//
//	The CIF command loop and one handler per command: layer, box, round
//	flash, wire, polygon, call and definition. Handlers append records to
//	the import state; a malformed command prints one message with its line
//	and is lost, and reading goes on with the next command.
//
//	A separator before the ';' makes the lexer end the command with an
//	empty token. That token is no value: the command ended after the values
//	read before it, so 'B 10 20 30 40 ;' is a whole box.

#include "cif_reader.h"

#include <cstdint>
#include <limits>
#include <string>

#include "cif_lexer.h"
#include "import_state.h"
#include "velkor_api.h"

namespace cifimport {

namespace {

// What one read inside a command gave.
enum class Read {
    value,   // a token, and the command goes on
    last,    // a token that ended the command
    none,    // the command ended before another token
};

struct Reader {
    CifLexer lexer;
    CifImportState &state;   // where the records go
    int lastResult = 0;      // what the last nextToken returned
};

Read readToken(Reader &reader)
{
    reader.lastResult = nextToken(reader.lexer);
    bool ended = reader.lastResult == endOfCommand || reader.lastResult == endOfFile;
    if (!ended) {
        return Read::value;
    }
    return reader.lexer.tokenLength > 0 ? Read::last : Read::none;
}

const char *tokenText(const Reader &reader)
{
    return reader.lexer.token.data();
}

// parseInteger --
//   The decimal integer at the start of text: optional '-', then digits.
//   Out-of-range values saturate, as a 32-bit long conversion does. False
//   when text does not start with a number.
bool parseInteger(const char *text, int32_t &value)
{
    bool negative = *text == '-';
    const char *p = negative ? text + 1 : text;
    if (*p < '0' || *p > '9') {
        return false;
    }
    int64_t magnitude = 0;
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; *p >= '0' && *p <= '9'; p++) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max()) {
        signedValue = std::numeric_limits<int32_t>::max();
    }
    value = static_cast<int32_t>(signedValue);
    return true;
}

// takeNumber --
//   Takes a number from text, reporting text that is no number.
bool takeNumber(const Reader &reader, const char *text, int32_t &value)
{
    if (parseInteger(text, value)) {
        return true;
    }
    cVel_printf("   --- ERROR: Bad number %s, line %ld\n", text, reader.lexer.lineNumber);
    return false;
}

// What a run of numbers gave: how many were read, whether the command
// ended (after the last of them), and whether a token was no number
// (reported; the command is then lost from there on).
struct Numbers {
    int count = 0;
    bool ended = false;
    bool bad = false;
};

// readNumbers --
//   Reads up to most numbers of one command into values.
Numbers readNumbers(Reader &reader, int32_t *values, int most)
{
    Numbers numbers;
    while (numbers.count < most) {
        Read read = readToken(reader);
        if (read == Read::none) {
            numbers.ended = true;
            break;
        }
        if (!takeNumber(reader, tokenText(reader), values[numbers.count])) {
            numbers.bad = true;
            break;
        }
        numbers.count++;
        if (read == Read::last) {
            numbers.ended = true;
            break;
        }
    }
    return numbers;
}

// report --
//   Prints a message about the current command: the text, then the line
//   number and a line end.
void report(const Reader &reader, const char *text)
{
    cVel_printf("%s%ld\n", text, reader.lexer.lineNumber);
}

// discardCommand --
//   Comments and user extensions have no meaning for the import.
void discardCommand(Reader &)
{
}

void handleLayer(Reader &reader)
{
    CifImportState &state = reader.state;
    if (readToken(reader) == Read::none) {
        report(reader, "   --- ERROR: Bad layer definition, no layer name, line ");
        state.currentLayer = nullptr;
        return;
    }
    std::string name = tokenText(reader);
    if (name.size() > kCifLayerNameLimit) {
        std::string cut = name.substr(0, kCifLayerNameLimit);
        cVel_printf("   --- ERROR: Layer name %s too long, cut to %s, line %ld\n", name.c_str(),
                    cut.c_str(), reader.lexer.lineNumber);
        name = cut;
    }
    auto found = state.layerByName.find(name);
    if (found != state.layerByName.end()) {
        state.currentLayer = found->second;
        return;
    }
    CifLayer &layer = state.layers.emplace_back();
    layer.name = name;
    state.layerByName.emplace(name, &layer);
    state.currentLayer = &layer;
}

// handleBox --
//   Length, width, centre, and an optional direction of two numbers.
void handleBox(Reader &reader)
{
    int32_t values[6];
    Numbers numbers = readNumbers(reader, values, 6);
    if (numbers.bad) {
        return;
    }
    if (numbers.count < 4) {
        report(reader, "   --- ERROR: Bad box definition, not enough arguments ");
        return;
    }
    if (numbers.count == 5) {
        report(reader, "   --- ERROR: Bad box definition, direction incomplete ");
        return;
    }
    CifImportState &state = reader.state;
    CifBox &box = state.currentSymbol->boxes.emplace_back();
    box.length = values[0];
    box.width = values[1];
    box.centreX = values[2];
    box.centreY = values[3];
    if (numbers.count == 6) {
        box.directionX = values[4];
        box.directionY = values[5];
    }
    box.layer = state.currentLayer;
    box.symbol = state.currentSymbol;
}

void handleFlash(Reader &reader)
{
    int32_t values[3];
    Numbers numbers = readNumbers(reader, values, 3);
    if (numbers.bad) {
        return;
    }
    if (numbers.count < 2) {
        report(reader, "   --- ERROR: Bad flash definition, no center point, line ");
        return;
    }
    if (numbers.count == 2) {
        report(reader, "   --- ERROR: Bad wire definition, incomplete center point definition, "
                       "line ");
        return;
    }
    CifImportState &state = reader.state;
    CifFlash &flash = state.currentSymbol->flashes.emplace_back();
    flash.diameter = values[0];
    flash.centreX = values[1];
    flash.centreY = values[2];
    flash.layer = state.currentLayer;
    flash.symbol = state.currentSymbol;
}

// readPath --
//   Reads x y pairs into path until the command ends; first is the pair
//   already read. A pair cut short is reported with incomplete; the points
//   before it stay.
void readPath(Reader &reader, std::vector<CifPoint> &path, Numbers first, int32_t *pair,
              const char *incomplete)
{
    Numbers numbers = first;
    for (;;) {
        if (numbers.bad) {
            return;
        }
        if (numbers.count == 1) {
            report(reader, incomplete);
            return;
        }
        if (numbers.count == 2) {
            path.push_back({pair[0], pair[1]});
        }
        if (numbers.ended) {
            return;
        }
        numbers = readNumbers(reader, pair, 2);
    }
}

void handleWire(Reader &reader)
{
    int32_t width = 0;
    Numbers numbers = readNumbers(reader, &width, 1);
    if (numbers.bad) {
        return;
    }
    int32_t pair[2];
    Numbers first;
    first.ended = true;
    if (!numbers.ended) {
        first = readNumbers(reader, pair, 2);
    }
    if (first.count == 0 && first.ended) {
        report(reader, "   --- ERROR: Bad wire definition, no path ");
        return;
    }
    CifImportState &state = reader.state;
    CifWire &wire = state.currentSymbol->wires.emplace_back();
    wire.width = width;
    wire.layer = state.currentLayer;
    wire.symbol = state.currentSymbol;
    readPath(reader, wire.path, first, pair,
             "   --- ERROR: Bad wire definition, incomplete path definition ");
}

void handlePolygon(Reader &reader)
{
    static const char *const incomplete =
        "   --- ERROR: Bad polygon definition, incomplete path definition ";
    int32_t pair[2];
    Numbers first = readNumbers(reader, pair, 2);
    if (first.count == 0 && first.ended) {
        report(reader, incomplete);
        return;
    }
    // The polygon is made with its first point.
    std::vector<CifPoint> path;
    readPath(reader, path, first, pair, incomplete);
    if (path.empty()) {
        return;
    }
    CifImportState &state = reader.state;
    CifPolygon &polygon = state.currentSymbol->polygons.emplace_back();
    polygon.path = std::move(path);
    polygon.layer = state.currentLayer;
    polygon.symbol = state.currentSymbol;
}

// transformationValue --
//   The value of a transformation letter: the rest of its token when there
//   is one ('T100'), else the next token. Returns how the token holding the
//   value was read; text receives it.
Read transformationValue(Reader &reader, Read letterRead, std::string &text)
{
    if (reader.lexer.tokenLength > 1) {
        text = tokenText(reader) + 1;
        return letterRead;
    }
    if (letterRead != Read::value) {
        return Read::none;
    }
    Read read = readToken(reader);
    text = tokenText(reader);
    return read;
}

// readPair --
//   Reads the two numbers of a translation or rotation whose letter was
//   read with letterRead; false when the pair is not whole (reported with
//   message). last tells whether the call ended.
bool readPair(Reader &reader, Read letterRead, int32_t &first, int32_t &second, bool &last,
              const char *message)
{
    std::string text;
    if (transformationValue(reader, letterRead, text) != Read::value) {
        report(reader, message);
        return false;
    }
    if (!takeNumber(reader, text.c_str(), first)) {
        return false;
    }
    Numbers numbers = readNumbers(reader, &second, 1);
    if (numbers.bad) {
        return false;
    }
    if (numbers.count == 0) {
        report(reader, message);
        return false;
    }
    last = numbers.ended;
    return true;
}

void handleCall(Reader &reader)
{
    int32_t number = 0;
    Numbers numbers = readNumbers(reader, &number, 1);
    if (numbers.bad) {
        return;
    }
    if (numbers.count == 0) {
        report(reader, "   --- ERROR: Bad call definition, no symbol number, line ");
        return;
    }
    CifCall &call = reader.state.currentSymbol->calls.emplace_back();
    call.symbolNumber = number;
    bool last = numbers.ended;
    while (!last) {
        Read read = readToken(reader);
        if (read == Read::none) {
            return;
        }
        last = read == Read::last;
        char letter = tokenText(reader)[0];
        int32_t first = 0;
        int32_t second = 0;
        if (letter == 'T') {
            if (!readPair(reader, read, first, second, last,
                          "   --- ERROR: Bad Call Transformation, point not fully defined, "
                          "line ")) {
                return;
            }
            translate(call.transform, first, second);
        } else if (letter == 'R') {
            if (!readPair(reader, read, first, second, last,
                          "   --- ERROR: Bad Call Rotation, direction not fully defined, "
                          "line ")) {
                return;
            }
            rotate(call.transform, first, second);
        } else if (letter == 'M') {
            std::string text;
            Read valueRead = transformationValue(reader, read, text);
            if (valueRead == Read::none) {
                report(reader, "   --- ERROR: Bad Call Mirror, no direction given, line ");
                return;
            }
            last = valueRead != Read::value;
            if (text[0] == 'X') {
                mirrorX(call.transform);
            } else if (text[0] == 'Y') {
                mirrorY(call.transform);
            } else {
                report(reader,
                       "   --- ERROR: Bad Call Mirror, no valid direction given, line ");
                return;
            }
        }
    }
}

// defineSymbol --
//   Appends a symbol and makes it current. A definition whose number could
//   not be read gets -1: the search for a called number finds topSymbol
//   first, so no call reaches it and its elements stay out of the layout.
void defineSymbol(CifImportState &state, int32_t number, double a, double b)
{
    CifSymbol &symbol = state.symbols.emplace_back();
    symbol.number = number;
    symbol.a = a;
    symbol.b = b;
    state.currentSymbol = &symbol;
}

void handleSymbolStart(Reader &reader, Read startRead)
{
    static const char *const noNumber =
        "   --- ERROR: Bad symbol definition, no symbol number, line ";
    std::string text;
    Read numberRead = transformationValue(reader, startRead, text);
    int32_t number = 0;
    if (numberRead == Read::none) {
        report(reader, noNumber);
        defineSymbol(reader.state, -1, 1.0, 1.0);
        return;
    }
    if (!takeNumber(reader, text.c_str(), number)) {
        defineSymbol(reader.state, -1, 1.0, 1.0);
        return;
    }
    int32_t scale[2] = {1, 1};
    if (numberRead == Read::value) {
        Numbers numbers = readNumbers(reader, scale, 2);
        if (numbers.bad) {
            scale[0] = 1;
            scale[1] = 1;
        }
    }
    int32_t a = scale[0];
    int32_t b = scale[1];
    if (b == 0) {
        report(reader, "   --- ERROR: Bad symbol definition, zero scale denominator, line ");
        a = 1;
        b = 1;
    }
    defineSymbol(reader.state, number, a, b);
}

void handleDefinition(Reader &reader)
{
    bool ended = reader.lastResult == endOfCommand || reader.lastResult == endOfFile;
    Read startRead = ended ? Read::last : Read::value;
    switch (tokenText(reader)[0]) {
    case 'S':
        handleSymbolStart(reader, startRead);
        break;
    case 'F':
        reader.state.currentSymbol = &reader.state.symbols.front();
        break;
    case 'D':
        cVel_printf("Delete Cell command found, not supported by this tool\n");
        break;
    default:
        break;
    }
}

struct CommandHandler {
    int code;
    void (*handle)(Reader &reader);
};

const CommandHandler kCommandHandlers[] = {
    {kCommentCommand, discardCommand},
    {kLayerCommand, handleLayer},
    {kExtensionCommand, discardCommand},
    {kBoxCommand, handleBox},
    {kWireCommand, handleWire},
    {kPolygonCommand, handlePolygon},
    {kCallCommand, handleCall},
    {kDefinitionCommand, handleDefinition},
    {kFlashCommand, handleFlash},
};

const CommandHandler *handlerOf(int code)
{
    for (const CommandHandler &handler : kCommandHandlers) {
        if (handler.code == code) {
            return &handler;
        }
    }
    return nullptr;
}

} // namespace

void readCifFile(std::FILE *file, CifImportState &state)
{
    Reader reader{CifLexer{}, state};
    startLexer(reader.lexer, file);
    reader.lastResult = nextToken(reader.lexer);
    while (reader.lastResult != endOfFile) {
        int code = reader.lexer.commandCode;
        if (code == kEndCommand) {
            cVel_printf("   --- End Found in File, Done Reading\n");
            break;
        }
        if (const CommandHandler *handler = handlerOf(code)) {
            handler->handle(reader);
            reader.lexer.commandCode = kNoCommand;
        }
        reader.lastResult = nextToken(reader.lexer);
    }
}

} // namespace cifimport
