// picking_state.h --
//
//	The simulated host's picking in its graphics window: the picked
//	entities, their duplicates and the picked locations that the plug-ins'
//	dump calls copy out, the graphics window's position, and the picking
//	and key callbacks a plug-in registered. There is no real graphics
//	window: a user or a test moves the pointer, clicks and types with the
//	*pick and *key commands (picking_state.cpp lists them), and the host
//	passes each on to the registered callback as the real host would.

#ifndef VELSIM_PICKING_STATE_H
#define VELSIM_PICKING_STATE_H

#include <span>
#include <string>
#include <vector>

#include "expression.h"
#include "velkor_api.h"

namespace velsim {

struct CommandEntry;

struct PickingState {
    enum class Mode { none, entities, locations };
    Mode mode = Mode::none;            // what the running pick collects
    VelPickProc pickProc = nullptr;    // called while a pick runs
    VelKeyProc keyProc = nullptr;      // keys typed into the graphics window

    std::vector<int> entities, entityTypes;   // picked entities, in order
    std::vector<int> duplicates, duplicateTypes;
    std::vector<double> locations;            // x, y, z of each picked location
    int pointerX = 0, pointerY = 0;           // where the pointer was last

    // The graphics window's position, as "ACTIVE,,WIN,GRPH,XPOS|YPOS"
    // answer it; unknown makes both queries fail.
    bool positionKnown = true;
    double windowX = 0, windowY = 0;

    // What the dump calls hand out: copies, valid until the next call.
    std::vector<int> dumpFirst, dumpSecond;
    std::vector<double> dumpXyz;

    // windowItem --
    //   The graphics window's position items; false for any other item.
    bool windowItem(const std::vector<std::string> &fields, Value &value) const;
};

// pickingCommands --
//   *pick and *key.
std::span<const CommandEntry> pickingCommands();

} // namespace velsim

#endif
