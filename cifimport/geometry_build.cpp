// geometry_build.cpp --
//
//	Geometry construction: walks topSymbol and every symbol placement it
//	reaches, scales each element by the user scale and its symbol's a/b,
//	places it with the enclosing calls, and appends the outlines and
//	circles to the layer geometry of its layer.
//
//	The walk keeps its own stack of open symbols instead of recursing, so a
//	deep hierarchy cannot exhaust the machine stack, and it refuses a call
//	of a symbol that is already open (a symbol calling itself, directly,
//	through others, or through the call number -1 of topSymbol), which
//	would never end.

#include "geometry_build.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "import_state.h"
#include "polygon_cleanup.h"
#include "velkor_api.h"
#include "wire_outline.h"

namespace cifimport {

namespace {

Transform &currentPlacement()
{
    return importState().placements.back();
}

// What a walk over the layout does: build everything (the default), only
// find the layers, or build one layer's elements.
struct BuildScope {
    bool findOnly = false;
    LayerGeometry *layer = nullptr;            // the one layer built, or null
    const std::function<void()> *elementBuilt = nullptr;
};

BuildScope &scope()
{
    static BuildScope current;
    return current;
}

// reportsSkips --
//   Skips are reported by the walk that sees every layer.
bool reportsSkips() { return scope().layer == nullptr; }

// buildEach --
//   Builds the elements of a symbol that the scope takes; in a one-layer
//   walk the others are passed over before any work.
template <class Elements, class Build>
void buildEach(const Elements &elements, Build build)
{
    const BuildScope &walk = scope();
    for (const auto &element : elements) {
        if (walk.layer != nullptr && (element.layer == nullptr || element.layer->geometry != walk.layer)) continue;
        build(element);
        if (walk.elementBuilt != nullptr) (*walk.elementBuilt)();
    }
}

void buildElements(const CifSymbol &symbol)
{
    buildEach(symbol.boxes, buildBox);
    buildEach(symbol.flashes, buildFlash);
    buildEach(symbol.wires, buildWire);
    buildEach(symbol.polygons, buildPolygon);
}

// One symbol placement whose calls are being expanded.
struct OpenSymbol {
    std::size_t index;       // in the symbol list
    std::size_t nextCall;
    double scale;            // (sf * a) / b, applied to the calls' translations
};

// More shapes than any host could read back: a few lines of CIF that
// call a symbol twice at each of forty levels ask for 2^40 boxes, which
// would take days and all memory to build.
constexpr double kExpansionLimit = 100000000.0;

// expandedElementCount --
//   The number of elements the expansion of a symbol builds, counting the
//   calls of symbols already open as nothing, as the walk refuses them. It
//   keeps its own stack, as the walk does; it stops counting past the limit.
double expandedElementCount(std::size_t start, const std::unordered_map<int32_t, std::size_t> &symbolOfNumber)
{
    const std::deque<CifSymbol> &symbols = importState().symbols;
    std::vector<double> counted(symbols.size(), -1.0);
    std::vector<char> open(symbols.size(), 0);
    struct Counting {
        std::size_t index;
        std::size_t nextCall;
        double count;
    };
    auto ownElements = [&](std::size_t index) {
        const CifSymbol &symbol = symbols[index];
        return static_cast<double>(symbol.boxes.size() + symbol.flashes.size() + symbol.wires.size() +
                                   symbol.polygons.size());
    };
    std::vector<Counting> stack{{start, 0, ownElements(start)}};
    open[start] = 1;
    while (true) {
        Counting &top = stack.back();
        const CifSymbol &symbol = symbols[top.index];
        if (top.count > kExpansionLimit) return top.count;
        if (top.nextCall == symbol.calls.size()) {
            double count = top.count;
            counted[top.index] = count;
            open[top.index] = 0;
            stack.pop_back();
            if (stack.empty()) return count;
            stack.back().count += count;
            continue;
        }
        auto found = symbolOfNumber.find(symbol.calls[top.nextCall++].symbolNumber);
        if (found == symbolOfNumber.end() || open[found->second]) continue;
        if (counted[found->second] >= 0.0) {
            top.count += counted[found->second];
            continue;
        }
        open[found->second] = 1;
        stack.push_back({found->second, 0, ownElements(found->second)});
    }
}

} // namespace

double elementScale(const CifSymbol &symbol)
{
    return (importState().options.scaleFactor * symbol.a) / symbol.b;
}

// walkLayout --
//   One walk over the layout from topSymbol in the given scope; false when
//   the layout is refused whole (see instantiateSymbol).
bool walkLayout(const BuildScope &walk)
{
    CifImportState &state = importState();
    scope() = walk;
    state.placements.assign(1, Transform{});
    bool built = instantiateSymbol(topSymbol());
    state.placements.clear();
    scope() = BuildScope{};
    return built;
}

// startLayerList --
//   A new layer geometry list: every layer without its geometry.
void startLayerList()
{
    CifImportState &state = importState();
    cVel_printf("   --- Constructing Geometry \n");
    state.layerGeometry.clear();
    for (CifLayer &layer : state.layers) {
        layer.geometry = nullptr;
    }
}

bool buildGeometry()
{
    startLayerList();
    return walkLayout(BuildScope{});
}

bool findLayers()
{
    startLayerList();
    return walkLayout(BuildScope{true, nullptr, nullptr});
}

void buildLayer(LayerGeometry &layer, const std::function<void()> &elementBuilt)
{
    walkLayout(BuildScope{false, &layer, &elementBuilt});
}

bool outlineHasGeometry(const Outline &outline)
{
    auto finite = [](const OutlineVertex &v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    return !outline.vertices.empty() && std::all_of(outline.vertices.begin(), outline.vertices.end(), finite);
}

bool circleHasGeometry(const Circle &circle)
{
    return std::isfinite(circle.centreX) && std::isfinite(circle.centreY) && std::isfinite(circle.radius);
}

bool instantiateSymbol(const CifSymbol &symbol)
{
    CifImportState &state = importState();
    // The first symbol of each number, as a search from the list's start finds it.
    std::unordered_map<int32_t, std::size_t> symbolOfNumber;
    std::size_t start = 0;
    for (std::size_t i = 0; i < state.symbols.size(); i++) {
        symbolOfNumber.emplace(state.symbols[i].number, i);
        if (&state.symbols[i] == &symbol) {
            start = i;
        }
    }
    std::vector<char> open(state.symbols.size(), 0);
    if (expandedElementCount(start, symbolOfNumber) > kExpansionLimit) {
        if (reportsSkips())
            cVel_printf("   --- ERROR: layout expands to more than %.0f elements, not built\n", kExpansionLimit);
        return false;
    }
    std::vector<OpenSymbol> stack;

    auto enter = [&](std::size_t index) {
        const CifSymbol &entered = state.symbols[index];
        buildElements(entered);
        open[index] = 1;
        stack.push_back({index, 0, elementScale(entered)});
    };

    enter(start);
    while (!stack.empty()) {
        OpenSymbol &top = stack.back();
        const CifSymbol &caller = state.symbols[top.index];
        if (top.nextCall == caller.calls.size()) {
            open[top.index] = 0;
            stack.pop_back();
            if (!stack.empty()) {
                popPlacement();
            }
            continue;
        }
        const CifCall &call = caller.calls[top.nextCall++];
        auto found = symbolOfNumber.find(call.symbolNumber);
        if (found == symbolOfNumber.end()) {
            continue;
        }
        if (open[found->second]) {
            if (reportsSkips())
                cVel_printf("   --- ERROR: recursive call of symbol %ld, skipping\n",
                            static_cast<long>(call.symbolNumber));
            continue;
        }
        Transform t = call.transform;
        t.m[6] *= top.scale;
        t.m[7] *= top.scale;
        pushPlacement(t);
        enter(found->second);
    }
    return true;
}

LayerGeometry *layerGeometryOf(CifLayer *layer, ElementKind kind)
{
    if (layer == nullptr) {
        static const char *const messages[] = {
            "   --- ERROR: no layer for box entity, skiping\n",
            "   --- ERROR: no layer for flash entity, skiping\n",
            "   --- ERROR: no layer for wire entity, skiping\n",
            "   --- ERROR: no layer for poly entity, skiping\n",
        };
        cVel_printf("%s", messages[static_cast<int>(kind)]);
        return nullptr;
    }
    if (layer->geometry == nullptr) {
        LayerGeometry &geometry = importState().layerGeometry.emplace_back();
        geometry.name = layer->name;
        geometry.layer = layer;
        layer->geometry = &geometry;
    }
    // Finding the layers builds nothing.
    return scope().findOnly ? nullptr : layer->geometry;
}

Outline &appendOutline(LayerGeometry &geometry)
{
    Outline &outline = geometry.outlines.emplace_back();
    outline.layerGeometry = &geometry;
    outline.mirrored = placementMirrors();
    return outline;
}

void pushPlacement(const Transform &t)
{
    const Transform &p = currentPlacement();
    Transform product;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            product.m[3 * i + j] = t.m[3 * i] * p.m[j] + t.m[3 * i + 1] * p.m[3 + j] +
                                   t.m[3 * i + 2] * p.m[6 + j];
        }
    }
    importState().placements.push_back(product);
}

void popPlacement()
{
    importState().placements.pop_back();
}

bool placementMirrors()
{
    const Transform &p = currentPlacement();
    return p.m[0] * p.m[4] - p.m[1] * p.m[3] < 0.0;
}

void placePoint(double x, double y, double &placedX, double &placedY)
{
    const auto &m = currentPlacement().m;
    placedX = (x * m[0] + y * m[3]) + m[6];
    placedY = (x * m[1] + y * m[4]) + m[7];
}

void placeVertices(std::vector<OutlineVertex> &vertices)
{
    const auto &m = currentPlacement().m;
    for (OutlineVertex &v : vertices) {
        double x = v.x;
        double y = v.y;
        v.x = (x * m[0] + m[6]) + y * m[3];
        v.y = (x * m[1] + m[7]) + y * m[4];
    }
}

void buildBox(const CifBox &box)
{
    double s = elementScale(*box.symbol);
    LayerGeometry *geometry = layerGeometryOf(box.layer, ElementKind::box);
    if (geometry == nullptr) {
        return;
    }
    Outline &outline = appendOutline(*geometry);
    double hl = box.length * 0.5;
    double hw = box.width * 0.5;
    const double offsets[4][2] = {{-hl, -hw}, {hl, -hw}, {hl, hw}, {-hl, hw}};
    double dx = box.directionX;
    double dy = box.directionY;
    double length = std::sqrt(dx * dx + dy * dy);
    outline.vertices.resize(4);
    for (int k = 0; k < 4; k++) {
        double ox = offsets[k][0];
        double oy = offsets[k][1];
        if (length != 0.0) {
            double c = dx / length;
            double t = dy / length;
            double turnedX = ox * c - oy * t;
            double turnedY = ox * t + oy * c;
            ox = turnedX;
            oy = turnedY;
        }
        outline.vertices[k].x = (box.centreX + ox) * s;
        outline.vertices[k].y = (box.centreY + oy) * s;
    }
    placeVertices(outline.vertices);
}

void buildFlash(const CifFlash &flash)
{
    double s = elementScale(*flash.symbol);
    LayerGeometry *geometry = layerGeometryOf(flash.layer, ElementKind::flash);
    if (geometry == nullptr) {
        return;
    }
    Circle circle;
    placePoint(flash.centreX * s, flash.centreY * s, circle.centreX, circle.centreY);
    circle.radius = (s * flash.diameter) * 0.5;
    geometry->circles.push_back(circle);
}

// A polygon of fewer than three points encloses nothing; it is reported
// at every placement instead of reaching the host as a broken area.
void buildPolygon(const CifPolygon &polygon)
{
    double s = elementScale(*polygon.symbol);
    if (polygon.path.size() < 3) {
        if (reportsSkips())
            cVel_printf("   --- ERROR: poly entity with fewer than 3 points, skipping\n");
        return;
    }
    LayerGeometry *geometry = layerGeometryOf(polygon.layer, ElementKind::polygon);
    if (geometry == nullptr) {
        return;
    }
    Outline &outline = appendOutline(*geometry);
    outline.vertices.resize(polygon.path.size());
    for (std::size_t i = 0; i < polygon.path.size(); i++) {
        outline.vertices[i].x = polygon.path[i].x * s;
        outline.vertices[i].y = polygon.path[i].y * s;
    }
    placeVertices(outline.vertices);
    cleanPolygon(outline);
}

} // namespace cifimport
