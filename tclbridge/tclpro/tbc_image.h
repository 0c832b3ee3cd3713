// tbc_image.h --
//
//	The decoded contents of a precompiled script image: plain records
//	that the reader fills from the text, the verifier checks and the
//	builder turns into Tcl's own ByteCode and Proc records. Nothing here
//	refers to an interpreter.

#ifndef VELTCL_TBC_IMAGE_H
#define VELTCL_TBC_IMAGE_H

#include <memory>
#include <string>
#include <vector>

namespace tbc {

// The Tcl release whose instruction set a file uses, as major*10+minor
// (80 to 86).
using TclRelease = int;

struct Block;
struct ProcBody;

// One entry of a literal table.
struct Literal {
    enum class Kind { String, Int, Double, ByteCode, ProcBody };
    Kind kind = Kind::String;
    std::string text;                 // string, int and double literals
    std::unique_ptr<Block> code;      // 'c' literals
    std::unique_ptr<ProcBody> body;   // 'p' literals
};

struct ExceptionRange {
    bool isCatch = false;
    int nesting = 0;
    int codeOffset = 0;
    int numCodeBytes = 0;
    int breakOffset = -1;
    int continueOffset = -1;
    int catchOffset = -1;
};

// One aux data item; which fields mean something depends on the kind.
struct AuxItem {
    enum class Kind { OldForeach, NewForeach, JumpTable, DictUpdate };
    Kind kind = Kind::OldForeach;
    int firstValueTemp = 0;                 // old foreach
    int loopCtTemp = 0;                     // both foreach kinds
    std::vector<std::vector<int>> varLists; // both foreach kinds
    std::vector<std::pair<std::string, int>> jumps; // key, offset
    std::vector<int> dictVars;              // dict update
};

// A ByteCode block: code, command map, tables.
struct Block {
    int numCommands = 0;
    int maxExceptDepth = 0;
    int maxStackDepth = 0;
    std::vector<unsigned char> code;
    std::vector<int> commandStart;   // decoded from the code deltas
    std::vector<int> commandLength;
    std::vector<Literal> literals;
    std::vector<ExceptionRange> ranges;
    std::vector<AuxItem> aux;
    // Set by the verifier: what the code really needs (at least the
    // declared values).
    int stackDepthNeeded = 0;
    int exceptDepthNeeded = 0;
};

struct CompiledLocal {
    std::string name;
    bool isArgument = false;
    bool isTemporary = false;
    std::unique_ptr<Literal> defaultValue;
};

// A precompiled procedure body ('p' literal).
struct ProcBody {
    Block block;
    int numArgs = 0;
    std::vector<CompiledLocal> locals;
};

// A whole image: its signature and the top-level block.
struct Image {
    int format = 0;             // 1, 2 or 3
    TclRelease release = 0;     // Tcl version that compiled it
    Block top;
};

} // namespace tbc

#endif
