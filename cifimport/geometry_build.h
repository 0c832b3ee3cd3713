// geometry_build.h --
//
//	Geometry construction: expands the symbol table into placed outlines
//	and circles per layer. The element builders share the placement and
//	layer bookkeeping declared here.

#ifndef CIFIMPORT_GEOMETRY_BUILD_H
#define CIFIMPORT_GEOMETRY_BUILD_H

#include <functional>
#include <vector>

#include "cif_records.h"
#include "layer_geometry.h"

namespace cifimport {

// buildGeometry --
//   Expands topSymbol and everything it calls into the layer geometry list.
//   False, after printing why, when the layout is refused whole (it would
//   expand beyond the element limit); nothing is built then.
bool buildGeometry();

// findLayers, buildLayer --
//   One layer at a time, so that a layout's outlines never sit in memory
//   together. findLayers makes the layer geometry list (every layer empty, in
//   the order buildGeometry would make it) and reports what the layout skips
//   (elements without a layer, polygons of fewer than three points, symbols
//   that call themselves, a layout too large to build); false, as
//   buildGeometry, when the layout is refused whole. buildLayer then builds
//   the elements of one layer of that list, calling elementBuilt after each,
//   when its outlines (or circle) have been appended.
bool findLayers();
void buildLayer(LayerGeometry &layer, const std::function<void()> &elementBuilt);

// instantiateSymbol --
//   Builds a symbol's elements and, through its calls, those of the symbols
//   it calls, under the current placement. False, after printing why, when
//   the expansion would exceed the element limit; nothing is built then.
bool instantiateSymbol(const CifSymbol &symbol);

// outlineHasGeometry, circleHasGeometry --
//   True for an outline or circle that holds something to write: vertices,
//   all of whose numbers are finite.
bool outlineHasGeometry(const Outline &outline);
bool circleHasGeometry(const Circle &circle);

// elementScale --
//   (sf * a) / b of the symbol that holds an element.
double elementScale(const CifSymbol &symbol);

enum class ElementKind { box, flash, wire, polygon };

// layerGeometryOf --
//   The layer geometry of an element's layer, created on first use; null
//   (after printing the element's message) when the element has no layer.
LayerGeometry *layerGeometryOf(CifLayer *layer, ElementKind kind);

// appendOutline --
//   Appends a new outline to a layer; it records whether the current
//   placement mirrors.
Outline &appendOutline(LayerGeometry &geometry);

// pushPlacement, popPlacement, placementMirrors, placePoint, placeVertices --
//   The placement stack: push a symbol call's transformation onto the
//   current placement, pop it; whether the current placement has an odd
//   number of mirrors; a point, or an outline's vertices in place, under
//   the current placement.
void pushPlacement(const Transform &t);
void popPlacement();
bool placementMirrors();
void placePoint(double x, double y, double &placedX, double &placedY);
void placeVertices(std::vector<OutlineVertex> &vertices);

// buildBox, buildFlash, buildPolygon --
//   Append the outlines (the flash: a circle) of one element, under the
//   current placement, to its layer's geometry.
void buildBox(const CifBox &box);
void buildFlash(const CifFlash &flash);
void buildPolygon(const CifPolygon &polygon);

} // namespace cifimport

#endif
