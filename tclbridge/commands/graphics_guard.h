// graphics_guard.h --
//
//	Keeps the host's graphics setting 7 (the GUI is on) at 0 while a query
//	runs and puts the value it had back afterwards, on every path.

#ifndef VELTCL_GRAPHICS_GUARD_H
#define VELTCL_GRAPHICS_GUARD_H

#include <velkor_api.h>

namespace veltcl {

class GraphicsGuard {
public:
    GraphicsGuard()
    {
        saved_ = GRINQR(&key_);
        int off = 0;
        GRINFO(&key_, &off);
    }
    ~GraphicsGuard() { release(); }
    GraphicsGuard(const GraphicsGuard &) = delete;
    GraphicsGuard &operator=(const GraphicsGuard &) = delete;

    // release --
    //   Puts the setting back now; later calls do nothing.
    void release()
    {
        if (!active_) return;
        active_ = false;
        GRINFO(&key_, &saved_);
    }

private:
    int key_ = 7;
    int saved_ = 0;
    bool active_ = true;
};

} // namespace veltcl

#endif
