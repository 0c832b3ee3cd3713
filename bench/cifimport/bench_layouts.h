// bench_layouts.h --
//
//	Generated layouts the CIF benchmarks share: a flat file of boxes and a
//	cell of boxes placed many times, written to /tmp, and the process's
//	peak memory, which each benchmark starts anew.

#ifndef CIFIMPORT_BENCH_LAYOUTS_H
#define CIFIMPORT_BENCH_LAYOUTS_H

#include <sys/resource.h>

#include <cstdio>
#include <string>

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
