// tbc_build.cpp --
//
//	Builds Tcl 8.6 ByteCode and Proc records from verified image blocks.
//	Tcl frees a precompiled ByteCode with one free after releasing its
//	literals and aux data, so the ByteCode, its code, literal pointers,
//	exception ranges, aux data and command map share one allocation laid
//	out as Tcl lays out its own. Every literal holds exactly one
//	reference owned by the ByteCode; on failure everything built so far
//	is released here.

#include "tbc_build.h"

#include <cstddef>
#include <cstring>

#include "tcl_internals.h"

namespace tbc {

// Shorter than 128 bytes, so each command's source length is one byte of
// the command map.
const char kPlaceholderSource[] =
    "# Compiled code: no source available\nerror \"called a copy of a compiled script\"";

namespace {

// Rounds up to the next multiple of 8: 0 stays 0, 13 becomes 16 and 16 stays 16. buildByteCode
// rounds every table size this way except the command map's, so each part of the shared allocation
// starts at an offset divisible by 8.
std::size_t align8(std::size_t n)
{
    return (n + 7) & ~static_cast<std::size_t>(7);
}

// mapValueSize --
//   Bytes of one command map value: one for 0-127, else 0xFF and four.
std::size_t mapValueSize(int value)
{
    // 127 takes one byte; 128 and every negative value take five. buildByteCode adds up these
    // sizes before it allocates, so they must match what putMapValue writes or the map would
    // overrun its space.
    return value >= 0 && value <= 127 ? 1 : 5;
}

// Writes one value at p and returns the address just past it, so that calls can be chained. The
// long form is big-endian: 300 becomes FF 00 00 01 2C.
unsigned char *putMapValue(unsigned char *p, int value)
{
    if (mapValueSize(value) == 1) {
        *p++ = static_cast<unsigned char>(value);
        return p;
    }
    std::uint32_t v = static_cast<std::uint32_t>(value);
    *p++ = 0xFF;
    *p++ = static_cast<unsigned char>(v >> 24);
    *p++ = static_cast<unsigned char>(v >> 16);
    *p++ = static_cast<unsigned char>(v >> 8);
    *p++ = static_cast<unsigned char>(v);
    return p;
}

// releaseParts --
//   Releases the literals and aux items built so far.
void releaseParts(std::vector<Tcl_Obj *> &literals, std::vector<AuxData> &aux)
{
    // Each literal in the vector carries the one reference buildByteCode took for it, so a single
    // decrement gives it up.
    for (Tcl_Obj *obj : literals) Tcl_DecrRefCount(obj);
    for (AuxData &item : aux) {
        // A type without a freeProc has nothing to release. Otherwise the item still owns its
        // clientData, because no ByteCode has taken it over yet.
        if (item.type->freeProc) item.type->freeProc(item.clientData);
    }
    literals.clear();
    aux.clear();
}

// Declared ahead because literals nest: a procedure body's default values are literals, and a
// literal can itself be a procedure body.
Tcl_Obj *buildLiteral(Tcl_Interp *interp, const Literal &lit, std::string &error);

Tcl_Obj *buildProcBody(Tcl_Interp *interp, const ProcBody &body, std::string &error)
{
    // The code comes first, so a failure here returns before there is any Proc to clean up.
    Tcl_Obj *code = buildByteCode(interp, body.block, error);
    if (!code) return nullptr;
    Proc *procPtr = static_cast<Proc *>(static_cast<void *>(ckalloc(sizeof(Proc))));
    // Zeroing leaves the reference count at 0, the list of locals empty and the interpreter
    // pointer NULL; the code below counts and links on from that state.
    std::memset(procPtr, 0, sizeof(Proc));
    procPtr->bodyPtr = code;
    // This is the Proc's own reference to its body, which TclProcCleanupProc gives back.
    Tcl_IncrRefCount(code);
    procPtr->numArgs = body.numArgs;
    for (std::size_t k = 0; k < body.locals.size(); ++k) {
        const CompiledLocal &local = body.locals[k];
        // The name is stored in the record's trailing array, so the size depends on its length
        // plus one byte. The memset below supplies the terminating zero: a local named "ab" takes
        // the offset of name plus 3 bytes.
        std::size_t size = offsetof(::CompiledLocal, name) + local.name.size() + 1;
        ::CompiledLocal *cl = static_cast<::CompiledLocal *>(static_cast<void *>(ckalloc(size)));
        std::memset(cl, 0, size);
        cl->nameLength = static_cast<int>(local.name.size());
        // The position in the list is the slot in the call frame. The reader has already refused
        // an image whose stored index differs from it.
        cl->frameIndex = static_cast<int>(k);
        cl->flags = (local.isArgument ? VAR_ARGUMENT : 0) | (local.isTemporary ? VAR_TEMPORARY : 0);
        std::memcpy(cl->name, local.name.data(), local.name.size());
        // Appending at the tail keeps the list in frame index order, with the arguments first, as
        // Tcl expects when it binds the values of a call.
        if (procPtr->lastLocalPtr) {
            procPtr->lastLocalPtr->nextPtr = cl;
        } else {
            procPtr->firstLocalPtr = cl;
        }
        procPtr->lastLocalPtr = cl;
        procPtr->numCompiledLocals++;
        if (local.defaultValue) {
            cl->defValuePtr = buildLiteral(interp, *local.defaultValue, error);
            if (!cl->defValuePtr) {
                // The local is already linked in and its defValuePtr is NULL, so this one call
                // frees it, the earlier locals with their defaults, the code object and the Proc.
                TclProcCleanupProc(procPtr);
                return nullptr;
            }
            Tcl_IncrRefCount(cl->defValuePtr);
        }
    }
    // The new object takes a reference to the Proc and itself starts at reference count 0, like
    // the results of the other builders here.
    return TclNewProcBodyObj(procPtr);
}

// Returns an object with reference count 0, or NULL with `error` set. Compiled kinds recurse; the
// others start as a string object. For a number the conversion is run for its side effect: it
// caches the numeric value in the object while the spelling from the image stays as its string, so
// 0x10 still prints as 0x10. An Int literal with the text 12.5 fails.
Tcl_Obj *buildLiteral(Tcl_Interp *interp, const Literal &lit, std::string &error)
{
    switch (lit.kind) {
    case Literal::Kind::ByteCode:
        return buildByteCode(interp, *lit.code, error);
    case Literal::Kind::ProcBody:
        return buildProcBody(interp, *lit.body, error);
    default:
        break;
    }
    Tcl_Obj *obj = Tcl_NewStringObj(lit.text.data(), static_cast<int>(lit.text.size()));
    bool ok = true;
    if (lit.kind == Literal::Kind::Int) {
        Tcl_WideInt w;
        // With no interpreter passed, Tcl leaves no message of its own; the text goes into `error`
        // below.
        ok = Tcl_GetWideIntFromObj(nullptr, obj, &w) == TCL_OK;
    } else if (lit.kind == Literal::Kind::Double) {
        double d;
        ok = Tcl_GetDoubleFromObj(nullptr, obj, &d) == TCL_OK;
    }
    if (!ok) {
        error = "bad numeric literal \"" + lit.text + "\" in bytecode image";
        // The object has no references yet, and decrementing from 0 frees it.
        Tcl_DecrRefCount(obj);
        return nullptr;
    }
    return obj;
}

// buildAux --
//   The aux record for one item; NULL with `error` set if Tcl lacks the type.
bool buildAux(const AuxItem &item, AuxData &out, std::string &error)
{
    const char *typeName = nullptr;
    switch (item.kind) {
    case AuxItem::Kind::OldForeach: typeName = "ForeachInfo"; break;
    case AuxItem::Kind::NewForeach: typeName = "NewForeachInfo"; break;
    case AuxItem::Kind::JumpTable: typeName = "JumptableInfo"; break;
    case AuxItem::Kind::DictUpdate: typeName = "DictUpdateInfo"; break;
    }
    // The type is looked up by name at run time, before anything is allocated, so the failure path
    // has nothing to free.
    out.type = TclGetAuxDataType(typeName);
    if (!out.type) {
        error = std::string("this Tcl has no aux data type ") + typeName;
        return false;
    }
    switch (item.kind) {
    case AuxItem::Kind::OldForeach:
    case AuxItem::Kind::NewForeach: {
        std::size_t n = item.varLists.size();
        // The record ends in an array of pointers, one per value list, so its size is the offset
        // of that array plus n pointers. Each list below is a separate allocation sized the same
        // way by its variables; the type's freeProc releases them along with the record.
        ForeachInfo *info = static_cast<ForeachInfo *>(
            static_cast<void *>(ckalloc(offsetof(ForeachInfo, varLists) + n * sizeof(ForeachVarList *))));
        info->numLists = static_cast<int>(n);
        info->firstValueTemp = item.firstValueTemp;
        info->loopCtTemp = item.loopCtTemp;
        for (std::size_t i = 0; i < n; ++i) {
            const std::vector<int> &vars = item.varLists[i];
            ForeachVarList *list = static_cast<ForeachVarList *>(
                static_cast<void *>(ckalloc(offsetof(ForeachVarList, varIndexes) + vars.size() * sizeof(int))));
            list->numVars = static_cast<int>(vars.size());
            for (std::size_t k = 0; k < vars.size(); ++k) list->varIndexes[k] = vars[k];
            info->varLists[i] = list;
        }
        out.clientData = info;
        return true;
    }
    case AuxItem::Kind::JumpTable: {
        JumptableInfo *info = static_cast<JumptableInfo *>(static_cast<void *>(ckalloc(sizeof(JumptableInfo))));
        Tcl_InitHashTable(&info->hashTable, TCL_STRING_KEYS);
        for (const auto &entry : item.jumps) {
            int isNew = 0;
            // String keys are copied into the table, so the image may go away afterwards. The key
            // ends at its first zero byte, which is why the reader refuses keys that contain one.
            // A repeated key finds the existing entry, and the later offset replaces the earlier
            // one.
            Tcl_HashEntry *h = Tcl_CreateHashEntry(&info->hashTable, entry.first.c_str(), &isNew);
            Tcl_SetHashValue(h, INT2PTR(entry.second));
        }
        out.clientData = info;
        return true;
    }
    case AuxItem::Kind::DictUpdate: {
        std::size_t n = item.dictVars.size();
        DictUpdateInfo *info = static_cast<DictUpdateInfo *>(
            static_cast<void *>(ckalloc(offsetof(DictUpdateInfo, varIndices) + n * sizeof(int))));
        info->length = static_cast<int>(n);
        for (std::size_t k = 0; k < n; ++k) info->varIndices[k] = item.dictVars[k];
        out.clientData = info;
        return true;
    }
    }
    return false;
}

} // namespace

// Everything that can fail runs before the allocation: first the literals and aux items, which
// releaseParts can undo, then the size check. From ckalloc on, the steps only fill in memory and
// hand over ownership.
Tcl_Obj *buildByteCode(Tcl_Interp *interp, const Block &block, std::string &error)
{
    const Tcl_ObjType *byteCodeType = Tcl_GetObjType("bytecode");
    if (!byteCodeType) {
        error = "this Tcl has no bytecode object type";
        return nullptr;
    }
    std::vector<Tcl_Obj *> literals;
    std::vector<AuxData> aux;
    for (const Literal &lit : block.literals) {
        Tcl_Obj *obj = buildLiteral(interp, lit, error);
        if (!obj) {
            releaseParts(literals, aux);
            return nullptr;
        }
        // Taken before the literal joins the vector, so that releaseParts can drop exactly one
        // reference for each entry. On success this same reference passes to the ByteCode.
        Tcl_IncrRefCount(obj);
        literals.push_back(obj);
    }
    for (const AuxItem &item : block.aux) {
        AuxData data;
        if (!buildAux(item, data, error)) {
            releaseParts(literals, aux);
            return nullptr;
        }
        aux.push_back(data);
    }

    const int sourceLength = static_cast<int>(sizeof kPlaceholderSource - 1);
    std::size_t mapSize = 0;
    int previous = 0;
    // Code starts are stored as differences: commands at 0, 5 and 200 give 0, 5 and 195, which
    // take 1, 1 and 5 bytes. Every command gets source offset 0 and the full placeholder length,
    // so each one reports the whole placeholder as its text.
    for (int k = 0; k < block.numCommands; ++k) {
        mapSize += mapValueSize(block.commandStart[k] - previous) + mapValueSize(block.commandLength[k]) +
                   mapValueSize(0) + mapValueSize(sourceLength);
        previous = block.commandStart[k];
    }
    // Each table begins where the one before it ends, rounded up: 13 bytes of code push the
    // literals 16 bytes further on. The map comes last and is read byte by byte, so its own size
    // needs no rounding.
    std::size_t codeAt = align8(sizeof(ByteCode));
    std::size_t literalsAt = codeAt + align8(block.code.size());
    std::size_t rangesAt = literalsAt + align8(literals.size() * sizeof(Tcl_Obj *));
    std::size_t auxAt = rangesAt + align8(block.ranges.size() * sizeof(::ExceptionRange));
    std::size_t mapAt = auxAt + align8(aux.size() * sizeof(AuxData));
    std::size_t total = mapAt + mapSize;
    // ckalloc takes an unsigned int; this limit makes the cast below lossless.
    if (total > static_cast<std::size_t>(INT_MAX)) {
        error = "bytecode block too large";
        releaseParts(literals, aux);
        return nullptr;
    }
    char *base = static_cast<char *>(static_cast<void *>(ckalloc(static_cast<unsigned>(total))));
    std::memset(base, 0, total);
    ByteCode *codePtr = reinterpret_cast<ByteCode *>(base);
    Interp *iPtr = reinterpret_cast<Interp *>(interp);
    Namespace *nsPtr = reinterpret_cast<Namespace *>(Tcl_GetCurrentNamespace(interp));
    // The ByteCode holds its own reference to the interpreter handle, which Tcl releases when it
    // frees the record.
    codePtr->interpHandle = TclHandlePreserve(iPtr->handle);
    // Tcl compares the stored epochs and namespace with the live ones before it runs the code;
    // copying the present values makes the new code match.
    codePtr->compileEpoch = iPtr->compileEpoch;
    codePtr->nsPtr = nsPtr;
    codePtr->nsEpoch = nsPtr->resolverEpoch;
    // This one reference belongs to the object created at the end.
    codePtr->refCount = 1;
    codePtr->flags = TCL_BYTECODE_PRECOMPILED;
    // The text is a static array, so the pointer stays valid however long the ByteCode lives.
    codePtr->source = kPlaceholderSource;
    codePtr->procPtr = nullptr;
    codePtr->structureSize = total;
    codePtr->numCommands = block.numCommands;
    codePtr->numSrcBytes = sourceLength;
    codePtr->numCodeBytes = static_cast<int>(block.code.size());
    codePtr->numLitObjects = static_cast<int>(literals.size());
    codePtr->numExceptRanges = static_cast<int>(block.ranges.size());
    codePtr->numAuxDataItems = static_cast<int>(aux.size());
    codePtr->numCmdLocBytes = static_cast<int>(mapSize);
    // The depths come from the verifier rather than from the image header, since Tcl reserves its
    // execution stack by them.
    codePtr->maxExceptDepth = block.exceptDepthNeeded;
    codePtr->maxStackDepth = block.stackDepthNeeded;

    codePtr->codeStart = reinterpret_cast<unsigned char *>(base + codeAt);
    std::memcpy(codePtr->codeStart, block.code.data(), block.code.size());
    codePtr->objArrayPtr = reinterpret_cast<Tcl_Obj **>(base + literalsAt);
    // Only the pointers move. The references counted in the vector now belong to the ByteCode, and
    // the vector goes away without releasing them; the aux items below are handed over the same
    // way.
    for (std::size_t i = 0; i < literals.size(); ++i) codePtr->objArrayPtr[i] = literals[i];
    codePtr->exceptArrayPtr = reinterpret_cast<::ExceptionRange *>(base + rangesAt);
    for (std::size_t i = 0; i < block.ranges.size(); ++i) {
        const ExceptionRange &r = block.ranges[i];
        ::ExceptionRange &t = codePtr->exceptArrayPtr[i];
        t.type = r.isCatch ? CATCH_EXCEPTION_RANGE : LOOP_EXCEPTION_RANGE;
        t.nestingLevel = r.nesting;
        t.codeOffset = r.codeOffset;
        t.numCodeBytes = r.numCodeBytes;
        t.breakOffset = r.breakOffset;
        t.continueOffset = r.continueOffset;
        t.catchOffset = r.catchOffset;
    }
    codePtr->auxDataArrayPtr = reinterpret_cast<AuxData *>(base + auxAt);
    for (std::size_t i = 0; i < aux.size(); ++i) codePtr->auxDataArrayPtr[i] = aux[i];

    // The map is four runs back to back: code deltas, code lengths, source deltas, source lengths.
    // They must hold the same values that were measured above, so that p ends exactly at `total`.
    unsigned char *p = reinterpret_cast<unsigned char *>(base + mapAt);
    codePtr->codeDeltaStart = p;
    // The sizing loop left the last command's start here. Starting again from 0, the starts 0, 5
    // and 200 are written as 00 05 FF 00 00 00 C3.
    previous = 0;
    for (int k = 0; k < block.numCommands; ++k) {
        p = putMapValue(p, block.commandStart[k] - previous);
        previous = block.commandStart[k];
    }
    codePtr->codeLengthStart = p;
    for (int k = 0; k < block.numCommands; ++k) p = putMapValue(p, block.commandLength[k]);
    codePtr->srcDeltaStart = p;
    for (int k = 0; k < block.numCommands; ++k) p = putMapValue(p, 0);
    codePtr->srcLengthStart = p;
    for (int k = 0; k < block.numCommands; ++k) p = putMapValue(p, sourceLength);
    codePtr->localCachePtr = nullptr;

    // A string rep from the start: the bytecode type cannot make one.
    Tcl_Obj *obj = Tcl_NewStringObj(kPlaceholderSource, sourceLength);
    // A fresh string object has no type, so there is no internal representation to release before
    // this one is installed.
    obj->typePtr = byteCodeType;
    obj->internalRep.twoPtrValue.ptr1 = codePtr;
    obj->internalRep.twoPtrValue.ptr2 = nullptr;
    return obj;
}

} // namespace tbc
