// plot_svg.cpp --
//
//	Writes the SVG pictures of aplot, lplot and kplot. The picture is
//	streamed to its file as it is made, since an imported layout may hold
//	a million areas.

#include "plot_svg.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace velsim {

namespace {

constexpr double kDrawWidth = 800, kDrawHeight = 600, kMargin = 20, kLegendWidth = 220;

// One colour per material, repeating after sixteen; material 0 (none) is grey.
const char *const kPalette[] = {
    "#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2", "#17becf",
    "#bcbd22", "#393b79", "#637939", "#8c6d31", "#843c39", "#7b4173", "#3182bd", "#e6550d",
};
constexpr int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

const char *colourOf(int index)
{
    return index < 1 ? "#b0b0b0" : kPalette[(index - 1) % kPaletteSize];
}

// Model to picture: the box of what is drawn fitted into the drawing area,
// y turned downwards.
struct View {
    double minX = 0, maxX = 1, minY = 0, maxY = 1, scale = 1;
    double x(double mx) const { return kMargin + (mx - minX) * scale; }
    double y(double my) const { return kMargin + (maxY - my) * scale; }
};

struct Bounds {
    bool empty = true;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    void add(const Point3 &p)
    {
        if (empty) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            empty = false;
            return;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
};

View fit(const Bounds &bounds)
{
    View view;
    if (bounds.empty)
        return view;
    view.minX = bounds.minX;
    view.maxX = bounds.maxX;
    view.minY = bounds.minY;
    view.maxY = bounds.maxY;
    double w = view.maxX - view.minX, h = view.maxY - view.minY;
    if (w <= 0 && h <= 0)
        w = h = 1;
    view.scale = std::min(w > 0 ? kDrawWidth / w : 1e300, h > 0 ? kDrawHeight / h : 1e300);
    return view;
}

void addCurve(const GeometryModel &model, const Curve &curve, Bounds &bounds)
{
    for (int i = 0; i < curve.controlCount; ++i)
        bounds.add(model.controlPoint(curve, i));
}

// appendNumber --
//   Appends " v" with three decimals, as "%.3f" would print it; paths of a
//   million areas are written this way, without printf's slow conversion.
void appendNumber(std::string &path, double v)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3);
    path += ' ';
    path.append(text, result.ec == std::errc() ? result.ptr : text);
}

void appendPoint(std::string &path, const char *command, const View &view, const Point3 &p)
{
    path += command;
    appendNumber(path, view.x(p.x));
    appendNumber(path, view.y(p.y));
}

// pathOfCurve --
//   Appends one curve, walked in the given direction from the current point:
//   a circular arc as an arc, anything else along its control polygon.
void pathOfCurve(const GeometryModel &model, const View &view, const LoopStep &step, std::string &path)
{
    const Curve &c = *step.curve;
    int n = c.controlCount;
    auto point = [&](int i) { return model.controlPoint(c, step.reversed ? n - 1 - i : i); };
    ArcGeometry arc;
    if (isArc(c) && arcGeometry(point(0), point(1), point(2), arc)) {
        // The picture shows the plan as seen from above, so an arc turning
        // clockwise in the model turns clockwise on it: SVG's positive sweep.
        path += " A";
        appendNumber(path, arc.radius * view.scale);
        appendNumber(path, arc.radius * view.scale);
        path += arc.large ? " 0 1" : " 0 0";
        path += arc.counterclockwise ? " 0" : " 1";
        appendNumber(path, view.x(point(2).x));
        appendNumber(path, view.y(point(2).y));
        return;
    }
    for (int i = 1; i < n; ++i)
        appendPoint(path, " L", view, point(i));
}

Point3 walkStart(const GeometryModel &model, const LoopStep &step)
{
    const Curve &c = *step.curve;
    return model.controlPoint(c, step.reversed ? c.controlCount - 1 : 0);
}

// appendAreaPath --
//   Appends the loops of an area that close, each as a move, its curves and
//   a close; the first move is written firstMove, the others " M".
void appendAreaPath(const GeometryModel &model, const View &view, const Area &area, const char *firstMove,
                    std::vector<LoopStep> &steps, std::string &path)
{
    bool first = true;
    for (const AreaLoop &loop : model.loops(area)) {
        if (!model.walkLoop(loop.curves, steps))
            continue;
        appendPoint(path, first ? firstMove : " M", view, walkStart(model, steps[0]));
        first = false;
        for (const LoopStep &step : steps)
            pathOfCurve(model, view, step, path);
        path += " Z";
    }
}

void writeAreas(const GeometryModel &model, const std::vector<const Area *> &areas, const View &view,
                std::FILE *file)
{
    std::vector<LoopStep> steps;
    std::string path;
    for (const Area *a : areas) {
        int colour = model.plotOptions.materialColours ? a->material : a->number;
        std::fprintf(file, "<path class=\"area\" fill=\"%s\" fill-opacity=\"0.75\" fill-rule=\"evenodd\" "
                           "stroke=\"#202020\" stroke-width=\"0.5\" d=\"",
                     colourOf(colour));
        path.clear();
        appendAreaPath(model, view, *a, "M", steps, path);
        std::fputs(path.c_str(), file);
        std::fprintf(file, "\"><title>Area %d, material %d</title></path>\n", a->number, a->material);
    }
}

// Above this many areas the picture is an overview: one path per colour,
// in which an area that spans fewer than kSmallArea pixels each way fills
// the pixels of its box, and the pixels so filled are drawn as runs along
// each row. A million-area layout then gives a file of a few megabytes
// that a browser shows at once, instead of a path and a title per area.
constexpr size_t kOverviewAreas = 10000;
constexpr double kSmallArea = 16;

void writeOverview(const GeometryModel &model, const std::vector<const Area *> &areas, const View &view,
                   std::FILE *file)
{
    const int columns = static_cast<int>(kDrawWidth + 2 * kMargin) + 1;
    const int rows = static_cast<int>(kDrawHeight + 2 * kMargin) + 1;
    struct Layer {
        std::string path;
        std::vector<char> covered;   // pixels the small areas fill
    };
    std::vector<int> colours;        // in the order first drawn (lower layers first)
    std::vector<Layer> layers;
    std::vector<LoopStep> steps;
    for (const Area *a : areas) {
        int colour = model.plotOptions.materialColours ? a->material : a->number % kPaletteSize + 1;
        auto found = std::find(colours.begin(), colours.end(), colour);
        if (found == colours.end()) {
            colours.push_back(colour);
            layers.push_back({std::string(), std::vector<char>(static_cast<size_t>(columns) * rows, 0)});
            found = colours.end() - 1;
        }
        Layer &layer = layers[static_cast<size_t>(found - colours.begin())];
        // The pixels the area spans decide how it is drawn: only a large
        // one's path is written out.
        Bounds pixels;
        for (const AreaLoop &loop : model.loops(*a)) {
            if (!model.walkLoop(loop.curves, steps))
                continue;
            for (const LoopStep &step : steps) {
                for (int i = 0; i < step.curve->controlCount; ++i) {
                    Point3 p = model.controlPoint(*step.curve, i);
                    pixels.add({view.x(p.x), view.y(p.y), 0});
                }
            }
        }
        if (pixels.empty)
            continue;
        if (pixels.maxX - pixels.minX >= kSmallArea || pixels.maxY - pixels.minY >= kSmallArea) {
            appendAreaPath(model, view, *a, " M", steps, layer.path);
            continue;
        }
        int column0 = std::clamp(static_cast<int>(pixels.minX), 0, columns - 1);
        int column1 = std::clamp(static_cast<int>(pixels.maxX), 0, columns - 1);
        int row0 = std::clamp(static_cast<int>(pixels.minY), 0, rows - 1);
        int row1 = std::clamp(static_cast<int>(pixels.maxY), 0, rows - 1);
        for (int row = row0; row <= row1; ++row)
            for (int column = column0; column <= column1; ++column)
                layer.covered[static_cast<size_t>(row) * columns + column] = 1;
    }
    for (Layer &layer : layers) {
        for (int row = 0; row < rows; ++row) {
            const char *cells = layer.covered.data() + static_cast<size_t>(row) * columns;
            for (int column = 0; column < columns;) {
                if (!cells[column]) {
                    ++column;
                    continue;
                }
                int run = 1;
                while (column + run < columns && cells[column + run]) ++run;
                char text[64];
                std::snprintf(text, sizeof text, " M%d %dh%dv1h-%dZ", column, row, run, run);
                layer.path += text;
                column += run;
            }
        }
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        std::fprintf(file, "<path class=\"layer\" fill=\"%s\" fill-opacity=\"0.75\" fill-rule=\"evenodd\" d=\"",
                     colourOf(colours[i]));
        std::fputs(layers[i].path.c_str(), file);
        std::fputs("\"/>\n", file);
    }
}

// writeLegend --
//   The component groups that hold drawn areas, in the order of their
//   materials, each with the colour of the material of its first such area.
void writeLegend(const GeometryModel &model, const std::vector<int> &drawn, std::FILE *file)
{
    struct Entry {
        int material, colour;
        std::string name;
    };
    std::vector<Entry> entries;
    for (const auto &[name, group] : model.groups()) {
        std::vector<int> areas = model.componentNumbers(name, EntityType::Area);
        auto found = std::find_if(areas.begin(), areas.end(), [&](int n) {
            return std::binary_search(drawn.begin(), drawn.end(), n);
        });
        if (found == areas.end())
            continue;
        int material = model.findArea(*found)->material;
        entries.push_back({material, model.plotOptions.materialColours ? material : *found, name});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.material < b.material; });
    // A model read from a CAD part has no layer groups: no legend.
    if (entries.empty()) return;
    double x = kMargin * 2 + kDrawWidth, y = kMargin + 16;
    std::fprintf(file, "<text x=\"%.0f\" y=\"%.0f\" font-family=\"sans-serif\" font-size=\"14\" "
                       "font-weight=\"bold\">Layers</text>\n",
                 x, y);
    for (const Entry &entry : entries) {
        y += 20;
        std::fprintf(file, "<rect class=\"legend\" x=\"%.0f\" y=\"%.0f\" width=\"14\" height=\"14\" fill=\"%s\" "
                           "stroke=\"#202020\" stroke-width=\"0.5\"/>\n",
                     x, y - 12, colourOf(entry.colour));
        std::fprintf(file, "<text x=\"%.0f\" y=\"%.0f\" font-family=\"sans-serif\" font-size=\"12\">%s (mat %d)</text>\n",
                     x + 20, y, entry.name.c_str(), entry.material);
    }
}

} // namespace

bool writeSvgPlot(const GeometryModel &model, EntityType kind, const std::vector<int> &numbers,
                  const std::string &path, std::string &error)
{
    std::vector<int> drawn = sortedUnique(numbers);

    Bounds bounds;
    std::vector<const Area *> areas;
    std::vector<const Curve *> curves;
    std::vector<const Keypoint *> keypoints;
    for (int n : drawn) {
        if (kind == EntityType::Area) {
            if (const Area *a = model.findArea(n)) {
                areas.push_back(a);
                for (const AreaLoop &loop : model.loops(*a))
                    for (int c : loop.curves)
                        if (const Curve *curve = model.findCurve(c))
                            addCurve(model, *curve, bounds);
            }
        } else if (kind == EntityType::Line) {
            if (const Curve *c = model.findCurve(n)) {
                curves.push_back(c);
                addCurve(model, *c, bounds);
            }
        } else if (const Keypoint *k = model.findKeypoint(n)) {
            keypoints.push_back(k);
            bounds.add(k->at);
        }
    }
    // Lower layers first, so the higher ones lie on top (a file writes its
    // layers upwards: they usually are already).
    auto lower = [&model](const Area *a, const Area *b) { return model.corners(*a)[0].z < model.corners(*b)[0].z; };
    if (!std::is_sorted(areas.begin(), areas.end(), lower))
        std::stable_sort(areas.begin(), areas.end(), lower);
    View view = fit(bounds);

    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "w"), std::fclose);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    std::FILE *f = file.get();
    double width = kMargin * 3 + kDrawWidth + kLegendWidth, height = kMargin * 2 + kDrawHeight;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                    "viewBox=\"0 0 %.0f %.0f\">\n"
                    "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
                 width, height, width, height);
    static const char *const titles[] = {"KEYPOINTS", "LINES", "AREAS"};
    std::fprintf(f, "<text x=\"%.0f\" y=\"%.0f\" font-family=\"sans-serif\" font-size=\"12\">%s: %zu</text>\n",
                 kMargin, height - 4, titles[static_cast<int>(kind)],
                 areas.size() + curves.size() + keypoints.size());
    if (areas.size() > kOverviewAreas)
        writeOverview(model, areas, view, f);
    else
        writeAreas(model, areas, view, f);
    for (const Curve *c : curves) {
        std::fprintf(f, "<path class=\"line\" fill=\"none\" stroke=\"%s\" stroke-width=\"1\" d=\"", colourOf(c->number));
        LoopStep step{c, false};
        std::string path;
        appendPoint(path, "M", view, walkStart(model, step));
        pathOfCurve(model, view, step, path);
        std::fprintf(f, "%s\"><title>Line %d</title></path>\n", path.c_str(), c->number);
    }
    for (const Keypoint *k : keypoints)
        std::fprintf(f, "<circle class=\"kp\" cx=\"%.3f\" cy=\"%.3f\" r=\"2.5\" fill=\"#202020\">"
                        "<title>Keypoint %d</title></circle>\n",
                     view.x(k->at.x), view.y(k->at.y), k->number);
    if (kind == EntityType::Area)
        writeLegend(model, drawn, f);
    std::fputs("</svg>\n", f);
    bool written = !std::ferror(f);
    if (std::fclose(file.release()) != 0 || !written) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace velsim
