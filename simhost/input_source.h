// input_source.h --
//
//	Where command lines come from: an input file, standard input or a
//	terminal. Lines are read as a stream through a fixed buffer of a
//	megabyte, so a file of any number of lines runs in bounded memory and
//	is read in large pieces; a line longer than kMaxLineLength keeps its
//	first kMaxLineLength characters.
//
//	An interactive source prints a prompt before it waits, and while it
//	waits it calls an idle procedure every kIdleInterval milliseconds for as
//	long as that procedure says there is something to service.

#ifndef VELSIM_INPUT_SOURCE_H
#define VELSIM_INPUT_SOURCE_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform.h"

namespace velsim {

// openInputFile --
//   Opens a file for reading: not inherited by the programs the host starts,
//   and read as bytes on Windows. -1 (with errno set) when it cannot; a
//   folder is refused with EISDIR.
int openInputFile(const std::string &path);

class LineSource {
public:
    virtual ~LineSource() = default;
    // readLine --
    //   The next line, without its line end; false at the end of the input.
    virtual bool readLine(std::string &line) = 0;
    // nextLine --
    //   The next line as a view, valid until the next line is read; the
    //   same lines as readLine.
    virtual bool nextLine(std::string_view &line)
    {
        if (!readLine(viewed_)) return false;
        line = viewed_;
        return true;
    }
    // lastLineCut --
    //   True when the line just read was longer than the source keeps.
    virtual bool lastLineCut() const = 0;
    // unreadBytes, takeBytes --
    //   The bytes the source holds that no line has been read from yet (they
    //   start a line), valid until the next line is read; empty when it holds
    //   none. takeBytes counts the first `bytes` of them, `lines` whole
    //   lines, as read.
    virtual std::string_view unreadBytes() const { return {}; }
    virtual void takeBytes(size_t, long) {}

    // name, lineNumber --
    //   The source's name and the number of the line read last, for
    //   messages.
    virtual const std::string &name() const = 0;
    virtual long lineNumber() const = 0;
    // identity --
    //   The file the source reads; false when it reads no file.
    virtual bool identity(platform::FileIdentity &) const { return false; }
    // beforePlugin --
    //   Called before a plug-in runs: a plug-in may read the same input (an
    //   interactive Tcl shell reads standard input) and must find the lines
    //   the host has not run yet.
    virtual void beforePlugin() {}

private:
    std::string viewed_;
};

struct InputHooks {
    std::function<std::string()> prompt;   // text shown before waiting; none when empty
    std::function<bool()> idle;            // returns whether it wants to be called again
    // The descriptor is the process's standard input, which plug-ins may
    // read too: what the host has read ahead is given back before each
    // plug-in call where the input can seek (a file); an input that cannot
    // (a pipe) is read one byte at a time, so nothing is read ahead.
    bool sharedWithPlugins = false;
};

class FileSource : public LineSource {
public:
    static constexpr size_t kMaxLineLength = 65536;
    static constexpr int kIdleInterval = 20;   // milliseconds

    // open --
    //   Opens a file for reading; null (with errorText set) when it cannot.
    static std::unique_ptr<FileSource> open(const std::string &path, std::string &errorText);
    // FileSource, ~FileSource --
    //   Reads an open descriptor the caller keeps (standard input).
    FileSource(int fd, std::string name, InputHooks hooks = {});
    ~FileSource() override;

    bool readLine(std::string &line) override;
    // nextLine --
    //   Without a copy: a view of the buffer when the whole line is in it.
    bool nextLine(std::string_view &line) override;
    bool lastLineCut() const override { return cut_; }
    std::string_view unreadBytes() const override;
    void takeBytes(size_t bytes, long lines) override;
    void beforePlugin() override;
    const std::string &name() const override { return name_; }
    long lineNumber() const override { return lineNumber_; }
    bool identity(platform::FileIdentity &identity) const override;
    // failed --
    //   True when reading stopped on a read error rather than at the end.
    bool failed() const { return failed_; }

private:
    bool fill(bool freshLine);
    void wait(bool freshLine);

    int fd_;
    bool ownsFd_ = false;
    bool seekable_ = false;
    std::string name_;
    InputHooks hooks_;
    std::unique_ptr<char[]> buffer_;
    size_t start_ = 0, end_ = 0;
    bool atEnd_ = false, failed_ = false, cut_ = false;
    long lineNumber_ = 0;
    platform::FileIdentity identity_;
    bool hasIdentity_ = false;
    std::string long_;   // a line longer than the buffer, for nextLine
};

} // namespace velsim

#endif
