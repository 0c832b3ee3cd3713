// tbc_writer.cpp --
//
//	The writing side of precompiled script images. The top-level code
//	is scanned for `proc NAME ARGS BODY` commands compiled as four
//	literal pushes and `invokeStk1 4` (the only shape Tcl gives a proc
//	command whose words are all literal); their bodies are compiled as
//	procedure bodies and written as procbody literals, and the push of
//	`proc` is redirected to `tbcload::bcproc`. Literal indices never
//	change width, so no code moves: a proc whose rewrite would need a
//	wider push stays an ordinary `proc` call with its body as text, and so
//	does one whose compiled body the loader would refuse. Top-level code
//	the loader would refuse is replaced by the evaluation of the script's
//	text.

#include "tbc_writer.h"

#include <cstring>
#include <vector>

#include "tbc_ascii85.h"
#include "tbc_reader.h"
#include "tbc_verify.h"
#include "tcl_internals.h"

namespace tbc {

std::string signatureLine()
{
    int major = 0, minor = 0;
    Tcl_GetVersion(&major, &minor, nullptr, nullptr);
    // Format 2 (the old syntax), which the loaders of the 1.x line read.
    return "TclPro ByteCode 2 0 1.7 " + std::to_string(major) + "." + std::to_string(minor);
}

namespace {

void putLine(std::string &out, const std::string &line)
{
    out += line;
    out.push_back('\n');
}

void putBytes(std::string &out, const unsigned char *bytes, std::size_t count)
{
    putLine(out, std::to_string(count));
    encodeAscii85(bytes, count, out);
}

void putStringLiteral(std::string &out, const char *bytes, std::size_t count)
{
    putLine(out, "x");
    putBytes(out, reinterpret_cast<const unsigned char *>(bytes), count);
}

// readMapValue --
//   Reads one command map value of Tcl's encoding (signed byte, or 0xFF
//   and four bytes).
int readMapValue(const unsigned char *&p)
{
    if (*p == 0xFF) {
        int v = TclGetInt4AtPtr(p + 1);
        p += 5;
        return v;
    }
    int v = TclGetInt1AtPtr(p);
    p += 1;
    return v;
}

void appendMapValue(std::vector<unsigned char> &out, int v)
{
    if (v >= 0 && v <= 127) {
        out.push_back(static_cast<unsigned char>(v));
        return;
    }
    std::uint32_t u = static_cast<std::uint32_t>(v);
    out.push_back(0xFF);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(u >> shift));
}

const InstructionDesc *instructionTable()
{
    return static_cast<const InstructionDesc *>(TclGetInstructionTable());
}

// A block being written: its code (possibly with patched pushes) and the
// text of each literal.
struct OutBlock {
    const ByteCode *code = nullptr;
    std::vector<unsigned char> bytes;
    std::vector<std::string> literals;
};

void writeBlock(const OutBlock &block, std::string &out);

std::string literalText(Tcl_Obj *obj)
{
    int length = 0;
    const char *bytes = Tcl_GetStringFromObj(obj, &length);
    std::string text;
    putStringLiteral(text, bytes, static_cast<std::size_t>(length));
    return text;
}

OutBlock plainBlock(const ByteCode *codePtr)
{
    OutBlock block;
    block.code = codePtr;
    block.bytes.assign(codePtr->codeStart, codePtr->codeStart + codePtr->numCodeBytes);
    for (int i = 0; i < codePtr->numLitObjects; ++i) block.literals.push_back(literalText(codePtr->objArrayPtr[i]));
    return block;
}

void writeAux(const AuxData &aux, std::string &out)
{
    const std::string type = aux.type->name;
    if (type == "ForeachInfo" || type == "NewForeachInfo") {
        const ForeachInfo *info = static_cast<const ForeachInfo *>(aux.clientData);
        bool old = type == "ForeachInfo";
        putLine(out, old ? "F" : "f");
        putLine(out, std::to_string(info->numLists) + (old ? " " + std::to_string(info->firstValueTemp) : "") + " " +
                         std::to_string(info->loopCtTemp));
        for (int i = 0; i < info->numLists; ++i) {
            const ForeachVarList *list = info->varLists[i];
            putLine(out, std::to_string(list->numVars));
            std::string vars;
            for (int k = 0; k < list->numVars; ++k) vars += (k ? " " : "") + std::to_string(list->varIndexes[k]);
            putLine(out, vars);
        }
    } else if (type == "JumptableInfo") {
        const JumptableInfo *info = static_cast<const JumptableInfo *>(aux.clientData);
        putLine(out, "J");
        putLine(out, std::to_string(info->hashTable.numEntries));
        Tcl_HashSearch search;
        Tcl_HashTable *table = const_cast<Tcl_HashTable *>(&info->hashTable);
        for (Tcl_HashEntry *h = Tcl_FirstHashEntry(table, &search); h; h = Tcl_NextHashEntry(&search)) {
            const char *key = static_cast<const char *>(Tcl_GetHashKey(table, h));
            putLine(out, std::to_string(PTR2INT(Tcl_GetHashValue(h))));
            putBytes(out, reinterpret_cast<const unsigned char *>(key), std::strlen(key));
        }
    } else {
        const DictUpdateInfo *info = static_cast<const DictUpdateInfo *>(aux.clientData);
        putLine(out, "D");
        putLine(out, std::to_string(info->length));
        for (int k = 0; k < info->length; ++k) putLine(out, std::to_string(info->varIndices[k]));
    }
}

void writeBlock(const OutBlock &block, std::string &out)
{
    const ByteCode *c = block.code;
    std::vector<unsigned char> deltas, lengths;
    const unsigned char *dp = c->codeDeltaStart;
    const unsigned char *lp = c->codeLengthStart;
    for (int k = 0; k < c->numCommands; ++k) {
        appendMapValue(deltas, readMapValue(dp));
        appendMapValue(lengths, readMapValue(lp));
    }
    std::string counts;
    for (long v : {long(c->numCommands), 0L, long(block.bytes.size()), long(block.literals.size()),
                   long(c->numExceptRanges), long(c->numAuxDataItems), long(deltas.size() + lengths.size()),
                   long(c->maxExceptDepth), long(c->maxStackDepth), long(deltas.size()), long(lengths.size()),
                   -1L, -1L}) {
        counts += (counts.empty() ? "" : " ") + std::to_string(v);
    }
    putLine(out, counts);
    putBytes(out, block.bytes.data(), block.bytes.size());
    putBytes(out, deltas.data(), deltas.size());
    putBytes(out, lengths.data(), lengths.size());
    putLine(out, std::to_string(block.literals.size()));
    for (const std::string &lit : block.literals) out += lit;
    putLine(out, std::to_string(c->numExceptRanges));
    for (int i = 0; i < c->numExceptRanges; ++i) {
        const ::ExceptionRange &r = c->exceptArrayPtr[i];
        putLine(out, std::string(r.type == CATCH_EXCEPTION_RANGE ? "C" : "L") + " " + std::to_string(r.nestingLevel) +
                         " " + std::to_string(r.codeOffset) + " " + std::to_string(r.numCodeBytes) + " " +
                         std::to_string(r.breakOffset) + " " + std::to_string(r.continueOffset) + " " +
                         std::to_string(r.catchOffset));
    }
    putLine(out, std::to_string(c->numAuxDataItems));
    for (int i = 0; i < c->numAuxDataItems; ++i) writeAux(c->auxDataArrayPtr[i], out);
}

// procBodyText --
//   The 'p' literal text of a compiled procedure.
std::string procBodyText(const Proc *procPtr)
{
    const ByteCode *codePtr = static_cast<const ByteCode *>(procPtr->bodyPtr->internalRep.twoPtrValue.ptr1);
    std::string out = "p\n";
    writeBlock(plainBlock(codePtr), out);
    putLine(out, std::to_string(procPtr->numArgs) + " " + std::to_string(procPtr->numCompiledLocals));
    for (const ::CompiledLocal *cl = procPtr->firstLocalPtr; cl; cl = cl->nextPtr) {
        putBytes(out, reinterpret_cast<const unsigned char *>(cl->name), static_cast<std::size_t>(cl->nameLength));
        int flags = cl->flags & (VAR_ARGUMENT | VAR_TEMPORARY);
        putLine(out, std::to_string(cl->frameIndex) + " " + (cl->defValuePtr ? "1" : "0") + " " + std::to_string(flags));
        if (cl->defValuePtr) out += literalText(cl->defValuePtr);
    }
    return out;
}

// compileProcBody --
//   Compiles one procedure body as `proc` would, by defining the procedure
//   in `scratch` (an interpreter of its own, so the caller's commands stay
//   untouched; nothing runs). The 'p' literal text in `text`, or TCL_ERROR
//   with the reason in interp's result.
int compileProcBody(Tcl_Interp *interp, Tcl_Interp *scratch, Tcl_Obj *name, Tcl_Obj *args, Tcl_Obj *body,
                    std::string &text)
{
    const char *procName = Tcl_GetString(name);
    Tcl_Obj *qualified = Tcl_ObjPrintf("::%s", procName);
    Tcl_Obj *words[3] = {Tcl_NewStringObj("namespace", -1), Tcl_NewStringObj("qualifiers", -1), qualified};
    Tcl_Obj *define[4] = {Tcl_NewStringObj("proc", -1), qualified, args, body};
    Tcl_Obj *nsEval[4] = {words[0], Tcl_NewStringObj("eval", -1), nullptr, Tcl_NewObj()};
    for (Tcl_Obj *w : words) Tcl_IncrRefCount(w);
    for (Tcl_Obj *w : define) Tcl_IncrRefCount(w);
    int result = Tcl_EvalObjv(scratch, 3, words, 0);
    if (result == TCL_OK) {
        nsEval[2] = Tcl_GetObjResult(scratch);
        for (Tcl_Obj *w : nsEval) Tcl_IncrRefCount(w);
        result = Tcl_EvalObjv(scratch, 4, nsEval, 0);
        for (Tcl_Obj *w : nsEval) Tcl_DecrRefCount(w);
    }
    if (result == TCL_OK) result = Tcl_EvalObjv(scratch, 4, define, 0);
    Tcl_CmdInfo info;
    if (result == TCL_OK && Tcl_GetCommandInfo(scratch, Tcl_GetString(qualified), &info)) {
        Proc *procPtr = static_cast<Proc *>(info.objClientData);
        Namespace *nsPtr = reinterpret_cast<Namespace *>(info.namespacePtr);
        result = TclProcCompileProc(scratch, procPtr, procPtr->bodyPtr, nsPtr, "body of proc", procName);
        if (result == TCL_OK && procPtr->bodyPtr->typePtr != Tcl_GetObjType("bytecode")) result = TCL_ERROR;
        if (result == TCL_OK) text = procBodyText(procPtr);
        Tcl_DeleteCommand(scratch, Tcl_GetString(qualified));
    }
    for (Tcl_Obj *w : words) Tcl_DecrRefCount(w);
    for (Tcl_Obj *w : define) Tcl_DecrRefCount(w);
    if (result != TCL_OK) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("compilation of procedure \"%s\" failed: %s", procName,
                                               Tcl_GetStringResult(scratch)));
        Tcl_SetErrorCode(interp, "COMPILER", "PROC", nullptr);
    }
    return result;
}

// sourceImageBlock --
//   A block that evaluates the source text of `script`.
std::string sourceImageBlock(Tcl_Obj *script)
{
    const unsigned char code[] = {INST_PUSH1, 0, INST_EVAL_STK, INST_DONE};
    const unsigned char map[] = {0, sizeof code};
    std::string out = "1 0 " + std::to_string(sizeof code) + " 1 0 0 2 0 1 1 1 -1 -1\n";
    putBytes(out, code, sizeof code);
    putBytes(out, map, 1);
    putBytes(out, map + 1, 1);
    out += "1\n" + literalText(script) + "0\n0\n";
    return out;
}

// loads --
//   True when our loader accepts `image` (so that nothing we write is
//   refused when it is loaded).
bool loads(const std::string &image)
{
    int major = 0, minor = 0;
    Tcl_GetVersion(&major, &minor, nullptr, nullptr);
    Image decoded;
    std::string error;
    return readImage(image.data(), image.size(), major * 10 + minor, decoded, error) &&
           verifyImage(decoded, error);
}

// procProbe --
//   An image that defines one procedure with the 'p' literal `body`.
std::string procProbe(Tcl_Obj *name, Tcl_Obj *args, const std::string &body)
{
    const unsigned char code[] = {INST_PUSH1, 0, INST_PUSH1, 1, INST_PUSH1, 2, INST_PUSH1, 3,
                                  INST_INVOKE_STK1, 4, INST_DONE};
    const unsigned char map[] = {0, sizeof code};
    std::string out = signatureLine() + "\n1 0 " + std::to_string(sizeof code) + " 4 0 0 2 0 4 1 1 -1 -1\n";
    putBytes(out, code, sizeof code);
    putBytes(out, map, 1);
    putBytes(out, map + 1, 1);
    out += "4\n";
    putStringLiteral(out, "tbcload::bcproc", 15);
    out += literalText(name) + literalText(args) + body + "0\n0\n";
    return out;
}

// inLoop --
//   True when pc lies in a loop of the code: a precompiled body defines one
//   procedure only, so a proc command that may run again stays text.
bool inLoop(const ByteCode *c, int pc)
{
    for (int i = 0; i < c->numExceptRanges; ++i) {
        const ::ExceptionRange &r = c->exceptArrayPtr[i];
        if (r.type == LOOP_EXCEPTION_RANGE && pc >= r.codeOffset && pc < r.codeOffset + r.numCodeBytes) return true;
    }
    return false;
}

struct Instr {
    int pc;
    int op;
    int literal; // push operand, or -1
};

bool literalIs(const ByteCode *c, int index, const char *text)
{
    return index >= 0 && std::strcmp(Tcl_GetString(c->objArrayPtr[index]), text) == 0;
}

// redirectPush --
//   Makes push `in` refer to literal `index`, if the operand is wide enough.
bool redirectPush(OutBlock &block, const Instr &in, int index)
{
    if (in.op == INST_PUSH1) {
        if (index > 255) return false;
        block.bytes[static_cast<std::size_t>(in.pc) + 1] = static_cast<unsigned char>(index);
        return true;
    }
    for (int k = 0; k < 4; ++k) {
        block.bytes[static_cast<std::size_t>(in.pc) + 1 + static_cast<std::size_t>(k)] =
            static_cast<unsigned char>(static_cast<std::uint32_t>(index) >> (24 - 8 * k));
    }
    return true;
}

} // namespace

int writeScriptImage(Tcl_Interp *interp, Tcl_Obj *compiled, CompilerContext &counters, std::string &out)
{
    const ByteCode *c = static_cast<const ByteCode *>(compiled->internalRep.twoPtrValue.ptr1);
    OutBlock block = plainBlock(c);
    const InstructionDesc *table = instructionTable();
    std::vector<Instr> instrs;
    std::vector<int> uses(static_cast<std::size_t>(c->numLitObjects), 0);
    for (int pc = 0; pc < c->numCodeBytes; pc += table[c->codeStart[pc]].numBytes) {
        int op = c->codeStart[pc];
        int lit = op == INST_PUSH1 ? TclGetUInt1AtPtr(c->codeStart + pc + 1)
                  : op == INST_PUSH4 ? static_cast<int>(TclGetUInt4AtPtr(c->codeStart + pc + 1))
                                     : -1;
        if (lit >= 0) uses[static_cast<std::size_t>(lit)]++;
        instrs.push_back(Instr{pc, op, lit});
    }
    int bcprocIndex = -1;
    Tcl_Interp *scratch = Tcl_CreateInterp();
    for (std::size_t i = 0; i + 4 < instrs.size(); ++i) {
        const Instr *w = &instrs[i];
        if (!literalIs(c, w[0].literal, "proc") || inLoop(c, w[0].pc)) continue;
        bool shaped = w[4].op == INST_INVOKE_STK1 && c->codeStart[w[4].pc + 1] == 4;
        for (int k = 1; k <= 3; ++k) shaped = shaped && w[k].literal >= 0;
        if (!shaped) continue;
        counters.procsSeen++;
        std::string body;
        if (compileProcBody(interp, scratch, c->objArrayPtr[w[1].literal], c->objArrayPtr[w[2].literal],
                            c->objArrayPtr[w[3].literal], body) != TCL_OK) {
            Tcl_DeleteInterp(scratch);
            return TCL_ERROR;
        }
        // A body that uses what the loader refuses stays text.
        if (!loads(procProbe(c->objArrayPtr[w[1].literal], c->objArrayPtr[w[2].literal], body))) continue;
        // New literals go at the end; a body literal that other
        // instructions also push gets a copy there.
        int next = static_cast<int>(block.literals.size());
        int commandIndex = bcprocIndex >= 0 ? bcprocIndex : next++;
        bool shared = uses[static_cast<std::size_t>(w[3].literal)] > 1;
        int bodyIndex = shared ? next++ : w[3].literal;
        if ((w[0].op == INST_PUSH1 && commandIndex > 255) || (w[3].op == INST_PUSH1 && bodyIndex > 255)) continue;
        if (bcprocIndex < 0) {
            bcprocIndex = commandIndex;
            std::string text;
            putStringLiteral(text, "tbcload::bcproc", 15);
            block.literals.push_back(text);
        }
        if (shared) {
            uses[static_cast<std::size_t>(w[3].literal)]--;
            block.literals.push_back(body);
            counters.bodiesUnshared++;
            counters.copiesMade++;
        } else {
            block.literals[static_cast<std::size_t>(bodyIndex)] = body;
        }
        redirectPush(block, w[0], bcprocIndex);
        redirectPush(block, w[3], bodyIndex);
        counters.bodiesCompiled++;
        i += 4;
    }
    Tcl_DeleteInterp(scratch);
    std::string image = signatureLine() + "\n";
    writeBlock(block, image);
    if (!loads(image)) {
        // Top-level code the loader refuses: the script goes as text,
        // evaluated by the image.
        image = signatureLine() + "\n" + sourceImageBlock(compiled);
    }
    out += image;
    return TCL_OK;
}

} // namespace tbc
