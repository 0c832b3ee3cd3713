// geometry_model.h --
//
//	The simulated host's solid model as far as imported layouts need it:
//	keypoints, curves (NURBS lines), trimmed areas, the selection of each
//	kind, components and component groups, and the plot settings. The
//	neutral-file records (geometry_records.cpp) and the selection,
//	component, deletion and move commands (geometry_commands.cpp) work on
//	it; *get, cVelGetValue and *vget read it through geometryValue
//	(geometry_items.cpp). Components and groups are kept in
//	geometry_components.cpp.
//
//	Each kind is kept sorted by entity number, so lookups are binary
//	searches and a file numbered in order appends. The NURBS values of the
//	curves and the loop tables of the areas live in one pool per kind
//	rather than in a vector per entity: a million-box layout holds four
//	million curves.

#ifndef VELSIM_GEOMETRY_MODEL_H
#define VELSIM_GEOMETRY_MODEL_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace velsim {

enum class EntityType { Keypoint, Line, Area };

struct Point3 {
    double x = 0, y = 0, z = 0;
};

struct Keypoint {
    int number = 0;
    bool selected = true;
    Point3 at;
};

// A NURBS curve between two keypoints. Its values are in the model's curve
// pool from `values` on: controlCount + degree + 1 knots, controlCount
// control points (x, y, z each), then controlCount weights if rational.
// A plain straight line (knots 0 0 1 1, its two control points exactly its
// keypoints, the usual curve of a layout) keeps nothing in the pool:
// `values` is kPlainLine and its values are read from its keypoints.
struct Curve {
    int number = 0;
    int kp1 = 0, kp2 = 0;
    int controlCount = 2;
    std::uint8_t degree = 1;            // at most 25
    bool rational = false;
    bool selected = true;
    std::uint32_t values = 0;           // 24 bytes a curve: a layout holds millions
    static constexpr std::uint32_t kPlainLine = UINT32_MAX;
};

// An area: loops of curves trimming a bilinear surface. Its loop table is in
// the model's loop pool from `loopData` on: per loop its inside flag (1 for
// a hole), its curve count and its curve numbers. The surface's four
// control points (GeometryModel::corners) of a patch over a box at one
// height, as the layout import writes every one, are the five numbers of
// `box`; any other patch keeps its points in the model's surface pool from
// `surface` on.
struct Area {
    static constexpr std::uint32_t kBoxSurface = UINT32_MAX;
    int number = 0;
    int loopCount = 0;
    std::uint32_t loopData = 0;
    std::uint32_t surface = kBoxSurface;
    int material = 0;                   // 0: none assigned
    bool selected = true;
    std::array<double, 5> box{};        // X0, X1, Y0, Y1, z: 64 bytes an area
};

// One loop of an area as the pool holds it.
struct AreaLoop {
    bool inside = false;                // a hole
    std::span<const int> curves;
};

// A curve of a loop in the order the loop walks it.
struct LoopStep {
    const Curve *curve = nullptr;
    bool reversed = false;              // walked from kp2 to kp1
};

struct Component {
    std::string name;                   // upper case
    EntityType type = EntityType::Area;
    std::vector<int> numbers;           // ascending
};

struct ComponentGroup {
    std::string name;                   // upper case
    std::vector<std::string> members;   // component or group names, upper case
};

// Settings of aplot, lplot and kplot (/pnum, /num, /view) and the number of
// the next plot file.
struct PlotOptions {
    bool materialColours = true;        // /pnum,mat,1
    int numberKey = 0;                  // /num
    Point3 view{0, 0, 1};               // /view: accepted; plots show the plan
    int nextFile = 1;
};

// *vmask: the mask array that the next *vget honours, then forgets.
struct VectorMask {
    std::string name;                   // empty: no mask
    std::vector<int> indices;           // i, j, k of the element it starts at
};

// The circle of a rational quadratic arc from its control polygon: start
// S, corner P (where the end tangents meet) and end E. The angle between
// the chord and the tangent at S is half the sweep, which gives the radius
// from the chord. arcGeometry is false when the polygon is degenerate (no
// sweep): the curve is then its chord.
struct ArcGeometry {
    double radius = 0;
    bool counterclockwise = false;      // turning left from S to E, seen from +z
    bool large = false;                 // sweeps more than half a circle
    double segment = 0;                 // area between the chord and the arc
};
// arcGeometry --
//   Fills `arc` from the control polygon start, corner, end; false when it
//   is degenerate (see ArcGeometry).
bool arcGeometry(const Point3 &start, const Point3 &corner, const Point3 &end, ArcGeometry &arc);

// entityKind --
//   The kind an entity word names: KP, LINE or AREA, in any case.
bool entityKind(const std::string &word, EntityType &type);

// isArc --
//   True for the curves drawn and measured as circular arcs: degree 2,
//   three control points, rational.
bool isArc(const Curve &curve);

// sortedUnique --
//   The numbers ascending, each once.
std::vector<int> sortedUnique(std::vector<int> numbers);

class GeometryModel {
public:
    // Entity numbers the model accepts.
    static constexpr int kMaxNumber = 999999999;

    const std::vector<Keypoint> &keypoints() const { return keypoints_; }
    const std::vector<Curve> &curves() const { return curves_; }
    const std::vector<Area> &areas() const { return areas_; }
    const std::map<std::string, Component> &components() const { return components_; }
    const std::map<std::string, ComponentGroup> &groups() const { return groups_; }

    // findKeypoint, findCurve, findArea --
    //   Null when that number is not defined.
    const Keypoint *findKeypoint(int number) const;
    const Curve *findCurve(int number) const;
    const Area *findArea(int number) const;

    // knots, controlPoint, weights --
    //   A curve's values from the pool; the weights are empty unless the
    //   curve is rational.
    std::span<const double> knots(const Curve &curve) const;
    Point3 controlPoint(const Curve &curve, int i) const;
    std::span<const double> weights(const Curve &curve) const;
    // loops --
    //   An area's loops, from its loop table in the pool.
    std::vector<AreaLoop> loops(const Area &area) const;
    // corners --
    //   An area's surface control points (u, v): 00, 10, 01, 11.
    std::array<Point3, 4> corners(const Area &area) const;

    // addKeypoint, addCurve, addArea --
    //   Adding entities. Each returns false with `error` set, and changes
    //   nothing, when the number is in use or out of range or the entity
    //   refers to what is not there. addCurve takes the curve's values in
    //   pool order (knots, control points, weights); addArea takes its loop
    //   table in pool order and checks that every loop closes end to end.
    bool addKeypoint(const Keypoint &keypoint, std::string &error);
    bool addCurve(const Curve &curve, std::span<const double> values, std::string &error);
    bool addArea(const Area &area, const std::array<Point3, 4> &corners, std::span<const int> loopTable,
                 std::string &error);

    // walkLoop --
    //   The curves of a loop in walking order; false when they are not all
    //   defined or do not join end to end into one closed loop.
    bool walkLoop(std::span<const int> curveNumbers, std::vector<LoopStep> &steps) const;

    // areaOf --
    //   The area of area `number`: its outer loops less its holes, exact for
    //   straight curves and circular arcs; 0 when not defined.
    double areaOf(int number) const;
    // loopArea --
    //   The signed area inside a closed walk (counterclockwise positive).
    double loopArea(const std::vector<LoopStep> &steps) const;

    enum class SelectMode { Select, Reselect, Also, Unselect, All, None, Invert };
    // select, selectEverything --
    //   Selection of one kind. Select, Reselect, Also and Unselect apply to
    //   the entities `numbers` names (every entity when `all` is set); All,
    //   None and Invert ignore them. New entities are selected.
    //   selectEverything selects every entity of every kind.
    void select(EntityType type, SelectMode mode, const std::vector<int> &numbers, bool all);
    void selectEverything();
    // selected, isSelected --
    //   Numbers of the selected entities of a kind, ascending.
    std::vector<int> selected(EntityType type) const;
    bool isSelected(EntityType type, int number) const;
    // count --
    //   The number of entities of a kind.
    size_t count(EntityType type) const;
    // firstNumber, lastNumber --
    //   The lowest and highest number defined, 0 when none.
    int firstNumber(EntityType type) const;
    int lastNumber(EntityType type) const;
    // numbersInRange --
    //   Numbers of the defined entities between first and last, step `step`.
    std::vector<int> numbersInRange(EntityType type, int first, int last, int step) const;

    // validComponentName --
    //   Components. A name is at most 32 characters, starts with a letter or
    //   an underscore, and holds letters, digits and underscores; names are
    //   compared without case.
    static bool validComponentName(const std::string &name);
    // defineComponent --
    //   cm: the component holds the current selection of its kind (replacing a
    //   component of that name). False when a group has the name.
    bool defineComponent(const std::string &name, EntityType type, std::string &error);
    // defineGroup --
    //   cmgrp: false when a member is unknown or the name is a component's.
    bool defineGroup(const std::string &name, const std::vector<std::string> &members,
                     std::string &error);
    // selectComponent --
    //   cmsel with S, R, A or U on one component or group; false when unknown.
    bool selectComponent(const std::string &name, SelectMode mode);
    // selectAllComponents --
    //   cmsel,all and cmsel,none: every component's entities.
    void selectAllComponents(SelectMode mode);
    // deleteComponent --
    //   cmdele and cmdel: removes a component or group (and it from groups).
    bool deleteComponent(const std::string &name);
    // findComponent --
    //   The component of that name, null when none (groups are not components).
    const Component *findComponent(const std::string &name) const;
    // componentNumbers --
    //   The entities of a component, or of all components of a group, of one kind.
    std::vector<int> componentNumbers(const std::string &name, EntityType type) const;

    // setMaterial --
    //   aatt: sets the material of the given areas.
    void setMaterial(const std::vector<int> &areas, int material);

    // deleteAreas, deleteCurves, deleteKeypoints --
    //   adel, ldel, kdel: delete the given entities. A curve used by an area
    //   that stays and a keypoint used by a curve that stays are kept; the
    //   result is the number kept for that reason. Deleted numbers leave the
    //   components. With `sweep`, adel also deletes the curves and keypoints
    //   of the deleted areas that nothing else uses.
    size_t deleteAreas(const std::vector<int> &numbers, bool sweep);
    size_t deleteCurves(const std::vector<int> &numbers, bool sweep);
    size_t deleteKeypoints(const std::vector<int> &numbers);

    // moveAreas --
    //   agen with IMOVE = 1: moves the given areas with their curves and
    //   keypoints by (dx, dy, dz).
    void moveAreas(const std::vector<int> &numbers, double dx, double dy, double dz);

    // offsetNumbers --
    //   numoff: adds `offset` to every number of a kind and to every
    //   reference to it. False when a number would leave 1 ... kMaxNumber.
    bool offsetNumbers(EntityType type, long long offset);

    // entityCount --
    //   Keypoints, curves and areas together (volumes are not modelled).
    size_t entityCount() const { return keypoints_.size() + curves_.size() + areas_.size(); }

    PlotOptions plotOptions;
    VectorMask vectorMask;

private:
    // withKind --
    //   Calls f with the entities of a kind.
    template <class F>
    auto withKind(EntityType type, F &&f) const;
    template <class F>
    void withKind(EntityType type, F &&f);
    // areaAt, keypointAt --
    //   The entity of that number, to be changed; null when not defined.
    Area *areaAt(int number);
    Keypoint *keypointAt(int number);
    // compactPools --
    //   Rebuilds the pools from the entities that remain after a deletion.
    void compactPools();
    // storePlainLines, forgetNumbers --
    //   Gives every plain line its values in the pool (before a move, which
    //   may move a keypoint without every line that ends there).
    void storePlainLines();
    void forgetNumbers(EntityType type, const std::vector<int> &deleted);

    std::vector<Keypoint> keypoints_;
    std::vector<Curve> curves_;
    std::vector<Area> areas_;
    std::vector<double> curvePool_;
    std::vector<int> loopPool_;
    std::vector<Point3> surfacePool_;
    std::map<std::string, Component> components_;
    std::map<std::string, ComponentGroup> groups_;
};

// geometryValue --
//   A *get or cVelGetValue item on the model; fields are the item's words,
//   e.g. {"KP", "", "NUM", "MAX"}, {"AREA", "", "COUNT"}, {"AREA", "3",
//   "ATTR", "MAT"}. False when the item is not a geometry item the model
//   knows; `value` is then untouched.
bool geometryValue(const GeometryModel &model, const std::vector<std::string> &fields,
                   double &value);

// entityValue --
//   The item of one entity, its words already upper case ({"ATTR", "MAT"},
//   {"ASEL", ""}, {"LOC", "X"}, ...), for *vget's run over many entities:
//   false when the item is not one the model knows for that kind.
bool entityValue(const GeometryModel &model, EntityType type, int number, const std::string &item,
                 const std::string &which, double &value);

} // namespace velsim

#endif
