// vector_query.cpp --
//
//	vel_getvector: a parameter array of the host as nested Tcl lists, one
//	list per plane, of one list per column, of the row values, followed by
//	the list of the three dimensions. Scalars are answered as vel_getvalue
//	answers them. The result is built in one dynamic string, so a large
//	array costs time in proportion to its size.

#include "command_support.h"
#include "graphics_guard.h"
#include "query_commands.h"

#include <velkor_api.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace veltcl {

namespace {

constexpr size_t kMaxName = 32;
constexpr size_t kCharElement = 9;   // 8 characters and a NUL

enum VectorType { kUndefined = -1, kScalar = 0, kArray = 1, kTable = 2, kScalarToo = 3, kCharArray = 4 };

// The array's shape as the result reports it; element (r, c, p), counted
// from 0, is value number r + c * rows + p * rows * cols.
struct Layout {
    int64_t rows = 0;
    int64_t cols = 0;
    int64_t planes = 0;
};

std::string withName(const char *before, const char *name, const char *after)
{
    return std::string(before) + name + after;
}

void hostMessage(const std::string &text) { velerrc(2, text.c_str()); }

// queryDimensions --
//   Reads the X, Y and Z dimensions of the array under the graphics guard.
//   Returns false after leaving the failure in the interpreter.
bool queryDimensions(Tcl_Interp *interp, const char *name, double dims[3])
{
    GraphicsGuard guard;
    static const char *const axes[] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        std::string item = withName("PARM,", name, ",DIM,") + axes[axis];
        BlankText<kValueTextSize> text;
        int kind = 0;
        dims[axis] = 0;
        if (cVelGetValue(item.c_str(), &dims[axis], text.text, &kind) > 1) {
            guard.release();
            std::string message = withName("Unable to get the VSL variable ", name, "'s ") +
                                  axes[axis] + " dimension value.";
            failWithInfo(interp, message.c_str(), "VELKOR", "ERROR", message);
            return false;
        }
    }
    return true;
}

// toCount --
//   Truncates a dimension toward zero; false when it is no count at all.
bool toCount(double value, int64_t *count)
{
    if (!(value > -1.0 && value < 2147483648.0)) return false;
    *count = static_cast<int64_t>(value);
    return true;
}

// layoutOf --
//   The layout of an array (offset 0) or of a table (offset 1: row 0 and
//   column 0 hold the index values). Fails when a dimension is empty or the
//   dimensions would reach past the elements the host holds, so that no read
//   leaves the buffer and every loop is bounded by the element count.
bool layoutOf(const double dims[3], int offset, int64_t elements, Layout *layout)
{
    int64_t rows, cols, planes;
    if (!toCount(dims[0], &rows) || !toCount(dims[1], &cols) || !toCount(dims[2], &planes))
        return false;
    rows += offset;
    cols += offset;
    if (rows < 1 || cols < 1 || planes < 1) return false;
    if (rows * cols > elements) return false;            // each factor is below 2^32
    if (rows * cols * planes > elements) return false;   // below 2^31 times 2^31
    *layout = {rows, cols, planes};
    return true;
}

// fitsInAResult --
//   A Tcl string holds less than 2 GB; an element takes at most 32 bytes of
//   the result (a printed number, its blank and the braces of its column).
bool fitsInAResult(const Layout &layout)
{
    constexpr int64_t kMaxElements = (INT_MAX - 1024) / 32;
    return layout.rows * layout.cols * layout.planes <= kMaxElements;
}

int failFor(Tcl_Interp *interp, const char *name, const char *what)
{
    return setVerdict(interp, TCL_ERROR, "VELKOR", "ERROR",
                      withName("The VSL variable ", name, what));
}

// appendPlanes --
//   Appends the elements in layout order, a list per plane of a list per
//   column of the row values, then the list of the three dimensions.
template <typename AppendElement>
void appendPlanes(Tcl_DString *result, const Layout &layout, AppendElement appendElement)
{
    for (int64_t p = 0; p < layout.planes; ++p) {
        Tcl_DStringStartSublist(result);
        for (int64_t c = 0; c < layout.cols; ++c) {
            Tcl_DStringStartSublist(result);
            for (int64_t r = 0; r < layout.rows; ++r)
                appendElement(r + c * layout.rows + p * layout.rows * layout.cols);
            Tcl_DStringEndSublist(result);
        }
        Tcl_DStringEndSublist(result);
    }
    char dims[80];
    std::snprintf(dims, sizeof dims, " {%lld %lld %lld}", static_cast<long long>(layout.rows),
                  static_cast<long long>(layout.cols), static_cast<long long>(layout.planes));
    Tcl_DStringAppend(result, dims, -1);
}

// appendNumber --
//   Appends a number as a list element, printed straight into the string.
//   Tcl's print form of a number never needs quoting in a list, so only the
//   separating blank is added (none after an opening brace).
void appendNumber(Tcl_Interp *interp, Tcl_DString *result, double value)
{
    int length = Tcl_DStringLength(result);
    bool separate = length > 0 && Tcl_DStringValue(result)[length - 1] != '{';
    Tcl_DStringSetLength(result, length + 1 + TCL_DOUBLE_SPACE);
    char *text = Tcl_DStringValue(result) + length;
    if (separate) *text++ = ' ';
    Tcl_PrintDouble(interp, value, text);
    Tcl_DStringSetLength(result, static_cast<int>(text - Tcl_DStringValue(result)) +
                                     static_cast<int>(std::strlen(text)));
}

// numericResult --
//   The values of a numeric array or table. The buffer holds at least the
//   element count the host reported, whatever size in bytes it gave.
int numericResult(Tcl_Interp *interp, const char *name, int size, int count, const Layout &layout)
{
    size_t length = std::max<size_t>(static_cast<size_t>(count), static_cast<size_t>(size) / sizeof(double));
    std::unique_ptr<double[]> values(new (std::nothrow) double[length]());
    if (!values) return failFor(interp, name, " does not fit into memory.");
    cVelGetVect(values.get(), name);

    Tcl_DString result;
    Tcl_DStringInit(&result);
    appendPlanes(&result, layout, [&](int64_t k) { appendNumber(interp, &result, values[k]); });
    Tcl_DStringResult(interp, &result);
    return TCL_OK;
}

// characterResult --
//   The texts of a character array: the host fills 8 characters and a NUL
//   at every ninth byte of one block, through a vector of pointers.
int characterResult(Tcl_Interp *interp, const char *name, int size, int count, const Layout &layout)
{
    size_t elements = static_cast<size_t>(count);
    size_t bytes = std::max(static_cast<size_t>(size), elements * kCharElement);
    std::unique_ptr<char *[]> texts(new (std::nothrow) char *[elements]);
    std::unique_ptr<char[]> block(new (std::nothrow) char[bytes]());
    if (!texts || !block) return failFor(interp, name, " does not fit into memory.");
    for (size_t k = 0; k < elements; ++k) texts[k] = block.get() + kCharElement * k;
    cVelGetVect(texts.get(), name);

    Tcl_DString result;
    Tcl_DStringInit(&result);
    appendPlanes(&result, layout, [&](int64_t k) {
        const char *element = block.get() + kCharElement * static_cast<size_t>(k);
        std::string text(element, strnlen(element, kCharElement - 1));
        Tcl_DStringAppendElement(&result, text.c_str());
    });
    Tcl_DStringResult(interp, &result);
    return TCL_OK;
}

} // namespace

// GetVectorCmd --
//   vel_getvector name
int GetVectorCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    Tcl_ResetResult(interp);
    if (argc < 2) return wrongArgs(interp, "vel_getvector name");
    const char *name = argv[1];
    if (std::strlen(name) > kMaxName) {
        hostMessage("The VSL variable must be 32 characters.\n");
        return TCL_ERROR;
    }
    int type = kUndefined;
    int count = 0;
    int size = cVelGetVectInfo(name, &type, &count);
    if (type == kScalar || type == kScalarToo)
        return getValue(interp, withName("PARM,", name, ",VALUE").c_str());
    if (type == kUndefined) {
        hostMessage(withName("The VSL variable ", name, " is not defined.\n"));
        return TCL_ERROR;
    }

    double dims[3];
    if (!queryDimensions(interp, name, dims)) return TCL_ERROR;
    if (size <= 0 || count <= 0) {
        hostMessage(withName("The VSL variable ", name, " has a size of zero.\n"));
        std::string text = withName("The VSL variable ", name, " has a size of zero.");
        Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
        return TCL_ERROR;
    }

    if (type != kArray && type != kTable && type != kCharArray) return TCL_ERROR;
    Layout layout;
    if (!layoutOf(dims, type == kTable ? 1 : 0, count, &layout))
        return failFor(interp, name, "'s dimensions do not match its size.");
    if (!fitsInAResult(layout)) return failFor(interp, name, " does not fit into memory.");
    return type == kCharArray ? characterResult(interp, name, size, count, layout)
                              : numericResult(interp, name, size, count, layout);
}

} // namespace veltcl
