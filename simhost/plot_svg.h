// plot_svg.h --
//
//	The pictures of aplot, lplot and kplot: an SVG file of the plan view
//	(x to the right, y up) of the entities asked for. Areas are filled by
//	material with their holes cut and their arcs drawn as arcs, and a
//	legend names the component groups that hold areas with their colours.
//	A plot of more than ten thousand areas is an overview: one path per
//	colour; areas of fewer than 16 pixels each way fill the pixels of their
//	box, drawn as runs along each row.

#ifndef VELSIM_PLOT_SVG_H
#define VELSIM_PLOT_SVG_H

#include <string>
#include <vector>

#include "geometry_model.h"

namespace velsim {

// writeSvgPlot --
//   Writes the picture of the entities `numbers` of one kind to path. False
//   with the reason when the file cannot be written.
bool writeSvgPlot(const GeometryModel &model, EntityType kind, const std::vector<int> &numbers,
                  const std::string &path, std::string &error);

} // namespace velsim

#endif
