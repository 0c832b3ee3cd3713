// Benchmarks of precompiled scripts: a file of 1,000 procedures, loaded
// compiled against sourced as text, once defining the procedures only and
// once also calling each of them (which is when sourced procedures get
// compiled), and the resident memory of 500 loads of it in one
// interpreter (growth between the 100th and the 500th load).

#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tclpro.h"

namespace {

// Times how long Tcl takes to source one generated script as text and as a compiled file, and
// samples the process's memory over repeated loads. The benchmarks share one set of files that
// files() creates on its first call: Files writes the script, compiles it and removes the
// directory again when the program ends. load() runs the four timed variants, each iteration in a
// fresh interpreter, while BM_RepeatedLoads keeps one interpreter for all its loads.
constexpr int kProcs = 1000;

// procSource --
//   A script of kProcs procedures of a few typical lines each, and a
//   command that calls every one.
std::string procSource()
{
    std::string text;
    for (int i = 0; i < kProcs; ++i) {
        std::string n = std::to_string(i);
        // The default for b lets callAll pass a single argument. "p7 7" sums 7, 7 and 7 to 21 and
        // returns 21 * 2 + 1 = 43; from p47 on the sum passes 100 (7 + 47 + 47 = 101) and the
        // format branch is taken.
        text += "proc p" + n + " {a {b " + n + "}} {\n"
                "    set total 0\n"
                "    foreach x [list $a $b " + n + "] { incr total $x }\n"
                "    if {$total > 100} { return [format %d-%s $total p" + n + "] }\n"
                "    return [expr {$total * 2 + [string length $a]}]\n"
                "}\n";
    }
    return text;
}

struct Files {
    std::string dir;
    std::string source;
    std::string compiled;
    std::string callAll;

    Files()
    {
        char pattern[] = "/tmp/tclpro_bench_XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a
        // string literal.
        dir = mkdtemp(pattern);
        source = dir + "/procs.tcl";
        compiled = dir + "/procs.tbc";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the compiler reads it.
        std::ofstream(source) << procSource();
        Tcl_Interp *interp = newInterp();
        if (Tcl_Eval(interp, ("compiler::compile " + source).c_str()) != TCL_OK) std::abort();
        Tcl_DeleteInterp(interp);
        for (int i = 0; i < kProcs; ++i) callAll += "p" + std::to_string(i) + " 7\n";
    }
    ~Files()
    {
        // rmdir removes only an empty directory, so both files have to go first.
        std::remove(source.c_str());
        std::remove(compiled.c_str());
        rmdir(dir.c_str());
    }
    static Tcl_Interp *newInterp()
    {
        Tcl_Interp *interp = Tcl_CreateInterp();
        Tbcload_Init(interp);
        Compiler_Init(interp);
        return interp;
    }
};

const Files &files()
{
    static Files f;
    return f;
}

void load(benchmark::State &state, const std::string &file, bool call)
{
    const Files &f = files();
    std::string script = "source " + file;
    for (auto _ : state) {
        // Creating and deleting the interpreter stays outside the measured time.
        state.PauseTiming();
        Tcl_Interp *interp = Files::newInterp();
        state.ResumeTiming();
        if (Tcl_Eval(interp, script.c_str()) != TCL_OK) state.SkipWithError(Tcl_GetStringResult(interp));
        if (call && Tcl_Eval(interp, f.callAll.c_str()) != TCL_OK) state.SkipWithError(Tcl_GetStringResult(interp));
        state.PauseTiming();
        Tcl_DeleteInterp(interp);
        state.ResumeTiming();
    }
    // The rate multiplies kProcs by the iteration count before dividing by the time: 10 iterations
    // count as 10,000 procedures.
    state.counters["procs_per_s"] = benchmark::Counter(kProcs, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SourceText(benchmark::State &state) { load(state, files().source, false); }
void BM_LoadCompiled(benchmark::State &state) { load(state, files().compiled, false); }
void BM_SourceTextAndCallEach(benchmark::State &state) { load(state, files().source, true); }
void BM_LoadCompiledAndCallEach(benchmark::State &state) { load(state, files().compiled, true); }

double residentKilobytes()
{
    long pages = 0, resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        // The second number is the resident size in pages; 2,560 pages of 4,096 bytes give 10,240
        // kB. A failed open or parse yields 0.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_RepeatedLoads(benchmark::State &state)
{
    std::string script = "source " + files().compiled + "; p1 2";
    for (auto _ : state) {
        Tcl_Interp *interp = Files::newInterp();
        double at100 = 0;
        for (int i = 1; i <= 500; ++i) {
            if (Tcl_Eval(interp, script.c_str()) != TCL_OK) state.SkipWithError(Tcl_GetStringResult(interp));
            if (i == 100) at100 = residentKilobytes();
        }
        state.counters["rss_growth_kB_100_to_500"] = residentKilobytes() - at100;
        Tcl_DeleteInterp(interp);
    }
}

BENCHMARK(BM_SourceText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompiled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceTextAndCallEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompiledAndCallEach)->Unit(benchmark::kMillisecond);
// Each iteration would overwrite the growth counter, so the count is fixed at one.
BENCHMARK(BM_RepeatedLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
