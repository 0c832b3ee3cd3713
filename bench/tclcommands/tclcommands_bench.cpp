// Benchmarks of the hottest commands of the menu system against the
// recording backend: vel_sendcommand calls per second, and vel_getvector
// of a 1,000,000-element array (values per second, peak memory). Each is
// measured beside the same amount of work in plain Tcl (lappend of the
// same texts or numbers), the reference for what the command adds.
//
// Peak memory is the process's maximum resident size, which only grows:
// run one benchmark at a time (--benchmark_filter) to read it for that one.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <tcl.h>

#include <string>

#include "command_tables.h"
#include "library_state.h"
#include "recording_backend.h"

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 1000;
constexpr int kClearEvery = 4096;   // keeps the recorded calls from growing

double peakResidentMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

// An interpreter with the command tables over a recording backend.
struct Bench {
    velhost::RecordingBackend host;
    Tcl_Interp *interp;

    Bench()
    {
        interp = Tcl_CreateInterp();
        veltcl::registerSubmitCommands(interp);
        veltcl::registerQueryCommands(interp);
        veltcl::state().velInterp = interp;
    }
    ~Bench()
    {
        veltcl::cancelCursorTimers();
        Tcl_DeleteInterp(interp);
        veltcl::state() = veltcl::LibraryState{};
    }

    // Runs the script once per iteration, compiled once.
    void run(benchmark::State &state, const char *script, const char *reset)
    {
        Tcl_Obj *compiled = Tcl_NewStringObj(script, -1);
        Tcl_IncrRefCount(compiled);
        long count = 0;
        for (auto _ : state) {
            if (Tcl_EvalObjEx(interp, compiled, 0) != TCL_OK) {
                state.SkipWithError(Tcl_GetStringResult(interp));
                break;
            }
            if (++count % kClearEvery == 0) {
                host.clear();
                Tcl_Eval(interp, reset);
            }
        }
        Tcl_DecrRefCount(compiled);
        state.SetItemsProcessed(state.iterations());
    }

    // Defines ARR, a kRows x kCols array, in the backend.
    void defineArray()
    {
        velhost::RecordingBackend::Vector vector;
        vector.type = 1;
        for (int k = 0; k < kRows * kCols; ++k) vector.numbers.push_back(k * 0.25 - 1000.0);
        host.vectors["ARR"] = std::move(vector);
        host.values["PARM,ARR,DIM,X"] = {0, 1, kRows, ""};
        host.values["PARM,ARR,DIM,Y"] = {0, 1, kCols, ""};
        host.values["PARM,ARR,DIM,Z"] = {0, 1, 1, ""};
    }
};

void BM_SendCommand(benchmark::State &state)
{
    Bench bench;
    bench.run(state, "vel_sendcommand /prep7 k,1,0,0", "");
}
BENCHMARK(BM_SendCommand);

// The same with a host that answers at once without recording: what the
// command itself costs.
struct QuietHost : velhost::RecordingBackend {
    int sendCommand(const char *) override { return 0; }
};

void BM_SendCommandQuietHost(benchmark::State &state)
{
    Bench bench;
    QuietHost quiet;
    bench.run(state, "vel_sendcommand /prep7 k,1,0,0", "");
}
BENCHMARK(BM_SendCommandQuietHost);

void BM_SendCommandPlainTcl(benchmark::State &state)
{
    Bench bench;
    bench.run(state, "lappend lines [join {/prep7 k,1,0,0}]", "set lines {}");
}
BENCHMARK(BM_SendCommandPlainTcl);

void BM_GetVector(benchmark::State &state)
{
    Bench bench;
    bench.defineArray();
    for (auto _ : state) {
        if (Tcl_Eval(bench.interp, "string length [vel_getvector ARR]") != TCL_OK) {
            state.SkipWithError(Tcl_GetStringResult(bench.interp));
            break;
        }
        bench.host.clear();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_GetVector)->Unit(benchmark::kMillisecond);

// BM_GetVectorPlainTcl --
//   The same numbers as double objects without text, appended one by one to
//   a list whose text is then made, as the command's result text is made.
void BM_GetVectorPlainTcl(benchmark::State &state)
{
    Bench bench;
    const char *script =
        "proc build {} {set l {}; foreach v $::values {lappend l $v}; string length $l}; build";
    for (auto _ : state) {
        state.PauseTiming();
        Tcl_Obj *values = Tcl_NewListObj(0, nullptr);
        for (int k = 0; k < kRows * kCols; ++k)
            Tcl_ListObjAppendElement(nullptr, values, Tcl_NewDoubleObj(k * 0.25 - 1000.0));
        Tcl_SetVar2Ex(bench.interp, "values", nullptr, values, TCL_GLOBAL_ONLY);
        state.ResumeTiming();
        if (Tcl_Eval(bench.interp, script) != TCL_OK) {
            state.SkipWithError(Tcl_GetStringResult(bench.interp));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_GetVectorPlainTcl)->Unit(benchmark::kMillisecond);

} // namespace
