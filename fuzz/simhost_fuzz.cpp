// simhost_fuzz.cpp --
//
//	Fuzz target of the simulated host's interpreter: every line of the
//	input is a command line of a fresh host, run in the scratch directory.
//	Lines of the commands that read, write or delete files the input names
//	(/OUT, /INP, /DELETE, *UILIST) are left out: they would reach outside
//	the scratch directory, or read a device without end.
//
//	An input runs at most maxLines lines: what commands do to each other
//	shows within a few dozen, and longer inputs only made every run slower
//	(a command costs the instrumented host some microseconds, and libFuzzer
//	as much again for the coverage it leaves).

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sim_host.h"
#include "text_util.h"

namespace {

bool namesFiles(const std::string &line)
{
    static const char *const words[] = {"/OUT", "/OUTPUT", "/INP", "/INPUT", "/DELETE", "*UILIST"};
    std::string body = velsim::trim(line);
    if (!body.empty() && body[0] == ')') body = velsim::trim(body.substr(1));
    std::string word = velsim::upperCase(body.substr(0, body.find_first_of(", \t")));
    for (const char *blocked : words)
        if (word == blocked) return true;
    return false;
}

// The input's first lines, as an input file would give them, without the
// lines that name files.
class FilteredLines : public velsim::LineSource {
public:
    static constexpr long maxLines = 32;

    FilteredLines(const uint8_t *data, size_t size)
        : text_(reinterpret_cast<const char *>(data), size) {}

    bool readLine(std::string &line) override
    {
        while (next_ < text_.size() && lineNumber_ < maxLines) {
            size_t end = text_.find('\n', next_);
            if (end == std::string::npos) end = text_.size();
            line = text_.substr(next_, end - next_);
            next_ = end + 1;
            ++lineNumber_;
            if (!namesFiles(line)) return true;
        }
        return false;
    }
    bool lastLineCut() const override { return false; }
    const std::string &name() const override { return name_; }
    long lineNumber() const override { return lineNumber_; }

private:
    std::string text_;
    std::string name_ = "fuzz.mac";
    size_t next_ = 0;
    long lineNumber_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    velfuzz::enterScratchDirectory();
    velsim::SimOptions options;
    options.batch = true;
    velsim::SimHost host(options);
    FilteredLines lines(data, size);
    host.runSource(lines);
    host.flush();
    return 0;
}
