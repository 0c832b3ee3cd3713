// cif_records.h --
//
//	The records the CIF reader fills: symbols, layers, the elements of a
//	symbol, and the call transform with the three operations a call command
//	applies to it. Coordinates stay the integers of the file; scaling and
//	expansion happen in the geometry construction.
//
//	The lists of the file keep their order of appearance. Links that the
//	file format implies (the wire a point belongs to, the next element)
//	are expressed by containment; the pointers that remain (layer, symbol)
//	point into containers whose elements never move while an import runs.

#ifndef CIFIMPORT_CIF_RECORDS_H
#define CIFIMPORT_CIF_RECORDS_H

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace cifimport {

struct LayerGeometry;
struct CifSymbol;

// A CIF layer, in the order of its first L command.
struct CifLayer {
    std::string name;                   // at most kCifLayerNameLimit characters
    LayerGeometry *geometry = nullptr;  // output record, made at the first outline
};

constexpr std::size_t kCifLayerNameLimit = 7;

// A 3x3 matrix in row order; points are row vectors (x, y, 1) multiplied
// from the left: x' = x*m0 + y*m3 + m6, y' = x*m1 + y*m4 + m7.
struct Transform {
    std::array<double, 9> m{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
};

// translate, mirrorX, mirrorY, rotate --
//   Apply an operation after what the transform already does (M := M*T):
//   a shift by (x, y); x becoming -x; y becoming -y; a rotation that turns
//   the x axis onto (a, b).
void translate(Transform &t, double x, double y);
void mirrorX(Transform &t);
void mirrorY(Transform &t);
void rotate(Transform &t, double a, double b);

struct CifPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// In every element, layer is the layer current when the command was read
// (null before the first L) and symbol is the symbol that holds it.
struct CifBox {
    int32_t length = 0;
    int32_t width = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t directionX = 1;
    int32_t directionY = 0;
    CifLayer *layer = nullptr;
    CifSymbol *symbol = nullptr;
};

struct CifFlash {
    int32_t diameter = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    CifLayer *layer = nullptr;
    CifSymbol *symbol = nullptr;
};

struct CifWire {
    int32_t width = 0;
    std::vector<CifPoint> path;   // may hold fewer than two points
    CifLayer *layer = nullptr;
    CifSymbol *symbol = nullptr;
};

struct CifPolygon {
    std::vector<CifPoint> path;   // may hold fewer than three points
    CifLayer *layer = nullptr;
    CifSymbol *symbol = nullptr;
};

struct CifCall {
    int32_t symbolNumber = 0;
    Transform transform;          // in the caller's units, never changed by expansion
};

// A DS definition; the top-level pseudo-symbol has number -1 and a = b = 1.
struct CifSymbol {
    int32_t number = -1;
    double a = 1.0;               // scale numerator
    double b = 1.0;               // scale denominator
    // Deques: a flat layout of millions of boxes grows without copying
    // them all over again.
    std::deque<CifBox> boxes;
    std::deque<CifFlash> flashes;
    std::vector<CifWire> wires;
    std::vector<CifPolygon> polygons;
    std::vector<CifCall> calls;
};

} // namespace cifimport

#endif
