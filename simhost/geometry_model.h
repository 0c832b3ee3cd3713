// geometry_model.h -- placeholder until the geometry model lands: the
// keypoints, lines, areas, components and selections of the host model.
#ifndef VELSIM_GEOMETRY_MODEL_H
#define VELSIM_GEOMETRY_MODEL_H
namespace velsim {
class GeometryModel {};
}
#endif
