// tbc_reader.cpp --
//
//	The text level of precompiled script images: signature line, counts,
//	encoded byte sequences, literal, exception range, aux data and local
//	variable tables. Every count is checked against what the text can
//	still hold before anything is allocated for it, numbers are strictly
//	decimal, and nesting of compiled literals is bounded.

#include "tbc_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "tbc_ascii85.h"

namespace tbc {
namespace {

// Blocks nested in literals deeper than this are refused; no compiler
// writes more than two levels.
const int kMaxNesting = 16;

// The verifier keeps a record per instruction; real procedures have a
// few kilobytes of code at most, so a megabyte per block bounds its
// memory without refusing any real file.
const int kMaxCodeBytes = 1 << 20;

// Where the reader is, and the first failure it met.
struct Cursor {
    // Kept only so that lineOf can count lines from the start of the image.
    const char *begin;
    // Next unread character. It stays between begin and end, which lets remaining() cast the
    // difference to an unsigned size.
    const char *p;
    const char *end;
    // Empty until something fails; fail() leaves a message that is already there alone.
    std::string error;
};

// Line number of `at`, counting from 1. It rescans the text from the beginning, which is
// acceptable because only the first failure asks for it.
int lineOf(const Cursor &c, const char *at)
{
    int line = 1;
    for (const char *q = c.begin; q < at && q < c.end; ++q) {
        if (*q == '\n') ++line;
    }
    return line;
}

// Returns false in every case, so a caller can report and give up in one statement. Only the first
// message is kept. `at` names the place to blame when the cursor has already moved past it, as it
// has after a whole word was read.
bool fail(Cursor &c, const std::string &what, const char *at = nullptr)
{
    if (c.error.empty()) {
        c.error = "malformed bytecode image at line " + std::to_string(lineOf(c, at ? at : c.p)) +
                  ": " + what;
    }
    return false;
}

// The same four characters that decodeAscii85 skips between digits, so both levels agree on what
// counts as white space.
bool isSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

void skipSpace(Cursor &c)
{
    while (c.p < c.end && isSpace(*c.p)) ++c.p;
}

// Characters not yet read. The limits on counts are derived from this, so a short image cannot ask
// for a huge table.
std::size_t remaining(const Cursor &c)
{
    return static_cast<std::size_t>(c.end - c.p);
}

// readWord --
//   Reads one word (a run of non-space characters).
bool readWord(Cursor &c, const char *what, std::string &word)
{
    // Leading white space is skipped, but the character that ends the word stays unread. Raw
    // string literals depend on this to find the newline after their length.
    skipSpace(c);
    const char *start = c.p;
    while (c.p < c.end && !isSpace(*c.p)) ++c.p;
    if (c.p == start) return fail(c, std::string("missing ") + what, start);
    word.assign(start, c.p);
    return true;
}

// readInt --
//   Reads a decimal integer -?[0-9]+ within [low, high].
bool readInt(Cursor &c, const char *what, long long low, long long high, int &out)
{
    // Takes the whole word first and judges it afterwards, so that an error can quote it in full.
    // For -17 the loop starts at index 1, builds 1 and then 17, and the sign is applied last. A
    // lone minus sign has no digits and is refused.
    skipSpace(c);
    const char *start = c.p;
    while (c.p < c.end && !isSpace(*c.p)) ++c.p;
    std::size_t length = static_cast<std::size_t>(c.p - start);
    if (length == 0) return fail(c, std::string("missing ") + what, start);
    std::size_t i = *start == '-' ? 1 : 0;
    // Twelve characters are enough for any int with its sign and keep the sum far below the limit
    // of long long, so the arithmetic cannot overflow.
    bool digits = i < length && length <= 12;
    long long value = 0;
    for (; digits && i < length; ++i) {
        digits = start[i] >= '0' && start[i] <= '9';
        value = value * 10 + (start[i] - '0');
    }
    if (!digits) return fail(c, std::string("bad ") + what + " \"" + std::string(start, length) + "\"", start);
    if (*start == '-') value = -value;
    if (value < low || value > high) {
        return fail(c, std::string(what) + " " + std::string(start, length) + " out of range", start);
    }
    // Loses nothing, because the callers pass limits that lie within int.
    out = static_cast<int>(value);
    return true;
}

// readCount --
//   A count of items that each take at least one character of text.
bool readCount(Cursor &c, const char *what, int &out)
{
    // With 40 characters left a count of 41 is refused. The limit is generous, as those 40 still
    // include the count itself, but it ties later allocations to the size of the image. The clamp
    // keeps the result within int.
    long long room = static_cast<long long>(remaining(c));
    if (room > std::numeric_limits<int>::max()) room = std::numeric_limits<int>::max();
    return readInt(c, what, 0, room, out);
}

// readDeclaredItems --
//   Reads the count of an array whose size the block's header declared
//   (expected) and sizes items to it; a count that differs fails with
//   the mismatch message.
template <typename Item>
bool readDeclaredItems(Cursor &c, const char *what, int expected, const char *mismatch, std::vector<Item> &items)
{
    int count = 0;
    if (!readCount(c, what, count)) return false;
    // The image states each of these counts twice, in the block header and again before the array.
    // Both must agree before the array is sized.
    if (count != expected) return fail(c, mismatch);
    items.resize(static_cast<std::size_t>(count));
    return true;
}

const char *decodeProblem(DecodeStatus status)
{
    switch (status) {
    case DecodeStatus::BadCharacter: return "illegal character in byte sequence";
    case DecodeStatus::MisplacedZ: return "'z' inside a group of byte sequence";
    case DecodeStatus::GroupTooLarge: return "group value too large in byte sequence";
    case DecodeStatus::Truncated: return "byte sequence runs past the image";
    case DecodeStatus::Ok: break;
    }
    return "bad byte sequence";
}

// readBytes --
//   An encoded byte sequence: its count line (which must equal `expected`
//   unless that is negative) and the encoded characters, into `out` (a
//   vector of bytes or a string).
template <typename Bytes>
bool readBytes(Cursor &c, const char *what, int expected, Bytes &out)
{
    // One character encodes at most four bytes (`z`).
    long long room = 4 * static_cast<long long>(remaining(c));
    // With 10 characters left, at most 40 bytes can follow. Clamping keeps the count within int.
    if (room > std::numeric_limits<int>::max()) room = std::numeric_limits<int>::max();
    int count = 0;
    if (!readInt(c, what, 0, room, count)) return false;
    if (expected >= 0 && count != expected) {
        return fail(c, std::string("inconsistent byte sequence length of ") + what + ": " +
                           std::to_string(count) + " instead of " + std::to_string(expected));
    }
    // Sized in advance because the decoder writes straight into the buffer and fills exactly
    // `count` bytes. A count of 0 decodes nothing and leaves the cursor where it is.
    out.resize(static_cast<std::size_t>(count));
    // The decoder moves this copy, not the cursor. After a failure it marks the offending
    // character for the message; after success the cursor jumps to just past the last digit.
    const char *p = c.p;
    DecodeStatus status =
        decodeAscii85(&p, c.end, reinterpret_cast<unsigned char *>(out.data()), static_cast<std::size_t>(count));
    if (status != DecodeStatus::Ok) return fail(c, std::string(decodeProblem(status)) + " (" + what + ")", p);
    c.p = p;
    return true;
}

// readTypeCode --
//   A one-letter type code on its own word.
bool readTypeCode(Cursor &c, const char *what, char &code)
{
    std::string word;
    if (!readWord(c, what, word)) return false;
    // The cursor stands right after the word, so stepping back by its length points the message at
    // its first character.
    if (word.size() != 1) return fail(c, std::string("unknown ") + what + " \"" + word + "\"", c.p - word.size());
    code = word[0];
    return true;
}

// decodeCommandMap --
//   The decoded command map arrays: one byte per value, or 0xFF and four
//   big-endian bytes.
bool decodeCommandMap(Cursor &c, const std::vector<unsigned char> &bytes, int numCommands,
                      const char *what, std::vector<int> &values)
{
    // The bytes 05 FF 00 00 01 2C with two commands give 5 and 300. The bytes must hold exactly
    // numCommands values: running out early and having some left over both fail.
    std::size_t i = 0;
    values.clear();
    for (int k = 0; k < numCommands; ++k) {
        if (i >= bytes.size()) return fail(c, std::string(what) + " array too short");
        if (bytes[i] != 0xFF) {
            // Any byte but 0xFF stands for itself, including 128 to 254, which putMapValue would
            // write in the long form.
            values.push_back(bytes[i]);
            ++i;
            continue;
        }
        // The marker and its four bytes must all be there. The subtraction cannot wrap, as i is
        // below the size here.
        if (bytes.size() - i < 5) return fail(c, std::string(what) + " array too short");
        std::uint32_t v = (std::uint32_t(bytes[i + 1]) << 24) | (std::uint32_t(bytes[i + 2]) << 16) |
                          (std::uint32_t(bytes[i + 3]) << 8) | std::uint32_t(bytes[i + 4]);
        // A set top bit would turn negative in an int. Refusing it means the command starts added
        // up from these values can only grow.
        if (v > 0x7fffffffu) return fail(c, std::string("negative value in ") + what + " array");
        values.push_back(static_cast<int>(v));
        i += 5;
    }
    if (i != bytes.size()) return fail(c, std::string(what) + " array longer than its commands");
    return true;
}

// Blocks contain literals and literals contain blocks, so the two readers call each other; `depth`
// counts the levels between them.
bool readBlock(Cursor &c, int depth, Block &block);

// Reads a one-letter type code and then the form it selects: encoded or raw text, a bare word, or
// a compiled block that recurses through readBlock. On failure `lit` may be partly filled.
bool readLiteral(Cursor &c, int depth, Literal &lit)
{
    char code = 0;
    if (!readTypeCode(c, "object type", code)) return false;
    switch (code) {
    case 'x':
        lit.kind = Literal::Kind::String;
        return readBytes(c, "string literal", -1, lit.text);
    case 's': {
        int count = 0;
        if (!readCount(c, "string length", count)) return false;
        // The characters start right after the newline ending the count.
        if (c.p >= c.end || (*c.p != '\n' && *c.p != '\r')) return fail(c, "missing newline after string length");
        // Exactly one line end is consumed, be it LF, CR or CR LF, because further white space
        // belongs to the string. A count of 3 followed by a newline, an empty line and "ab" yields
        // a newline, a and b.
        if (*c.p == '\r') ++c.p;
        if (c.p < c.end && *c.p == '\n') ++c.p;
        if (remaining(c) < static_cast<std::size_t>(count)) return fail(c, "string runs past the image");
        lit.kind = Literal::Kind::String;
        lit.text.assign(c.p, static_cast<std::size_t>(count));
        c.p += count;
        return true;
    }
    case 'i':
    case 'd':
    case 'b':
        if (!readWord(c, "literal value", lit.text)) return false;
        // Numbers are kept as text and not checked here; buildLiteral converts them and reports
        // those that are not numeric. A 'b' value simply becomes a string.
        lit.kind = code == 'i' ? Literal::Kind::Int : code == 'd' ? Literal::Kind::Double : Literal::Kind::String;
        return true;
    case 'c':
        // The top block is read at depth 0. A literal at depth 15 may still open a block at depth
        // 16, but compiled literals inside that one are refused, which bounds the recursion.
        if (depth >= kMaxNesting) return fail(c, "compiled literals nested too deeply");
        lit.kind = Literal::Kind::ByteCode;
        lit.code = std::make_unique<Block>();
        return readBlock(c, depth + 1, *lit.code);
    case 'p': {
        if (depth >= kMaxNesting) return fail(c, "compiled literals nested too deeply");
        lit.kind = Literal::Kind::ProcBody;
        lit.body = std::make_unique<ProcBody>();
        ProcBody &body = *lit.body;
        if (!readBlock(c, depth + 1, body.block)) return false;
        int numLocals = 0;
        if (!readCount(c, "argument count", body.numArgs) || !readCount(c, "local variable count", numLocals)) {
            return false;
        }
        // Arguments are the first numArgs entries of the list of locals, so there cannot be more
        // of them than locals.
        if (body.numArgs > numLocals) return fail(c, "more arguments than local variables");
        body.locals.resize(static_cast<std::size_t>(numLocals));
        for (int k = 0; k < numLocals; ++k) {
            CompiledLocal &local = body.locals[static_cast<std::size_t>(k)];
            if (!readBytes(c, "local variable name", -1, local.name)) return false;
            int frameIndex = 0, hasDefault = 0, flags = 0;
            if (!readInt(c, "frame index", 0, std::numeric_limits<int>::max(), frameIndex) ||
                !readInt(c, "default flag", 0, 1, hasDefault) ||
                !readInt(c, "variable flags", 0, 0xffff, flags)) {
                return false;
            }
            // The stored index is redundant, since buildProcBody numbers the slots by position.
            // Requiring the two to agree keeps the variables where the code expects them.
            if (frameIndex != k) return fail(c, "local variable " + std::to_string(k) + " has frame index " +
                                                    std::to_string(frameIndex));
            // Only these two bits mean the same to every Tcl release.
            local.isArgument = (flags & 0x100) != 0;
            local.isTemporary = (flags & 0x200) != 0;
            // The argument flag must match the position exactly. With numArgs 2, locals 0 and 1
            // must carry it and have a name, and from local 2 on it must be clear.
            if (k < body.numArgs && (!local.isArgument || local.name.empty())) {
                return fail(c, "formal parameter " + std::to_string(k) + " is not a named argument");
            }
            if (k >= body.numArgs && local.isArgument) {
                return fail(c, "local variable " + std::to_string(k) + " is marked as an argument");
            }
            if (hasDefault) {
                if (k >= body.numArgs) return fail(c, "default value for a local that is no argument");
                local.defaultValue = std::make_unique<Literal>();
                // Passing depth + 1 keeps nested defaults within the same limit. A compiled
                // default is read in full and only then refused, as its kind is not known sooner.
                if (!readLiteral(c, depth + 1, *local.defaultValue)) return false;
                if (local.defaultValue->kind == Literal::Kind::ProcBody ||
                    local.defaultValue->kind == Literal::Kind::ByteCode) {
                    return fail(c, "compiled default value");
                }
            }
        }
        return true;
    }
    default:
        return fail(c, std::string("unknown object type \"") + code + "\"", c.p - 1);
    }
}

// 'L' marks a loop range and 'C' a catch range. Break, continue and catch offsets may be -1 for
// "none". Only the limits of the numbers are checked here, not whether the offsets lie inside the
// code.
bool readRanges(Cursor &c, int expected, std::vector<ExceptionRange> &ranges)
{
    if (!readDeclaredItems(c, "exception range count", expected, "inconsistent exception range count", ranges)) {
        return false;
    }
    const long long big = std::numeric_limits<int>::max();
    for (ExceptionRange &r : ranges) {
        char type = 0;
        if (!readTypeCode(c, "exception range type", type)) return false;
        if (type != 'L' && type != 'C') return fail(c, std::string("unknown exception range type: ") + type, c.p - 1);
        r.isCatch = type == 'C';
        if (!readInt(c, "nesting level", 0, big, r.nesting) || !readInt(c, "range offset", 0, big, r.codeOffset) ||
            !readInt(c, "range length", 0, big, r.numCodeBytes) ||
            !readInt(c, "break offset", -1, big, r.breakOffset) ||
            !readInt(c, "continue offset", -1, big, r.continueOffset) ||
            !readInt(c, "catch offset", -1, big, r.catchOffset)) {
            return false;
        }
    }
    return true;
}

bool readVarList(Cursor &c, std::vector<int> &vars)
{
    int numVars = 0;
    if (!readCount(c, "foreach variable count", numVars)) return false;
    // Every value list of a foreach must assign at least one variable.
    if (numVars < 1) return fail(c, "foreach list without variables");
    vars.resize(static_cast<std::size_t>(numVars));
    for (int &v : vars) {
        if (!readInt(c, "foreach variable", 0, std::numeric_limits<int>::max(), v)) return false;
    }
    return true;
}

bool readAux(Cursor &c, int expected, std::vector<AuxItem> &items)
{
    if (!readDeclaredItems(c, "aux data count", expected, "inconsistent aux data count", items)) return false;
    const long long big = std::numeric_limits<int>::max();
    for (AuxItem &item : items) {
        char type = 0;
        if (!readTypeCode(c, "aux data type", type)) return false;
        int n = 0;
        switch (type) {
        case 'F':
        case 'f':
            // Both foreach forms share one layout, except that 'F' has an extra number for its
            // first value temporary; for 'f' that field stays 0.
            item.kind = type == 'F' ? AuxItem::Kind::OldForeach : AuxItem::Kind::NewForeach;
            if (!readCount(c, "foreach list count", n)) return false;
            if (n < 1) return fail(c, "foreach without lists");
            if (type == 'F' && !readInt(c, "foreach value temporary", 0, big, item.firstValueTemp)) return false;
            if (!readInt(c, "foreach loop counter", -big, big, item.loopCtTemp)) return false;
            item.varLists.resize(static_cast<std::size_t>(n));
            for (std::vector<int> &vars : item.varLists) {
                if (!readVarList(c, vars)) return false;
            }
            break;
        case 'J': {
            item.kind = AuxItem::Kind::JumpTable;
            if (!readCount(c, "jump table size", n)) return false;
            // Reused for every entry; readBytes resizes it to each key's length, so nothing of a
            // longer earlier key remains.
            std::vector<unsigned char> key;
            for (int k = 0; k < n; ++k) {
                int offset = 0;
                // Jump offsets may be negative. The offset precedes its key in the text, and the
                // && reads them in that order.
                if (!readInt(c, "jump offset", -big, big, offset) || !readBytes(c, "jump table key", -1, key)) {
                    return false;
                }
                // buildAux hands the key to Tcl as a C string, which would end at the first zero
                // byte, so a key such as "a", zero, "b" would turn into "a".
                if (std::find(key.begin(), key.end(), 0) != key.end()) return fail(c, "jump table key with a zero byte");
                item.jumps.emplace_back(std::string(key.begin(), key.end()), offset);
            }
            break;
        }
        case 'D':
            item.kind = AuxItem::Kind::DictUpdate;
            if (!readCount(c, "dict update variable count", n)) return false;
            item.dictVars.resize(static_cast<std::size_t>(n));
            for (int &v : item.dictVars) {
                if (!readInt(c, "dict update variable", 0, big, v)) return false;
            }
            break;
        default:
            return fail(c, std::string("unknown aux data type: ") + type, c.p - 1);
        }
    }
    return true;
}

// A block starts with 13 counts, then come code, code deltas, code lengths, optional source maps,
// literals, ranges and aux items. The text carries no labels, so the order of the reads is the
// format, and a skipped part would put everything after it out of step.
bool readBlock(Cursor &c, int depth, Block &block)
{
    // Indexed in the order of `names`. Entries 1 and 6, the source byte count and command map
    // size, are checked for range but not used further.
    int counts[13];
    static const char *const names[13] = {
        "command count", "source byte count", "code byte count", "literal count",
        "exception range count", "aux data count", "command map size", "exception depth",
        "stack depth", "code delta size", "code length size", "source delta size",
        "source length size"};
    for (int k = 0; k < 13; ++k) {
        // The two source map sizes may be -1, which means the array is not in the text at all; 0
        // means it is there and empty.
        long long low = k >= 11 ? -1 : 0;
        long long high = std::numeric_limits<int>::max();
        if (!readInt(c, names[k], low, high, counts[k])) return false;
    }
    // Bounded by the text: a literal, range, aux item or command takes at
    // least one character, a code byte at least a quarter of one.
    long long room = static_cast<long long>(remaining(c));
    // Checks commands, literals, ranges and aux items. Code has its own fixed limit below, and
    // readBytes tests its size against the remaining text.
    for (int k : {0, 3, 4, 5}) {
        if (counts[k] > room) return fail(c, std::string(names[k]) + " larger than the image");
    }
    if (counts[2] > kMaxCodeBytes) {
        return fail(c, "code of " + std::to_string(counts[2]) + " bytes is more than the loader accepts");
    }
    block.numCommands = counts[0];
    block.maxExceptDepth = counts[7];
    block.maxStackDepth = counts[8];
    if (!readBytes(c, "code", counts[2], block.code)) return false;
    std::vector<unsigned char> deltas, lengths, unused;
    if (!readBytes(c, "code deltas", counts[9], deltas) || !readBytes(c, "code lengths", counts[10], lengths)) {
        return false;
    }
    // Read only to move the cursor past them. The builder writes its own source map for the
    // placeholder text.
    if ((counts[11] >= 0 && !readBytes(c, "source deltas", counts[11], unused)) ||
        (counts[12] >= 0 && !readBytes(c, "source lengths", counts[12], unused))) {
        return false;
    }
    std::vector<int> deltaValues;
    if (!decodeCommandMap(c, deltas, counts[0], "code delta", deltaValues) ||
        !decodeCommandMap(c, lengths, counts[0], "code length", block.commandLength)) {
        return false;
    }
    // Turns differences into absolute offsets: deltas 4, 10 and 3 give starts 4, 14 and 17. The
    // wide sum cannot overflow, since it is tested after each step and one delta adds at most the
    // largest int.
    long long offset = 0;
    for (int d : deltaValues) {
        offset += d;
        if (offset > std::numeric_limits<int>::max()) return fail(c, "command offset out of range");
        block.commandStart.push_back(static_cast<int>(offset));
    }
    if (!readDeclaredItems(c, "literal count", counts[3], "inconsistent object array size", block.literals)) {
        return false;
    }
    for (Literal &lit : block.literals) {
        // The depth is passed on unchanged; readLiteral adds one when it opens a nested block.
        if (!readLiteral(c, depth, lit)) return false;
    }
    // The ranges precede the aux items in the text, and && stops at the first failure.
    return readRanges(c, counts[4], block.ranges) && readAux(c, counts[5], block.aux);
}

// parseRelease --
//   Parses "major.minor" with small decimal parts.
bool parseRelease(const std::string &word, int &major, int &minor)
{
    unsigned a = 0, b = 0;
    char extra = 0;
    // The %c is there to detect trailing text: "8.6" converts two items and passes, "8.6.1"
    // converts three and "8" only one, so both of those fail. The length limit turns away overlong
    // words before they are scanned.
    if (word.size() > 9 || std::sscanf(word.c_str(), "%2u.%2u%c", &a, &b, &extra) != 2) return false;
    major = static_cast<int>(a);
    minor = static_cast<int>(b);
    return true;
}

// readSignature --
//   The signature line: `TclPro ByteCode F B CMPVER TCLVER` (formats 1
//   and 2) or `TclPro ByteCode 3 CMPVER TCLVER`.
bool readSignature(Cursor &c, TclRelease running, Image &image)
{
    skipSpace(c);
    // The signature must end with a newline, so a one-line text without one is refused at once.
    // Errors in this function are stored directly and carry no line number.
    const char *lineEnd = static_cast<const char *>(std::memchr(c.p, '\n', remaining(c)));
    if (!lineEnd) {
        c.error = "bad image signature in bytecode";
        return false;
    }
    std::vector<std::string> words;
    std::string word;
    // Runs up to and including the newline, so that the last word is stored too. A CR counts as a
    // space, which makes CR LF endings work.
    for (const char *q = c.p; q <= lineEnd; ++q) {
        if (q == lineEnd || isSpace(*q)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(*q);
        }
    }
    c.p = lineEnd + 1;
    // At least five words must exist before words[2] is looked at; the exact number depends on the
    // format and is checked further down.
    if (words.size() < 5 || words[0] != "TclPro" || words[1] != "ByteCode" || words[2].size() != 1 ||
        words[2][0] < '0' || words[2][0] > '9') {
        c.error = "bad image signature in bytecode";
        return false;
    }
    image.format = words[2][0] - '0';
    if (image.format < 1 || image.format > 3) {
        c.error = "unsupported bytecode version: " + words[2];
        return false;
    }
    // Formats 1 and 2 have one more number than format 3. The Tcl version is the last word in each
    // of them, hence words.back(); the words between it and the format are not interpreted.
    std::size_t expectedWords = image.format == 3 ? 5 : 6;
    int major = 0, minor = 0;
    if (words.size() != expectedWords || !parseRelease(words.back(), major, minor)) {
        c.error = "bad image signature in bytecode";
        return false;
    }
    // Code from an older minor release of the same major version is accepted, newer code is not.
    // With 86 running, 8.4 passes while 8.7 and 9.0 are refused.
    if (major != running / 10 || minor > running % 10) {
        c.error = "unable to load bytecode generated for Tcl " + words.back() + " into Tcl " +
                  std::to_string(running / 10) + "." + std::to_string(running % 10);
        return false;
    }
    // The minor part is a single digit by now, because it is no greater than that of the running
    // release, so 8.4 becomes 84 without ambiguity.
    image.release = major * 10 + minor;
    // A format-1 file comes from Tcl 8.0-8.3, whatever its version says.
    if (image.format == 1 && image.release > 83) image.release = 83;
    return true;
}

} // namespace

// Reads the signature first, as an unsuitable release should be reported before any block is
// parsed. `error` is set only on failure, and `image` may then be partly filled and should be
// dropped.
bool readImage(const char *text, std::size_t length, TclRelease running, Image &image,
               std::string &error)
{
    Cursor c{text, text, text + length, std::string()};
    bool ok = readSignature(c, running, image) && readBlock(c, 0, image.top);
    if (ok) {
        // White space may follow the last item; anything else fails, so the whole text must be
        // accounted for.
        skipSpace(c);
        if (c.p != c.end) ok = fail(c, "text after the end of the bytecode");
    }
    if (!ok) error = c.error;
    return ok;
}

} // namespace tbc
