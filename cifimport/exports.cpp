// exports.cpp -- the entry points of layoutimport, as the host calls them.

#include "cif_commands.h"
#include "velkor_api.h"

extern "C" {

VELKOR_PLUGIN_EXPORT int cifin(const char *commandText)
{
    return cifimport::cifin(commandText ? commandText : "");
}

VELKOR_PLUGIN_EXPORT int cifmod(const char *commandText)
{
    return cifimport::cifmod(commandText ? commandText : "");
}

} // extern "C"
