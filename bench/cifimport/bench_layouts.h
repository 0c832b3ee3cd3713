// bench_layouts.h --
//
//	Generated layouts the CIF benchmarks share: a flat file of boxes and a
//	cell of boxes placed many times, written to /tmp, and the process's
//	peak memory.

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

inline double peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace cifbench

#endif
