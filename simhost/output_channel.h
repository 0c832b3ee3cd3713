// output_channel.h --
//
//	A file the simulated host writes: standard output, an /out file or the
//	journal. Every write, flush and close is checked. The first failure
//	stops the channel (later writes are dropped, so a full disk is not
//	asked again for every line) and is kept with the system's reason until
//	the host takes it to report, once.

#ifndef VELSIM_OUTPUT_CHANNEL_H
#define VELSIM_OUTPUT_CHANNEL_H

#include <cstdio>
#include <span>
#include <string>

#include "platform.h"

namespace velsim {

class OutputChannel {
public:
    OutputChannel() = default;
    OutputChannel(const OutputChannel &) = delete;
    OutputChannel &operator=(const OutputChannel &) = delete;
    // ~OutputChannel --
    //   Closes an owned file; a failure then is nobody's to report.
    ~OutputChannel();

    // attach --
    //   Writes to a stream the channel does not own (standard output).
    void attach(std::FILE *stream, std::string name);
    // open --
    //   Opens a file for writing, replacing or appending to it. A file that
    //   is one of `inputs` (files being read) is refused before anything is
    //   truncated. False, with errorText set and the channel as it was, when
    //   the file cannot be opened or is refused.
    bool open(const std::string &path, bool append, std::span<const platform::FileIdentity> inputs,
              std::string &errorText);
    // write --
    //   Writes the text; false when the channel has failed, now or before.
    bool write(const std::string &text);
    // flush --
    //   Hands what is buffered to the system; false when the channel has
    //   failed.
    bool flush();
    // close --
    //   Flushes and closes an owned file, or lets go of an attached stream;
    //   false when the channel has failed.
    bool close();

    bool isOpen() const { return stream_ != nullptr; }
    const std::string &name() const { return name_; }
    // takeFailure --
    //   True once, after a failure: the reason is set, and the host reports it.
    bool takeFailure(std::string &reason);

private:
    void fail();

    std::FILE *stream_ = nullptr;
    bool owned_ = false;
    bool failed_ = false;
    bool failureTaken_ = false;
    std::string name_;
    std::string reason_;
};

} // namespace velsim

#endif
