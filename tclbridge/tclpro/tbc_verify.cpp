// tbc_verify.cpp --
//
//	The verifier of decoded bytecode. Tcl's engine trusts its input
//	completely, so everything it will rely on is checked here: the
//	instruction stream decodes with the file's instruction set and ends
//	exactly at the end of the code, every operand is in range, jumps land
//	on instruction boundaries, and an abstract run over every path
//	(including the edges that errors, break and continue take through the
//	exception ranges) tracks the operand stack depth, the catch stack,
//	the objects that foreach loops and argument expansion keep on the
//	stack, and the local slots that hold loop counters and dict
//	iterators. Instructions whose safety depends on run-time values this
//	model cannot follow are refused.

#include "tbc_verify.h"

#include <algorithm>
#include <climits>
#include <deque>

#include "tcl_internals.h"

namespace tbc {
namespace {

// Number of arguments of the built-in math functions of Tcl 8.0-8.4,
// by the index callBuiltinFunc1 uses.
const int kBuiltinArity[] = {1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1,
                            2, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
// Taken from the array so that the bound and the table cannot drift apart. checkOperands refuses
// an index of kNumBuiltins or more, which is what lets step index kBuiltinArity without a test of
// its own.
const int kNumBuiltins = sizeof kBuiltinArity / sizeof kBuiltinArity[0];

// The classes `string is` knows (operand of strclass) and the clocks of
// clockRead.
const int kNumStringClasses = 13;
const int kNumClocks = 4;

// lastOpcode --
//   The highest opcode each Tcl release compiles to.
int lastOpcode(TclRelease release)
{
    // A release is written as two digits, so 84 is Tcl 8.4. One upper bound per release is enough
    // because later releases add their opcodes after the existing ones; everything up to the bound
    // is accepted by decode.
    if (release <= 83) return INST_PUSH_RETURN_CODE;
    if (release == 84) return INST_LSET_FLAT;
    if (release == 85) return INST_EXIST_STK;
    return INST_CLOCK_READ;
}

// Table of the Tcl library in use, indexed by opcode. It has no bound of its own here, so an
// opcode must pass the lastOpcode test in decode before it is used as an index.
const InstructionDesc *instructionTable()
{
    return static_cast<const InstructionDesc *>(TclGetInstructionTable());
}

// One decoded instruction. Operands are widened to long long so that signed offsets and full
// unsigned 32-bit indexes both keep their value, and sums with pc cannot wrap.
struct Instr {
    int pc = 0;
    int op = 0;
    int length = 0;
    long long operand[2] = {0, 0};
};

// Objects that an instruction sequence keeps on the operand stack and
// later instructions rely on: a foreach loop's two state objects, or the
// start of an argument expansion.
struct Marker {
    bool isForeach = false;
    int depth = 0;  // foreach: depth with the state objects; expand: depth at the start
    int aux = 0;    // foreach: its aux item
    int floor = 0;  // expand: nothing below this may be touched any more
    bool collects = false; // foreach: a fresh list lies under its value lists (lmap)
    // merge compares whole marker stacks with this, so all fields take part. Two paths that agree
    // on the depth but differ in, say, the expansion floor are refused instead of being
    // reconciled.
    bool operator==(const Marker &o) const
    {
        return isForeach == o.isForeach && depth == o.depth && aux == o.aux && floor == o.floor &&
               collects == o.collects;
    }
};

// A catch that is open on the current path. The depth is the one to which the stack is unwound
// when an instruction in the range raises an exception.
struct CatchEntry {
    int range = 0;
    int depth = 0;
    std::size_t markers = 0; // markers on the stack at the beginCatch4
    bool operator==(const CatchEntry &o) const
    {
        return range == o.range && depth == o.depth && markers == o.markers;
    }
};

// What is known just before an instruction executes, on whichever path led there. Positions count
// from zero at the stack base, so with a depth of 3 the top item is at position 2.
struct State {
    bool reached = false;
    int depth = 0;
    // The stack may hold as few as this: an instruction that fails after
    // popping operands pushed before its beginCatch4 leaves the handler
    // below the depth the catch recorded (Tcl only ever unwinds to it).
    int minDepth = 0;
    // Innermost last, like markers below.
    std::vector<CatchEntry> catches;
    std::vector<Marker> markers;
    // Indexed by local slot, and empty when the block has no loop counter or iterator slots. The
    // states of one run are copies derived from a single start state, so their vectors have equal
    // length and merge can walk two of them together.
    std::vector<char> ready; // special local slots holding what their reader expects
    // Right after an exception was caught, before anything but the push
    // of its result, code and options.
    bool afterException = false;
    // Stack position of the options of a caught exception, or -1: a
    // returnStk given them never continues with the next instruction.
    int exceptionOptionsAt = -1;
    // Stack position of a list that `list 0` made and nothing touched
    // since, or -1: only such a list may collect lmap's results, which
    // Tcl appends to in place.
    int freshListAt = -1;
};

// Purpose of a local slot. A slot with one of the two special uses may not be given the other, nor
// be touched by ordinary instructions.
enum class SlotUse { Plain, LoopCounter, DictIterator };

// Checks one block and is used once. The static checks fill instrs_, indexAt_ and slotUse_, and
// flow then walks the instructions relying on those checks, so the order in run matters. The block
// is held by reference and has to outlive the object; blocks nested in its literals get verifiers
// of their own.
class Verifier {
public:
    // Without a procedure the local count is zero, so checkLocal then refuses whatever slot an
    // instruction names.
    Verifier(const Block &block, TclRelease release, const ProcBody *proc, std::string where)
        : block_(block), release_(release), proc_(proc), where_(std::move(where)),
          numLocals_(proc ? static_cast<int>(proc->locals.size()) : 0)
    {
    }

    bool run(std::string &error, int &stackNeeded, int &exceptNeeded);

private:
    // Keeps the first message, so a caller that fails again on the way out cannot hide the cause.
    // It returns false to allow `return fail(...)`; a negative pc means the problem belongs to no
    // particular instruction and is left out of the text.
    bool fail(int pc, const std::string &what)
    {
        if (error_.empty()) {
            error_ = "bad bytecode in " + where_ + (pc >= 0 ? " at pc " + std::to_string(pc) : std::string()) +
                     ": " + what;
        }
        return false;
    }
    bool decode();
    bool checkOperands(const Instr &in);
    bool checkCommandMap();
    bool checkRanges();
    bool checkAux();
    bool checkSpecialSlots();
    bool checkProcBodyPushes();
    bool flow();
    bool step(std::size_t index, const State &in);
    bool merge(int pc, const State &s);
    // Takes a long long so that callers can pass an unchecked sum. The offset just past the last
    // byte is not a boundary; callers that accept the end of the code have to test for it
    // separately.
    bool isBoundary(long long pc) const
    {
        return pc >= 0 && pc < static_cast<long long>(block_.code.size()) && indexAt_[static_cast<std::size_t>(pc)] >= 0;
    }
    bool checkTarget(const Instr &in, long long target, const char *what)
    {
        if (!isBoundary(target)) {
            return fail(in.pc, std::string(what) + " target " + std::to_string(target) +
                                   " is not an instruction of the code");
        }
        return true;
    }
    // With 3 locals the slots 0 to 2 pass and 3 is refused.
    bool checkLocal(const Instr &in, long long slot)
    {
        if (slot < 0 || slot >= numLocals_) {
            return fail(in.pc, "local variable index " + std::to_string(slot) + " out of range (" +
                                   std::to_string(numLocals_) + " locals)");
        }
        return true;
    }
    const AuxItem *auxOf(const Instr &in, AuxItem::Kind kind, const char *kindName);
    int innermostRange(int pc, bool catchOnly) const;

    const Block &block_;
    TclRelease release_;
    const ProcBody *proc_;
    std::string where_;
    int numLocals_;
    std::string error_;
    std::vector<Instr> instrs_;
    std::vector<int> indexAt_;  // code offset -> instruction index, -1 inside an instruction
    std::vector<SlotUse> slotUse_;
    // One state per entry of instrs_, at the same index. A state with reached still false after
    // flow belongs to an instruction no path leads to.
    std::vector<State> states_;
    // Instructions whose state changed since they were last stepped. An index may be queued twice;
    // the second visit then merely repeats the work.
    std::deque<std::size_t> work_;
    int maxDepth_ = 0;
    int maxCatches_ = 0;
};

// Cuts the code into instructions from offset 0 and records where each begins. The other checks
// turn offsets into instructions through indexAt_, so this has to succeed before them.
bool Verifier::decode()
{
    const InstructionDesc *table = instructionTable();
    const std::vector<unsigned char> &code = block_.code;
    indexAt_.assign(code.size(), -1);
    if (code.empty()) return fail(-1, "no code");
    instrs_.reserve(code.size() / 2 + 1);
    std::size_t pc = 0;
    while (pc < code.size()) {
        Instr in;
        in.pc = static_cast<int>(pc);
        in.op = code[pc];
        // Tested before the table is indexed, since the byte comes straight from the image.
        if (in.op > lastOpcode(release_)) {
            return fail(in.pc, "unknown instruction " + std::to_string(in.op) + " for Tcl " +
                                   std::to_string(release_ / 10) + "." + std::to_string(release_ % 10));
        }
        const InstructionDesc &d = table[in.op];
        in.length = d.numBytes;
        // Makes the operand reads below stay inside the code. With 10 bytes of code and a 5-byte
        // instruction at pc 8, only 2 bytes remain and the image is refused.
        if (code.size() - pc < static_cast<std::size_t>(in.length)) {
            return fail(in.pc, std::string("instruction ") + d.name + " runs past the end of the code");
        }
        std::size_t at = pc + 1;
        for (int k = 0; k < d.numOperands && k < 2; ++k) {
            long long v = 0;
            switch (d.opTypes[k]) {
            // Sign-extended: the byte 0xFE becomes -2, which a short backward jump needs.
            case OPERAND_INT1:
            case OPERAND_OFFSET1:
                v = static_cast<signed char>(code[at]);
                at += 1;
                break;
            case OPERAND_UINT1:
            case OPERAND_LVT1:
            case OPERAND_LIT1:
            case OPERAND_SCLS1:
                v = code[at];
                at += 1;
                break;
            // Big-endian, and put together as unsigned because shifting a set bit into the sign
            // position of an int is not portable. The bytes FF FF FF FE end up as -2.
            case OPERAND_INT4:
            case OPERAND_OFFSET4:
            case OPERAND_IDX4: {
                std::uint32_t u = (std::uint32_t(code[at]) << 24) | (std::uint32_t(code[at + 1]) << 16) |
                                  (std::uint32_t(code[at + 2]) << 8) | code[at + 3];
                v = static_cast<std::int32_t>(u);
                at += 4;
                break;
            }
            // The remaining types are read as unsigned, so FF FF FF FE is 4294967294 and not -2.
            // Later range checks on literals and counts can therefore leave out the test for
            // negative values.
            default: {
                std::uint32_t u = (std::uint32_t(code[at]) << 24) | (std::uint32_t(code[at + 1]) << 16) |
                                  (std::uint32_t(code[at + 2]) << 8) | code[at + 3];
                v = u;
                at += 4;
                break;
            }
            }
            in.operand[k] = v;
        }
        // Set before the push, so the value is the position the instruction is about to get. Bytes
        // that belong to operands keep -1, which is how a jump into the middle of an instruction
        // is noticed.
        indexAt_[pc] = static_cast<int>(instrs_.size());
        instrs_.push_back(in);
        pc += static_cast<std::size_t>(in.length);
    }
    return true;
}

// Reads the index from operand 0 and returns null after recording the error, so callers have only
// to return false. Matching the kind matters because the fields of an item mean different things
// for different kinds.
const AuxItem *Verifier::auxOf(const Instr &in, AuxItem::Kind kind, const char *kindName)
{
    long long index = in.operand[0];
    if (index < 0 || index >= static_cast<long long>(block_.aux.size())) {
        fail(in.pc, "aux data index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    const AuxItem &item = block_.aux[static_cast<std::size_t>(index)];
    if (item.kind != kind) {
        fail(in.pc, "aux data item " + std::to_string(index) + " is not " + kindName);
        return nullptr;
    }
    return &item;
}

// checkOperands --
//   Static checks of one instruction's operands.
bool Verifier::checkOperands(const Instr &in)
{
    // Works in two passes: first by operand type, which covers literals, locals and jumps of all
    // instructions alike, then by opcode for limits the table does not express. All of the code
    // must be decoded already, because a forward jump is looked up in indexAt_.
    const InstructionDesc &d = instructionTable()[in.op];
    for (int k = 0; k < d.numOperands && k < 2; ++k) {
        long long v = in.operand[k];
        switch (d.opTypes[k]) {
        case OPERAND_LIT1:
        case OPERAND_LIT4:
            if (v >= static_cast<long long>(block_.literals.size())) {
                return fail(in.pc, "literal index " + std::to_string(v) + " out of range (" +
                                       std::to_string(block_.literals.size()) + " literals)");
            }
            break;
        case OPERAND_LVT1:
        case OPERAND_LVT4:
            if (!checkLocal(in, v)) return false;
            break;
        case OPERAND_OFFSET1:
        case OPERAND_OFFSET4:
            // Offsets count from the start of the jump itself, not from the instruction after it:
            // an offset of -12 at pc 20 leads to 8.
            if (!checkTarget(in, in.pc + v, "jump")) return false;
            break;
        case OPERAND_SCLS1:
            if (v >= kNumStringClasses) return fail(in.pc, "unknown string class " + std::to_string(v));
            break;
        default:
            break;
        }
    }
    switch (in.op) {
    case INST_STR_CONCAT1:
    case INST_INVOKE_STK1:
    case INST_INVOKE_STK4:
    case INST_CALL_FUNC1:
    case INST_LIST_INDEX_MULTI:
    case INST_LSET_FLAT:
    case INST_INVOKE_REPLACE:
    case INST_TAILCALL:
    case INST_TCLOO_NEXT:
    case INST_TCLOO_NEXT_CLASS:
    case INST_CONCAT_STK:
    case INST_DICT_GET:
    case INST_DICT_SET:
    case INST_DICT_UNSET:
    case INST_DICT_EXISTS:
        // The upper limit leaves room for step to narrow the count to int and add one to it
        // without overflow. The lower limit rules out, for example, an invocation with no command
        // word.
        if (in.operand[0] < 1 || in.operand[0] > INT_MAX / 2) {
            return fail(in.pc, std::string("bad word count ") + std::to_string(in.operand[0]) + " of " + d.name);
        }
        if (in.op == INST_INVOKE_REPLACE && in.operand[1] > in.operand[0]) {
            return fail(in.pc, "invokeReplace replaces more words than it has");
        }
        break;
    case INST_LIST:
    case INST_OVER:
    case INST_REVERSE:
        // Zero is allowed for these three; `list 0` in particular is how an empty list for lmap is
        // made.
        if (in.operand[0] > INT_MAX / 2) return fail(in.pc, std::string("bad count of ") + d.name);
        break;
    case INST_CALL_BUILTIN_FUNC1:
        if (in.operand[0] >= kNumBuiltins) {
            return fail(in.pc, "unknown built-in math function " + std::to_string(in.operand[0]));
        }
        break;
    case INST_CLOCK_READ:
        if (in.operand[0] >= kNumClocks) return fail(in.pc, "unknown clock " + std::to_string(in.operand[0]));
        break;
    case INST_FOREACH_STEP4: {
        // Tcl carries out the conditional jump after foreach_step4 as part of that instruction, so
        // any other instruction there would be read as if it were a jump.
        std::size_t next = static_cast<std::size_t>(indexAt_[static_cast<std::size_t>(in.pc)]) + 1;
        if (next >= instrs_.size() ||
            (instrs_[next].op != INST_JUMP_FALSE1 && instrs_[next].op != INST_JUMP_FALSE4)) {
            return fail(in.pc, "foreach_step4 not followed by jumpFalse");
        }
        if (!auxOf(in, AuxItem::Kind::OldForeach, "old foreach information")) return false;
        break;
    }
    case INST_FOREACH_START4:
        if (!auxOf(in, AuxItem::Kind::OldForeach, "old foreach information")) return false;
        break;
    case INST_FOREACH_START:
        if (!auxOf(in, AuxItem::Kind::NewForeach, "foreach information")) return false;
        break;
    case INST_DICT_UPDATE_START:
    case INST_DICT_UPDATE_END: {
        // auxOf looks at operand 0, while the dict update instructions name their aux item in
        // operand 1 and a local slot in operand 0. The copy puts the index where auxOf expects it.
        Instr aux = in;
        aux.operand[0] = in.operand[1];
        if (!auxOf(aux, AuxItem::Kind::DictUpdate, "dict update information")) return false;
        break;
    }
    case INST_JUMP_TABLE: {
        const AuxItem *item = auxOf(in, AuxItem::Kind::JumpTable, "a jump table");
        if (!item) return false;
        // Entries hold offsets relative to this instruction, like ordinary jumps. Once they have
        // passed here, step can follow them without checking again.
        for (const auto &entry : item->jumps) {
            if (!checkTarget(in, static_cast<long long>(in.pc) + entry.second, "jump table")) return false;
        }
        break;
    }
    // The index is tested before the range is looked at. Since a loop range is refused, the
    // entries step puts on its catch stack refer to catch ranges.
    case INST_BEGIN_CATCH4:
        if (in.operand[0] >= static_cast<long long>(block_.ranges.size()) ||
            !block_.ranges[static_cast<std::size_t>(in.operand[0])].isCatch) {
            return fail(in.pc, "beginCatch4 names no catch range");
        }
        break;
    case INST_START_CMD: {
        long long end = in.pc + in.operand[0];
        if (end != static_cast<long long>(block_.code.size()) && !checkTarget(in, end, "startCommand")) return false;
        break;
    }
    case INST_RETURN_CODE_BRANCH:
        // Trusts a return code on the stack that this check cannot
        // follow; Tcl aborts the process when it is wrong.
        return fail(in.pc, std::string("unsupported instruction ") + d.name);
    default:
        break;
    }
    return true;
}

bool Verifier::checkCommandMap()
{
    // Sizes are compared first because the loop below indexes both vectors by command number.
    if (static_cast<int>(block_.commandStart.size()) != block_.numCommands ||
        static_cast<int>(block_.commandLength.size()) != block_.numCommands) {
        return fail(-1, "command map does not match the command count");
    }
    long long size = static_cast<long long>(block_.code.size());
    for (int k = 0; k < block_.numCommands; ++k) {
        long long start = block_.commandStart[static_cast<std::size_t>(k)];
        long long length = block_.commandLength[static_cast<std::size_t>(k)];
        // A command may end exactly at the end of the code, as the last one normally does: start
        // 12 and length 8 fit in 20 bytes.
        if (start + length > size || !isBoundary(start)) {
            return fail(-1, "command " + std::to_string(k) + " does not lie on the code");
        }
    }
    return true;
}

// Establishes what innermostRange and the exception edges of step depend on: ranges made of whole
// instructions, targets that are instructions, and proper nesting with outer ranges first.
bool Verifier::checkRanges()
{
    long long size = static_cast<long long>(block_.code.size());
    for (std::size_t i = 0; i < block_.ranges.size(); ++i) {
        const ExceptionRange &r = block_.ranges[i];
        std::string name = "exception range " + std::to_string(i);
        long long end = static_cast<long long>(r.codeOffset) + r.numCodeBytes;
        // The end is exclusive and may equal the code size, where no instruction begins; anywhere
        // else it has to be a boundary. In 20 bytes of code, offset 12 with 8 bytes is fine, while
        // an end at 18 needs an instruction starting at 18.
        if (r.numCodeBytes < 1 || !isBoundary(r.codeOffset) || end > size || (end < size && !isBoundary(end))) {
            return fail(-1, name + " does not cover whole instructions");
        }
        if (r.nesting > block_.maxExceptDepth) return fail(-1, name + " nested deeper than the declared depth");
        // A catch range uses its catch target and a loop range its break and continue targets, so
        // only those are tested. A continue offset of -1 stands for a loop range that has no
        // continue target.
        if (r.isCatch ? !isBoundary(r.catchOffset)
                      : (!isBoundary(r.breakOffset) || (r.continueOffset != -1 && !isBoundary(r.continueOffset)))) {
            return fail(-1, name + " has a target outside the code");
        }
        // Tcl takes the last range that contains the pc: enclosing ranges
        // must come first.
        for (std::size_t j = 0; j < i; ++j) {
            const ExceptionRange &q = block_.ranges[j];
            long long qEnd = static_cast<long long>(q.codeOffset) + q.numCodeBytes;
            // With q covering 0 to 30 and r covering 10 to 20, r is inside and passes. In the
            // opposite order neither test holds and the block is refused, because the backward
            // search at pc 15 would pick the outer range. Two identical ranges count as nested.
            bool disjoint = end <= q.codeOffset || qEnd <= r.codeOffset;
            bool inside = q.codeOffset <= r.codeOffset && end <= qEnd;
            if (!disjoint && !inside) {
                return fail(-1, name + " overlaps exception range " + std::to_string(j) +
                                    " without being nested in it");
            }
        }
    }
    return true;
}

bool Verifier::checkAux()
{
    for (std::size_t i = 0; i < block_.aux.size(); ++i) {
        const AuxItem &item = block_.aux[i];
        std::string name = "aux data item " + std::to_string(i);
        // Gives checkLocal an instruction to report on; the pc of -1 keeps a position out of the
        // message, as aux items belong to no single instruction.
        Instr at;
        at.pc = -1;
        switch (item.kind) {
        case AuxItem::Kind::OldForeach:
            // The old foreach keeps its value lists in consecutive slots, one per variable list.
            // With a first slot of 4 and 3 lists it uses 4, 5 and 6, so at least 7 locals are
            // needed. The sum is made in long long so that a huge first slot cannot wrap.
            if (item.firstValueTemp < 0 ||
                static_cast<long long>(item.firstValueTemp) + static_cast<long long>(item.varLists.size()) > numLocals_ ||
                !checkLocal(at, item.loopCtTemp)) {
                return fail(-1, name + ": foreach temporaries out of range");
            }
            [[fallthrough]];
        // loopCtTemp is not tested as a slot for this kind: here it is a jump distance, which step
        // checks when it follows the loop.
        case AuxItem::Kind::NewForeach:
            for (const std::vector<int> &vars : item.varLists) {
                for (int v : vars) {
                    if (!checkLocal(at, v)) return false;
                }
            }
            break;
        case AuxItem::Kind::DictUpdate:
            for (int v : item.dictVars) {
                if (!checkLocal(at, v)) return false;
            }
            break;
        case AuxItem::Kind::JumpTable:
            // Tcl keeps a jump table as a hash table with one entry per key, so two entries for
            // the same key could not both exist. Each key is compared with those before it.
            for (std::size_t a = 0; a < item.jumps.size(); ++a) {
                for (std::size_t b = 0; b < a; ++b) {
                    if (item.jumps[a].first == item.jumps[b].first) return fail(-1, name + ": duplicate jump table key");
                }
            }
            break;
        }
    }
    return true;
}

// checkSpecialSlots --
//   Loop counters of the old foreach and dict iterators live in local slots
//   whose contents Tcl reads without checking; only their own instructions
//   may touch those slots, and only unnamed temporaries qualify.
bool Verifier::checkSpecialSlots()
{
    // Runs in two rounds, claims first and uses second, because an ordinary instruction may touch
    // a slot earlier in the code than the instruction that claims it. Needs proc_, so run calls it
    // only when there are locals.
    slotUse_.assign(static_cast<std::size_t>(numLocals_), SlotUse::Plain);
    // Claiming a slot again for the same use is fine, as dictFirst, dictNext and dictDone of one
    // loop all do. Arguments fill the first numArgs slots and are ruled out even when they have no
    // name, since the caller supplies their values.
    auto claim = [&](int pc, long long slot, SlotUse use) {
        SlotUse &u = slotUse_[static_cast<std::size_t>(slot)];
        if (u != SlotUse::Plain && u != use) return fail(pc, "local slot " + std::to_string(slot) + " used for two purposes");
        const CompiledLocal &local = proc_->locals[static_cast<std::size_t>(slot)];
        if (!local.name.empty() || static_cast<int>(slot) < proc_->numArgs) {
            return fail(pc, "local slot " + std::to_string(slot) + " must be an unnamed temporary");
        }
        u = use;
        return true;
    };
    for (const AuxItem &item : block_.aux) {
        // The old foreach instructions name an aux item and not a slot, so their counters are
        // claimed from the aux data.
        if (item.kind == AuxItem::Kind::OldForeach && !claim(-1, item.loopCtTemp, SlotUse::LoopCounter)) return false;
    }
    for (const Instr &in : instrs_) {
        if (in.op == INST_DICT_FIRST || in.op == INST_DICT_NEXT || in.op == INST_DICT_DONE) {
            if (!claim(in.pc, in.operand[0], SlotUse::DictIterator)) return false;
        }
    }
    auto plain = [&](int pc, long long slot) {
        if (slotUse_[static_cast<std::size_t>(slot)] != SlotUse::Plain) {
            return fail(pc, "local slot " + std::to_string(slot) + " of a loop is used by another instruction");
        }
        return true;
    };
    const InstructionDesc *table = instructionTable();
    for (const Instr &in : instrs_) {
        // Their slot operand was claimed in the round above, so testing it for plain use would
        // refuse the very instructions that own it.
        if (in.op == INST_DICT_FIRST || in.op == INST_DICT_NEXT || in.op == INST_DICT_DONE) continue;
        // An iterator may also be discarded by unsetting its slot; step then treats the slot as no
        // longer ready. Loop counters get no such exception.
        if (in.op == INST_UNSET_SCALAR &&
            slotUse_[static_cast<std::size_t>(in.operand[1])] == SlotUse::DictIterator) {
            continue;
        }
        const InstructionDesc &d = table[in.op];
        for (int k = 0; k < d.numOperands && k < 2; ++k) {
            if ((d.opTypes[k] == OPERAND_LVT1 || d.opTypes[k] == OPERAND_LVT4) && !plain(in.pc, in.operand[k])) {
                return false;
            }
        }
    }
    // Loops and dict update write these variables through the aux data, where the operand test
    // above cannot see them. A loop variable placed in a counter's slot would overwrite the
    // counter.
    for (const AuxItem &item : block_.aux) {
        for (const std::vector<int> &vars : item.varLists) {
            for (int v : vars) {
                if (!plain(-1, v)) return false;
            }
        }
        for (int v : item.dictVars) {
            if (!plain(-1, v)) return false;
        }
        if (item.kind == AuxItem::Kind::OldForeach) {
            for (std::size_t k = 0; k < item.varLists.size(); ++k) {
                if (!plain(-1, item.firstValueTemp + static_cast<long long>(k))) return false;
            }
        }
    }
    return true;
}

// checkProcBodyPushes --
//   A procedure body literal may only be the body word of one
//   `tbcload::bcproc NAME ARGS BODY` command.
bool Verifier::checkProcBodyPushes()
{
    // Counts the pushes of each literal across the whole block, so a second use is refused even
    // when it has the right shape.
    std::vector<int> uses(block_.literals.size(), 0);
    for (std::size_t i = 0; i < instrs_.size(); ++i) {
        const Instr &in = instrs_[i];
        if (in.op != INST_PUSH1 && in.op != INST_PUSH4) continue;
        std::size_t lit = static_cast<std::size_t>(in.operand[0]);
        if (block_.literals[lit].kind != Literal::Kind::ProcBody) continue;
        // Expects four pushes in a row followed by invokeStk1 4: the command name at i-3, NAME at
        // i-2, ARGS at i-1 and the body at i. The i >= 3 test comes first and keeps the look back
        // inside instrs_.
        bool shaped = i >= 3 && i + 1 < instrs_.size() && instrs_[i + 1].op == INST_INVOKE_STK1 &&
                      instrs_[i + 1].operand[0] == 4;
        for (std::size_t k = 1; shaped && k <= 3; ++k) {
            shaped = instrs_[i - k].op == INST_PUSH1 || instrs_[i - k].op == INST_PUSH4;
        }
        if (shaped) {
            // The index was already checked by checkOperands. Only the command word has to be a
            // given text; NAME and ARGS may be any pushed literal.
            const Literal &cmd = block_.literals[static_cast<std::size_t>(instrs_[i - 3].operand[0])];
            shaped = cmd.kind == Literal::Kind::String && cmd.text == "tbcload::bcproc";
        }
        if (!shaped) return fail(in.pc, "procedure body literal used outside tbcload::bcproc");
        if (++uses[lit] > 1) return fail(in.pc, "procedure body literal " + std::to_string(lit) + " used twice");
    }
    return true;
}

// innermostRange --
//   The last range containing pc, as Tcl searches; -1 if none.
int Verifier::innermostRange(int pc, bool catchOnly) const
{
    // Counts down, so the first hit is the innermost range given the order that checkRanges
    // enforces. With catchOnly set, loop ranges are passed over and a catch around a loop is found
    // from inside that loop.
    for (std::size_t i = block_.ranges.size(); i-- > 0;) {
        const ExceptionRange &r = block_.ranges[i];
        if (pc >= r.codeOffset && pc < static_cast<long long>(r.codeOffset) + r.numCodeBytes &&
            (!catchOnly || r.isCatch)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Brings a state to the instruction at pc. The first arrival is stored as it is. Later ones must
// agree on depth, catches and markers, and for the rest the stored state is reduced to what holds
// on both paths. Anything new puts the instruction back in the queue.
bool Verifier::merge(int pc, const State &s)
{
    if (!isBoundary(pc)) return fail(pc, "control reaches a point that is no instruction");
    std::size_t index = static_cast<std::size_t>(indexAt_[static_cast<std::size_t>(pc)]);
    State &have = states_[index];
    if (!have.reached) {
        // Set after the copy because the start state arrives with reached still false.
        have = s;
        have.reached = true;
        work_.push_back(index);
        return true;
    }
    if (have.depth != s.depth) {
        return fail(pc, "stack differs between paths (depth " + std::to_string(have.depth) + " and " +
                            std::to_string(s.depth) + ")");
    }
    if (have.catches != s.catches) return fail(pc, "catch nesting differs between paths");
    if (have.markers != s.markers) return fail(pc, "loop or expansion state differs between paths");
    bool changed = false;
    // Takes the lower guarantee: if one path ensures 5 items and another only 3, the instruction
    // has to manage with 3.
    if (s.minDepth < have.minDepth) {
        have.minDepth = s.minDepth;
        changed = true;
    }
    // A slot counts as filled only if it is filled on both paths. Flags are cleared here and never
    // set, so a loop in the code cannot make its states alternate.
    for (std::size_t k = 0; k < have.ready.size(); ++k) {
        if (have.ready[k] && !s.ready[k]) {
            have.ready[k] = 0;
            changed = true;
        }
    }
    if (have.afterException && !s.afterException) {
        have.afterException = false;
        changed = true;
    }
    // Two different positions leave neither certain, so the knowledge is dropped; once it is -1 it
    // stays so. The options position below is handled the same way.
    if (have.freshListAt != s.freshListAt && have.freshListAt != -1) {
        have.freshListAt = -1;
        changed = true;
    }
    if (have.exceptionOptionsAt != s.exceptionOptionsAt && have.exceptionOptionsAt != -1) {
        have.exceptionOptionsAt = -1;
        changed = true;
    }
    if (changed) work_.push_back(index);
    return true;
}

// Opcodes missing from this list are treated as able to raise, which at worst adds a needless
// edge. beginCatch4 has to be listed: inside its own range it would otherwise be required to find
// its catch already open.
bool cannotRaise(int op)
{
    switch (op) {
    case INST_PUSH1: case INST_PUSH4: case INST_POP: case INST_DUP: case INST_OVER: case INST_REVERSE:
    case INST_JUMP1: case INST_JUMP4: case INST_NOP: case INST_BEGIN_CATCH4: case INST_END_CATCH:
    case INST_PUSH_RESULT: case INST_PUSH_RETURN_CODE: case INST_PUSH_RETURN_OPTIONS: case INST_DONE:
        return true;
    default:
        return false;
    }
}

// canBreak --
//   Instructions that can end with break or continue: their own, and those
//   that run commands.
bool canBreak(int op)
{
    // Sorts out which instructions need edges to the break and continue targets of a loop range;
    // step asks this separately from cannotRaise.
    switch (op) {
    case INST_BREAK: case INST_CONTINUE: case INST_INVOKE_STK1: case INST_INVOKE_STK4: case INST_EVAL_STK:
    case INST_EXPR_STK: case INST_INVOKE_EXPANDED: case INST_INVOKE_REPLACE: case INST_RETURN_IMM:
    case INST_RETURN_STK: case INST_CALL_BUILTIN_FUNC1: case INST_CALL_FUNC1: case INST_TCLOO_NEXT:
    case INST_TCLOO_NEXT_CLASS:
        return true;
    default:
        return false;
    }
}

// pushesNothing --
//   Instructions that leave nothing on the stack (their table effect is
//   minus what they pop).
bool pushesNothing(int op)
{
    // Serves the general case in step, which knows only the net effect of an instruction and has
    // to split it into items popped and items pushed.
    switch (op) {
    case INST_DONE: case INST_POP: case INST_JUMP1: case INST_JUMP4: case INST_JUMP_TRUE1: case INST_JUMP_TRUE4:
    case INST_JUMP_FALSE1: case INST_JUMP_FALSE4: case INST_NOP: case INST_BREAK: case INST_CONTINUE:
    case INST_BEGIN_CATCH4: case INST_END_CATCH: case INST_FOREACH_START4: case INST_UNSET_SCALAR:
    case INST_UNSET_ARRAY: case INST_UNSET_ARRAY_STK: case INST_UNSET_STK: case INST_DICT_UPDATE_END:
    case INST_JUMP_TABLE: case INST_DICT_RECOMBINE_STK: case INST_DICT_RECOMBINE_IMM: case INST_DICT_VERIFY:
    case INST_ARRAY_MAKE_STK: case INST_ARRAY_MAKE_IMM: case INST_START_CMD: case INST_DICT_DONE:
    case INST_EXPAND_START: case INST_UPVAR: case INST_NSUPVAR: case INST_VARIABLE: case INST_REVERSE:
        return true;
    default:
        return false;
    }
}

// Simulates one instruction. It first works out how many items are popped, pushed and touched,
// then tests them against the guaranteed stack, then updates markers and catches in out, and
// lastly merges the result into each possible successor. Exception and break edges start from in,
// since the instruction did not complete there.
bool Verifier::step(std::size_t index, const State &in)
{
    const Instr &ins = instrs_[index];
    const InstructionDesc &d = instructionTable()[ins.op];
    const int pc = ins.pc;
    const long long n = ins.operand[0];
    State out = in;
    // touch counts the items from the top that are read or altered, even if they stay on the
    // stack. It is raised to at least pops after the switch, so cases that only pop need not set
    // it.
    int pops = 0, pushes = 1, touch = -1;
    // Points into in, not out, so it remains usable after a case pops the marker from out. merge
    // leaves the markers of a reached state alone, so that also holds once successors have been
    // merged.
    const Marker *top = in.markers.empty() ? nullptr : &in.markers.back();
    // depthAbove is the number of items allowed on top of the loop's state objects: none for
    // stepping and ending, one for the result that lmap collects. The minimum must equal the depth
    // because the position has to be exact, not merely possible.
    auto needForeach = [&](int depthAbove) {
        if (!top || !top->isForeach || in.depth != top->depth + depthAbove || in.minDepth != in.depth) {
            return fail(pc, std::string(d.name) + " without its foreach loop state on the stack");
        }
        return true;
    };
    auto needExpand = [&]() {
        if (!top || top->isForeach || in.minDepth != in.depth) {
            return fail(pc, std::string(d.name) + " without an expansion in progress");
        }
        return true;
    };
    switch (ins.op) {
    case INST_STR_CONCAT1: case INST_INVOKE_STK1: case INST_INVOKE_STK4: case INST_CALL_FUNC1: case INST_LIST:
    case INST_LIST_INDEX_MULTI: case INST_LSET_FLAT: case INST_TAILCALL:
    case INST_TCLOO_NEXT: case INST_TCLOO_NEXT_CLASS: case INST_CONCAT_STK: case INST_DICT_UNSET:
        pops = static_cast<int>(n);
        break;
    // The operand counts keys, and one more item goes with them: the dictionary for get and
    // exists, the new value for set. dictGet with 2 keys thus pops 3 and pushes 1.
    case INST_DICT_GET: case INST_DICT_SET: case INST_DICT_EXISTS:
    case INST_INVOKE_REPLACE: // the words and the replacing command name
        pops = static_cast<int>(n) + 1;
        break;
    case INST_CALL_BUILTIN_FUNC1:
        pops = kBuiltinArity[n];
        break;
    // Replaces the dictionary by a value, a key and a flag that tells whether the iteration is
    // over. From here on the slot holds an iterator that dictNext may read.
    case INST_DICT_FIRST:
        pops = 1;
        pushes = 3;
        out.ready[static_cast<std::size_t>(n)] = 1;
        break;
    case INST_DICT_NEXT:
        if (!in.ready[static_cast<std::size_t>(n)]) return fail(pc, "dictNext before dictFirst");
        pushes = 3;
        break;
    case INST_UNSET_SCALAR:
        // slotUse_ can be indexed without a test because checkOperands has refused slots that do
        // not exist, including any slot in a block without locals.
        if (slotUse_[static_cast<std::size_t>(ins.operand[1])] == SlotUse::DictIterator) {
            out.ready[static_cast<std::size_t>(ins.operand[1])] = 0;
        }
        pushes = 0;
        break;
    case INST_DICT_DONE:
        out.ready[static_cast<std::size_t>(n)] = 0;
        pushes = 0;
        break;
    case INST_FOREACH_START4:
        out.ready[static_cast<std::size_t>(block_.aux[static_cast<std::size_t>(n)].loopCtTemp)] = 1;
        pushes = 0;
        break;
    case INST_FOREACH_STEP4:
        // The test is on the slot, not on the aux item, and merge clears the flag if any path gets
        // here without a start. The default push of 1 is the result that the following jumpFalse
        // takes.
        if (!in.ready[static_cast<std::size_t>(block_.aux[static_cast<std::size_t>(n)].loopCtTemp)]) {
            return fail(pc, "foreach_step4 before foreach_start4");
        }
        break;
    case INST_DUP:
        touch = 1;
        break;
    // over reaches n items below the top and copies what it finds, so over 2 needs 3 items and
    // over 0 acts like dup.
    case INST_OVER:
        touch = static_cast<int>(n) + 1;
        break;
    case INST_REVERSE:
        touch = static_cast<int>(n);
        pushes = 0;
        break;
    case INST_TRY_CVT_TO_BOOLEAN:
        touch = 1;
        break;
    // The value lists are needed but stay where they are, with the two state objects pushed above
    // them. Two lists at a depth of 3 give a new depth of 5.
    case INST_FOREACH_START: {
        const AuxItem &item = block_.aux[static_cast<std::size_t>(n)];
        touch = static_cast<int>(item.varLists.size());
        pushes = 2;
        break;
    }
    case INST_FOREACH_STEP:
        if (!needForeach(0)) return false;
        pushes = 0;
        break;
    case INST_LMAP_COLLECT:
        // Appends the result on top to the list under the loop's lists.
        if (!needForeach(1)) return false;
        if (!top->collects) return fail(pc, "lmap_collect without a fresh list to collect into");
        pops = 1;
        pushes = 0;
        touch = 1;
        break;
    case INST_FOREACH_END: {
        if (!needForeach(0)) return false;
        const AuxItem &item = block_.aux[static_cast<std::size_t>(top->aux)];
        // Removes the value lists together with the two state objects: 5 items for a loop over 3
        // lists. The instruction has no operand, so the aux item comes from the marker
        // foreach_start left.
        pops = static_cast<int>(item.varLists.size()) + 2;
        pushes = 0;
        out.markers.pop_back();
        break;
    }
    case INST_EXPAND_START:
        pushes = 0;
        break;
    case INST_EXPAND_STKTOP:
        if (!needExpand()) return false;
        // The operand has to name the current depth exactly, and the word must lie above the one
        // expanded before it. The marker's floor rises afterwards, so the same word cannot be
        // expanded twice.
        if (n != in.depth || in.minDepth != in.depth || in.depth <= top->floor) {
            return fail(pc, "expandStkTop operand does not match the stack");
        }
        pushes = 0;
        touch = 1;
        break;
    case INST_INVOKE_EXPANDED:
        if (!needExpand()) return false;
        // Takes everything pushed since expandStart: from 4 to 7 that is 3 words. An expanded word
        // counts as the one item it was pushed as, because the number of its elements is known
        // only at run time.
        pops = in.depth - top->depth;
        if (pops < 1) return fail(pc, "invokeExpanded without a command");
        out.markers.pop_back();
        break;
    case INST_EXPAND_DROP:
        // Zero items is acceptable here, unlike for an invocation, since nothing has been pushed
        // yet if the expansion is dropped at once.
        if (!needExpand()) return false;
        pops = in.depth - top->depth;
        pushes = 0;
        out.markers.pop_back();
        break;
    default: {
        int effect = d.stackEffect;
        // The table uses INT_MIN for an effect that depends on an operand. Such instructions need
        // a case above; those without one are refused, as their pops cannot be computed.
        if (effect == INT_MIN) return fail(pc, std::string("unsupported instruction ") + d.name);
        pushes = pushesNothing(ins.op) ? 0 : 1;
        // Splits the net effect: with an effect of -1, an instruction that pushes a result pops 2
        // while one that pushes nothing pops 1. A negative outcome means it pushes more than this
        // split can describe, and it is refused.
        pops = pushes - effect;
        if (pops < 0) return fail(pc, std::string("unsupported instruction ") + d.name);
        break;
    }
    }
    if (touch < pops) touch = pops;
    // The instruction may not reach below the stack base, nor into
    // objects that a loop or an expansion still relies on.
    int protectedDepth = 0;
    // The three exempt instructions are the ones that take a loop or expansion apart and must
    // reach into it. Their cases above have already matched the stack against the marker.
    if (top && ins.op != INST_FOREACH_END && ins.op != INST_INVOKE_EXPANDED && ins.op != INST_EXPAND_DROP) {
        protectedDepth = top->isForeach ? top->depth : std::max(top->depth, top->floor);
    }
    // Uses the guaranteed minimum, not the depth. With 5 items certain and the lower 4 protected,
    // an instruction touching 2 would reach item 3 and is refused.
    if (in.minDepth - touch < protectedDepth) {
        return fail(pc, std::string(d.name) + " needs " + std::to_string(touch) + " operands, the stack has " +
                            std::to_string(in.minDepth - protectedDepth));
    }
    out.depth = in.depth - pops + pushes;
    out.minDepth = in.minDepth - pops + pushes;
    if (ins.op == INST_FOREACH_START) {
        Marker m;
        m.isForeach = true;
        m.depth = out.depth;
        m.aux = static_cast<int>(n);
        // True when the item just under the value lists is an untouched `list 0`. With a depth of
        // 3 and two lists, that is position 3 - 2 - 1 = 0.
        m.collects = in.freshListAt == in.depth - touch - 1;
        out.markers.push_back(m);
    } else if (ins.op == INST_EXPAND_START) {
        Marker m;
        m.depth = in.depth;
        m.floor = in.depth;
        out.markers.push_back(m);
    } else if (ins.op == INST_EXPAND_STKTOP) {
        // The expanded word now lies below the floor, so later instructions can work only on what
        // is pushed above it.
        out.markers.back().floor = in.depth;
    }
    maxDepth_ = std::max(maxDepth_, out.depth);
    // These three may follow one another in any order without losing the mark; any other
    // instruction ends it, as the options pushed later might no longer be those of the exception.
    bool pushesCaught = ins.op == INST_PUSH_RESULT || ins.op == INST_PUSH_RETURN_CODE || ins.op == INST_PUSH_RETURN_OPTIONS;
    out.afterException = in.afterException && pushesCaught;
    if (ins.op == INST_PUSH_RETURN_OPTIONS && in.afterException) {
        // The pushed item lands at the old depth. The position is kept until an instruction
        // touches it; returnStk is left out of that test because it is dealt with separately
        // below.
        out.exceptionOptionsAt = in.depth;
    } else if (in.exceptionOptionsAt >= in.depth - touch && ins.op != INST_RETURN_STK) {
        out.exceptionOptionsAt = -1;
    }
    // returnImm continues only for `-code ok -level 0`; returnStk only
    // with options that are not those of a caught exception.
    bool mayContinue = true;
    // Operand 0 is the return code and operand 1 the level. Anything else leaves this code, so the
    // instruction after it gains no path from here.
    if (ins.op == INST_RETURN_IMM) mayContinue = ins.operand[0] == 0 && ins.operand[1] == 0;
    // returnStk finds the result on top and the options under it: with a depth of 6 the options
    // are at position 4.
    if (ins.op == INST_RETURN_STK) mayContinue = in.exceptionOptionsAt != in.depth - 2;
    if (ins.op == INST_RETURN_STK || !mayContinue) out.exceptionOptionsAt = -1;
    if (ins.op == INST_LIST && n == 0) {
        out.freshListAt = in.depth;
    } else if (in.freshListAt >= in.depth - touch) {
        out.freshListAt = -1;
    }

    // Catch stack.
    if (ins.op == INST_BEGIN_CATCH4) {
        // The marker count is stored with the depth so that the handler can drop loops and
        // expansions begun after this point.
        out.catches.push_back(CatchEntry{static_cast<int>(n), in.depth, in.markers.size()});
        maxCatches_ = std::max(maxCatches_, static_cast<int>(out.catches.size()));
    } else if (ins.op == INST_END_CATCH) {
        if (out.catches.empty()) return fail(pc, "endCatch without beginCatch4");
        out.catches.pop_back();
    }

    // Exception edges.
    if (!cannotRaise(ins.op)) {
        // Looks past loop ranges, because an error inside a loop still goes to the catch around
        // it.
        int rc = innermostRange(pc, true);
        if (rc >= 0) {
            // The handler's depth comes from the catch stack, so the open catch has to be the one
            // whose range contains this instruction. Falling through or jumping into a range
            // without its beginCatch4 is refused here.
            if (in.catches.empty() || in.catches.back().range != rc) {
                return fail(pc, "instruction inside catch range " + std::to_string(rc) + " without its beginCatch4");
            }
            State handler = in;
            handler.depth = in.catches.back().depth;
            // The failing instruction may already have popped its operands. With a catch depth of
            // 4, a minimum of 5 and 3 pops, only 2 items are certain in the handler.
            handler.minDepth = std::min(handler.depth, in.minDepth - pops);
            handler.afterException = true;
            handler.exceptionOptionsAt = -1;
            if (handler.freshListAt >= handler.minDepth) handler.freshListAt = -1;
            // A loop or expansion begun before the catch has already ended, so its objects are
            // gone and the handler could not rely on them.
            if (handler.markers.size() < in.catches.back().markers) {
                return fail(pc, "loop or expansion ends inside the catch range that encloses it");
            }
            handler.markers.resize(in.catches.back().markers);
            // Discards the markers whose objects reach above what is certain to remain. A later
            // foreach_step in the handler then fails for lack of its loop, instead of using
            // objects that may have been popped.
            while (!handler.markers.empty() && handler.markers.back().depth > handler.minDepth) {
                handler.markers.pop_back();
            }
            // The catch itself stays on the handler's catch stack, so the handler has to run its
            // own endCatch.
            if (!merge(block_.ranges[static_cast<std::size_t>(rc)].catchOffset, handler)) return false;
        }
    }
    if (canBreak(ins.op)) {
        int rb = innermostRange(pc, false);
        // If the innermost range is a catch, break and continue arrive there as caught exceptions,
        // which the edge above covers. Only a loop range sends them to its own targets.
        if (rb >= 0 && !block_.ranges[static_cast<std::size_t>(rb)].isCatch) {
            const ExceptionRange &r = block_.ranges[static_cast<std::size_t>(rb)];
            State broken = in;
            // Tcl leaves the stack as it is on a break, so unlike in a handler the depth is not
            // unwound: just the operands are gone, and no result is pushed.
            broken.depth = in.depth - pops;
            broken.minDepth = in.minDepth - pops;
            broken.afterException = false;
            if (broken.exceptionOptionsAt >= broken.depth) broken.exceptionOptionsAt = -1;
            if (broken.freshListAt >= broken.depth) broken.freshListAt = -1;
            while (!broken.markers.empty() && broken.markers.back().depth > broken.depth) broken.markers.pop_back();
            // The expansion ends with its invocation, however that ends.
            if (ins.op == INST_INVOKE_EXPANDED) broken.markers.pop_back();
            // A break instruction leads only to the break target and continue only to the continue
            // target; a command that is run may end either way and gets both edges.
            if (ins.op != INST_CONTINUE && !merge(r.breakOffset, broken)) return false;
            if (ins.op != INST_BREAK && r.continueOffset >= 0 && !merge(r.continueOffset, broken)) return false;
        }
    }

    // Normal successors.
    long long next = static_cast<long long>(pc) + ins.length;
    // Called only where execution can go on, so `done` may be the last instruction of the code
    // while one that continues may not.
    auto fallThrough = [&]() {
        if (next >= static_cast<long long>(block_.code.size())) return fail(pc, "execution runs past the end of the code");
        return merge(static_cast<int>(next), out);
    };
    if (!mayContinue) return true;
    switch (ins.op) {
    case INST_DONE:
    case INST_BREAK:
    case INST_CONTINUE:
        return true;
    case INST_JUMP1:
    case INST_JUMP4:
        // checkOperands has verified the target, so the sum fits in an int.
        return merge(static_cast<int>(pc + n), out);
    case INST_JUMP_TRUE1: case INST_JUMP_TRUE4: case INST_JUMP_FALSE1: case INST_JUMP_FALSE4:
        return merge(static_cast<int>(pc + n), out) && fallThrough();
    case INST_JUMP_TABLE:
        for (const auto &entry : block_.aux[static_cast<std::size_t>(n)].jumps) {
            if (!merge(static_cast<int>(pc + entry.second), out)) return false;
        }
        // When no key matches, Tcl goes on with the next instruction.
        return fallThrough();
    case INST_FOREACH_START: {
        // For the new foreach loopCtTemp is normally the negative distance back to the loop body.
        // A 5-byte foreach_start at pc 10 with -20 goes to 15 + 20 = 35, so the loop is entered at
        // its foreach_step, which decides whether the body runs at all.
        long long stepPc = next - block_.aux[static_cast<std::size_t>(n)].loopCtTemp;
        if (!isBoundary(stepPc) || block_.code[static_cast<std::size_t>(stepPc)] != INST_FOREACH_STEP) {
            return fail(pc, "foreach_start does not lead to its foreach_step");
        }
        return merge(static_cast<int>(stepPc), out);
    }
    case INST_FOREACH_STEP: {
        // The same distance leads back to the body: from 35 with -20 to 15. foreach_step has no
        // operand, so the aux item is taken from the loop's marker. The fall-through is the end of
        // the loop.
        long long back = pc + block_.aux[static_cast<std::size_t>(top->aux)].loopCtTemp;
        if (!isBoundary(back)) return fail(pc, "foreach_step jumps outside the code");
        return merge(static_cast<int>(back), out) && fallThrough();
    }
    default:
        return fallThrough();
    }
}

// Runs the instructions from pc 0 with an empty stack until no state changes any more. Code that
// no path reaches is covered by the static checks alone.
bool Verifier::flow()
{
    states_.assign(instrs_.size(), State());
    State start;
    // Only blocks with loop counter or iterator slots need the flags.
    bool special = false;
    for (SlotUse use : slotUse_) special = special || use != SlotUse::Plain;
    // When left empty, the flag loop in merge does nothing, and step never indexes the vector
    // because the instructions that would do so need a special slot.
    if (special) start.ready.assign(static_cast<std::size_t>(numLocals_), 0);
    if (!merge(0, start)) return false;
    // Every visit either reaches a new instruction or clears a ready
    // flag, so this ends.
    while (!work_.empty()) {
        std::size_t index = work_.front();
        work_.pop_front();
        // Merges into this very state during the step only weaken it,
        // which keeps every conclusion drawn from it sound.
        if (!step(index, states_[index])) return false;
    }
    return true;
}

// The outputs are written only on success. The order is fixed by dependence: decode first, aux
// items and operands before the checks that index by them, and flow last because it follows
// targets and slots without testing them again.
bool Verifier::run(std::string &error, int &stackNeeded, int &exceptNeeded)
{
    bool ok = decode() && checkCommandMap() && checkRanges() && checkAux();
    for (std::size_t i = 0; ok && i < instrs_.size(); ++i) ok = checkOperands(instrs_[i]);
    // A block without locals has no slots to sort, and may have no procedure for checkSpecialSlots
    // to look at.
    ok = ok && (numLocals_ == 0 || checkSpecialSlots()) && checkProcBodyPushes() && flow();
    if (!ok) {
        error = error_;
        return false;
    }
    bool builtins = false;
    for (const Instr &in : instrs_) builtins = builtins || in.op == INST_CALL_BUILTIN_FUNC1;
    // Tcl 8.6 runs callBuiltinFunc1 as a command call, with the function's
    // name pushed below its arguments.
    stackNeeded = std::max(block_.maxStackDepth, maxDepth_) + (builtins ? 1 : 0);
    // The declared depth counts as well as the measured one, so a block gets at least what it asks
    // for.
    exceptNeeded = std::max(block_.maxExceptDepth, maxCatches_);
    return true;
}

// Declared ahead because the two functions call each other: blocks contain literals, and literals
// can contain blocks.
bool verifyBlock(Block &block, TclRelease release, const ProcBody *proc, const std::string &where,
                 std::string &error);

// Code in a plain bytecode literal is checked without a procedure, so it may not use local slots.
// A procedure body brings its own locals, separate from those of the enclosing block.
bool verifyLiterals(Block &block, TclRelease release, const std::string &where, std::string &error)
{
    for (std::size_t i = 0; i < block.literals.size(); ++i) {
        Literal &lit = block.literals[i];
        // Names nest, so a message reads like "literal 2 of procedure body literal 5 of top-level
        // code" and leads to the failing block.
        std::string inner = "literal " + std::to_string(i) + " of " + where;
        if (lit.kind == Literal::Kind::ByteCode && !verifyBlock(*lit.code, release, nullptr, inner, error)) {
            return false;
        }
        if (lit.kind == Literal::Kind::ProcBody &&
            !verifyBlock(lit.body->block, release, lit.body.get(), "procedure body " + inner, error)) {
            return false;
        }
    }
    return true;
}

// The block itself is checked before its literals, so an error in the outer code is reported
// first. The depths needed are stored into the block as soon as it passes, even if one of its
// literals fails afterwards.
bool verifyBlock(Block &block, TclRelease release, const ProcBody *proc, const std::string &where,
                 std::string &error)
{
    Verifier v(block, release, proc, where);
    return v.run(error, block.stackDepthNeeded, block.exceptDepthNeeded) &&
           verifyLiterals(block, release, where, error);
}

} // namespace

bool verifyImage(Image &image, std::string &error)
{
    // Starts the recursion at the outermost block. It belongs to no procedure, so an instruction
    // there that names a local slot is refused.
    return verifyBlock(image.top, image.release, nullptr, "top-level code", error);
}

} // namespace tbc
