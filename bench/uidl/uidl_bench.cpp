// uidl_bench.cpp --
//
//	Converts a generated tree of UIDL files through a menu list and
//	reports input bytes and files per second, side by side with the floor:
//	reading the same files and writing the same output bytes, with
//	nothing converted. A second benchmark converts one file of growing
//	size to show that reading stays linear.

#include "uidl_convert.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// uidlFile --
//   The text of one file of blocks: every tenth block is a menu with a
//   heading group, filtered items and entry commands; the others are
//   dialogs with command sections, fields and calls.
std::string uidlFile(int file, int blocks)
{
    std::string text = ":! generated menu file " + std::to_string(file) + "\n";
    for (int b = 0; b < blocks; b++) {
        std::string name = std::to_string(file) + "_" + std::to_string(b);
        if (b % 10 == 0) {
            text += ":N Men_M" + name + "\n:A Menu " + name + "\n:T Menu\n:K kw" + name
                + "\n:C /PREP7\n:C ET,1,42\n-Group " + name + "-\n";
            for (int i = 1; i <= 9; i++) {
                std::string item = std::to_string(file) + "_" + std::to_string(b + i);
                text += (i % 3 == 0 ? "K_LNitem" + item + "\nP_LNprod\n" : "")
                    + (i == 5 ? "Sep_\n" : "") + "Fnc_D" + item + "\n";
            }
        } else {
            text += ":N Fnc_D" + name + "\n:A Dialog " + name + "\n:T " + (b % 3 ? "Cmd_N" : "Cmd_P")
                + "\n:H help_" + name + "\nInp_P\nCmd_Run\nFld_1\nTyp_Int\nPrm_Count\nFld_2\n"
                  "Typ_Lis\nLis_One\nLis_Two\nCal_Apply\nCal_REFRESH\n";
        }
        text += ":E\n";
    }
    return text;
}

struct Tree {
    fs::path dir;
    std::vector<fs::path> files;
    int64_t bytes = 0;
};

// makeTree --
//   Writes `files` files of `blocks` blocks each, in ten folders of a
//   fresh temporary directory, and their list menus.lst.
Tree makeTree(int files, int blocks)
{
    Tree tree;
    tree.dir = fs::temp_directory_path() / ("uidl_bench_" + std::to_string(getpid()));
    fs::create_directories(tree.dir);
    std::ofstream list(tree.dir / "menus.lst");
    for (int f = 0; f < files; f++) {
        fs::path sub = tree.dir / ("dir" + std::to_string(f % 10));
        fs::create_directories(sub);
        fs::path name = sub / ("menu" + std::to_string(f) + ".uidl");
        std::string text = uidlFile(f, blocks);
        std::ofstream(name, std::ios::binary) << text;
        tree.bytes += static_cast<int64_t>(text.size());
        tree.files.push_back(name);
        list << name.string() << "\n";
    }
    return tree;
}

// convertList --
//   Converts the tree's list, logging to its error.log; the converter's
//   result.
int convertList(const Tree &tree)
{
    std::string list = (tree.dir / "menus.lst").string();
    std::string log = (tree.dir / "error.log").string();
    const char *argv[] = {"vel_vozaviradav", "-E", "file", "-F", log.c_str(), "-l", list.c_str()};
    return uidl::uidl_convert(nullptr, 7, argv);
}

void BM_ConvertTree(benchmark::State &state)
{
    const int files = 1000;
    Tree tree = makeTree(files, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (convertList(tree) != 0) {
            state.SkipWithError("conversion failed");
        }
    }
    state.counters["files/s"] = benchmark::Counter(files, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(state.iterations() * tree.bytes);
    fs::remove_all(tree.dir);
}
BENCHMARK(BM_ConvertTree)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// BM_ReadWriteFloor --
//   The floor of the converter on the same tree: every input file is read
//   in blocks and the bytes the converter writes for it are written to its
//   output file, through the same stdio calls, with nothing converted in
//   between. Counts input bytes, as the converter's benchmark does.
void BM_ReadWriteFloor(benchmark::State &state)
{
    const int files = 1000;
    Tree tree = makeTree(files, static_cast<int>(state.range(0)));
    if (convertList(tree) != 0) {
        state.SkipWithError("conversion failed");
    }
    std::vector<std::string> outputs;
    for (const fs::path &file : tree.files) {
        std::ifstream in(fs::path(file).replace_extension(".EUI"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        outputs.push_back(text.str());
    }
    std::vector<char> block(1 << 16);
    for (auto _ : state) {
        for (size_t f = 0; f < tree.files.size(); f++) {
            std::FILE *in = std::fopen(tree.files[f].string().c_str(), "r");
            std::string outName = fs::path(tree.files[f]).replace_extension(".EUI").string();
            std::FILE *out = std::fopen(outName.c_str(), "w");
            if (in == nullptr || out == nullptr) {
                state.SkipWithError("cannot open");
                break;
            }
            while (std::fread(block.data(), 1, block.size(), in) > 0) {
            }
            std::fwrite(outputs[f].data(), 1, outputs[f].size(), out);
            std::fclose(out);
            std::fclose(in);
        }
    }
    state.counters["files/s"] = benchmark::Counter(files, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(state.iterations() * tree.bytes);
    fs::remove_all(tree.dir);
}
BENCHMARK(BM_ReadWriteFloor)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertOneFile(benchmark::State &state)
{
    Tree tree = makeTree(1, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (convertList(tree) != 0) {
            state.SkipWithError("conversion failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * tree.bytes);
    state.SetComplexityN(state.range(0));
    fs::remove_all(tree.dir);
}
BENCHMARK(BM_ConvertOneFile)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
