// vcn_exports.cpp -- the one entry point of libvcn that the host calls.

#include "dispatcher.h"
#include "velkor_api.h"

extern "C" VELKOR_PLUGIN_EXPORT int VelkorConnectCad(const char *command)
{
    return vcn::connectCad(command);
}
