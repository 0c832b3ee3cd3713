// test_plugin.cpp --
//
//	libtestplugin: a plug-in of the host built only for tests. Like the
//	real plug-ins it resolves every host function by name when it is
//	loaded, so whatever process exports the host API can run it.
//
//	    testplugin_entry    prints its command text, sends the text after the
//	                        first comma back as a host command, prints the
//	                        status, and raises a note
//	    testplugin_keys     prints what graphics key 7 reads
//	    testplugin_service  registers an event service (procedure 1, key
//	                        101) that withdraws itself after five calls
//	    testplugin_readline reads one line from standard input itself, as an
//	                        interactive shell does, and prints it

#include <cstring>
#include <string>
#include <unistd.h>

#include "velkor_api.h"

namespace {

int serviceCalls = 0;

int serviceEvents()
{
    if (++serviceCalls == 5) {
        cVel_printf("testplugin: serviced %d times\n", serviceCalls);
        cVelSetKey(101, 0);
    }
    return 0;
}

} // namespace

extern "C" {

VELKOR_PLUGIN_EXPORT int testplugin_entry(const char *text)
{
    cVel_printf("testplugin: %s\n", text);
    const char *comma = std::strchr(text, ',');
    if (comma) {
        int status = cVelSendCommand(comma + 1);
        cVel_printf("testplugin: status %d\n", status);
    }
    velerrc(1, "testplugin: done");
    return 0;
}

VELKOR_PLUGIN_EXPORT int testplugin_keys(const char *)
{
    int key = 7;
    cVel_printf("testplugin: key 7 reads %d\n", GRINQR(&key));
    return 0;
}

VELKOR_PLUGIN_EXPORT int testplugin_service(const char *)
{
    serviceCalls = 0;
    cVelSetKey(101, 1);
    cVelSetProc(1, serviceEvents);
    return 0;
}

VELKOR_PLUGIN_EXPORT int testplugin_readline(const char *)
{
    std::string line;
    char c;
    while (read(0, &c, 1) == 1 && c != '\n') line += c;
    cVel_printf("testplugin: read %s\n", line.c_str());
    return 0;
}

} // extern "C"
