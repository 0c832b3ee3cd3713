// bench_layouts.h --
//
//	Generated layouts the CIF benchmarks share: a flat file of boxes, a
//	cell of boxes placed many times and a layer of routing wires, written
//	to /tmp, and the process's peak memory, which each benchmark starts
//	anew.

#ifndef CIFIMPORT_BENCH_LAYOUTS_H
#define CIFIMPORT_BENCH_LAYOUTS_H

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace cifbench {

inline std::string writeFile(const std::string &text)
{
    std::string path = "/tmp/cifimport_bench_" + std::to_string(text.size()) + ".cif";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

inline std::string flatLayout(int boxes)
{
    std::string text = "L CMF;\n";
    for (int i = 0; i < boxes; i++) {
        text += "B 40 10 " + std::to_string((i % 1000) * 50) + " " +
                std::to_string((i / 1000) * 20) + ";\n";
    }
    return text + "E\n";
}

inline std::string hierarchicalLayout(int cellBoxes, int placements)
{
    std::string text = "DS 1 100 2;\nL CMF;\n";
    for (int i = 0; i < cellBoxes; i++) {
        text += "B 40 10 " + std::to_string(i * 50) + " 0;\n";
    }
    text += "DF;\n";
    for (int i = 0; i < placements; i++) {
        text += "C 1 R 0 1 T " + std::to_string((i % 100) * 300) + " " +
                std::to_string((i / 100) * 300) + ";\n";
    }
    return text + "E\n";
}

// A wire of a generated layout: width and path in file units.
struct RoutingWire {
    long width;
    std::vector<long> xy;   // x0, y0, x1, y1, ...
};

// routingWires --
//   Wires as routing draws them, each in its own cell of a grid 300 wide:
//   three to six points, level and upright runs of 30 to 600 units and
//   some diagonal ones, turning left or right (never three times the same
//   way), widths 2 to 20 and one wire in twenty 100 to 300 wide. The same
//   wires on every platform.
inline std::vector<RoutingWire> routingWires(int count)
{
    std::uint64_t state = 0x2545f4914f6cdd1dULL;
    auto below = [&state](int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    static const long kHeadings[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    std::vector<RoutingWire> wires(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        RoutingWire &w = wires[static_cast<size_t>(i)];
        w.width = below(20) == 0 ? 100 + below(201) : 2 + below(19);
        long x = (i % 300) * 4000 + 2000;
        long y = (i / 300) * 4000 + 2000;
        w.xy = {x, y};
        long heading = 2 * below(4);
        long turns[2] = {0, 0};
        int points = 3 + static_cast<int>(below(4));
        for (int p = 1; p < points; p++) {
            long length = 30 + below(571) + (w.width > 20 ? w.width : 0);
            if (heading & 1) length = length * 7 / 10;
            x += kHeadings[heading][0] * length;
            y += kHeadings[heading][1] * length;
            w.xy.push_back(x);
            w.xy.push_back(y);
            // A quarter turn, or an eighth into and out of a diagonal;
            // never three turns the same way running: routing does not
            // spiral back across itself.
            long turn = (heading & 1) || below(10) == 0 ? 1 : 2;
            if (below(2) == 0) turn = 8 - turn;
            if (p >= 3 && (turns[0] < 4) == (turns[1] < 4) && (turn < 4) == (turns[1] < 4)) turn = 8 - turn;
            turns[0] = turns[1];
            turns[1] = turn;
            heading = (heading + turn) % 8;
        }
    }
    return wires;
}

inline std::string wiresLayout(const std::vector<RoutingWire> &wires)
{
    std::string text = "L CMF;\n";
    for (const RoutingWire &w : wires) {
        text += "W " + std::to_string(w.width);
        for (long c : w.xy) text += " " + std::to_string(c);
        text += ";\n";
    }
    return text + "E\n";
}

// The process's peak memory since the last resetPeak (Linux keeps it as
// VmHWM; ru_maxrss, its fallback, never goes down).
inline double peakMegabytes()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kilobytes = -1;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %lf", &kilobytes) == 1) break;
    if (status != nullptr) std::fclose(status);
    if (kilobytes < 0) {
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        kilobytes = static_cast<double>(usage.ru_maxrss);
    }
    return kilobytes / 1024.0;
}

// Starts a new peak at the present memory, so each benchmark reports its own.
inline void resetPeak()
{
    if (std::FILE *clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

} // namespace cifbench

#endif
