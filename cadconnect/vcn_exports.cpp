// vcn_exports.cpp -- the one entry point of libvcn that the host calls.

#include "dispatcher.h"
#include "entry_guard.h"
#include "velkor_api.h"

extern "C" VELKOR_PLUGIN_EXPORT int VelkorConnectCad(const char *command)
{
    return platform::guardedEntry("The CAD import", 1, [&] { return vcn::connectCad(command); });
}
