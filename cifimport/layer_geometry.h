// layer_geometry.h --
//
//	The output of geometry construction: per CIF layer that received
//	geometry, its outlines (future host areas, with arcs and holes marked
//	on their vertices) and its circles, in model coordinates.
//
//	A vertex belongs to the outline whose vector holds it, and vertices
//	follow each other in vector order; an outline belongs to the layer
//	record whose vector holds it.

#ifndef CIFIMPORT_LAYER_GEOMETRY_H
#define CIFIMPORT_LAYER_GEOMETRY_H

#include <string>
#include <vector>

namespace cifimport {

struct CifLayer;
struct LayerGeometry;

struct OutlineVertex {
    double x = 0.0;
    double y = 0.0;
    // This vertex opens a loop of an outline with several loops.
    bool loopStart = false;
    // The loop opened here is a hole inside another loop.
    bool inside = false;
    // The boundary runs from here along an arc whose centre is the next
    // vertex and whose end is the vertex after the centre.
    bool arcStart = false;
};

struct Outline {
    int traced = 0;                   // 1 once the vertices are traced loops
    // Placed by calls with an odd number of mirrors: the boundary runs the
    // other way round, so arcs must be written turning the other way. An
    // arc from S around O has its tangent corner at P = S + k*(-u.y, u.x),
    // u the unit direction from S to O, when it turns clockwise; for a
    // mirrored outline the corner is P = S + k*(u.y, -u.x).
    bool mirrored = false;
    // Boundary order. Empty when clean-up kept no loop: such an outline is
    // no area and is skipped without using an area number.
    std::vector<OutlineVertex> vertices;
    LayerGeometry *layerGeometry = nullptr;
};

// How one CIF wire comes out, the same at every placement (placements
// only move, turn and mirror it): for a wire whose outline folds over
// itself, the areas of the region it covers, before placement, each an
// outer loop and its holes (loopStart and inside marked, no arcs); none
// for a wire written as built.
struct WireFold {
    std::vector<std::vector<OutlineVertex>> areas;
};

struct Circle {
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
};

struct LayerGeometry {
    std::string name;                 // copy of the CIF layer name
    std::vector<Outline> outlines;
    std::vector<Circle> circles;
    CifLayer *layer = nullptr;
};

} // namespace cifimport

#endif
