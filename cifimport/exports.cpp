// exports.cpp -- the entry points of layoutimport, as the host calls them.

#include "cif_commands.h"
#include "entry_guard.h"
#include "import_state.h"
#include "velkor_api.h"

extern "C" {

VELKOR_PLUGIN_EXPORT int cifin(const char *commandText)
{
    // A failed import gives its memory back at once, not at the next one.
    return platform::guardedEntry(
        "~CIFIN", 1, [&] { return cifimport::cifin(commandText ? commandText : ""); },
        [] { cifimport::resetImport(); });
}

VELKOR_PLUGIN_EXPORT int cifmod(const char *commandText)
{
    return platform::guardedEntry("~CIMOD", 1,
                                  [&] { return cifimport::cifmod(commandText ? commandText : ""); });
}

} // extern "C"
