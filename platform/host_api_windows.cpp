// host_api_windows.cpp -- finding the host functions in the process that
// loaded the plug-in: the main program first, as the host is the program
// that loads plug-ins, then the other modules, for a host whose API lives
// in a DLL of its own.

#include "host_api.h"

#include <vector>
#include <windows.h>
// Kernel32's own module list, rather than psapi.dll's.
#define PSAPI_VERSION 2
#include <psapi.h>

namespace platform {

namespace {

// ownModule --
//   The module this code is linked into: it must not find its own stubs.
HMODULE ownModule()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ownModule), &module);
    return module;
}

// searchOrder --
//   The process's modules, the main program first; no plug-in's own.
std::vector<HMODULE> searchOrder()
{
    HMODULE program = ::GetModuleHandleA(nullptr);
    HMODULE self = ownModule();
    std::vector<HMODULE> order{program};
    std::vector<HMODULE> loaded(256);
    DWORD bytes = 0;
    HANDLE process = ::GetCurrentProcess();
    while (::EnumProcessModules(process, loaded.data(), static_cast<DWORD>(loaded.size() * sizeof(HMODULE)),
                                   &bytes) &&
           bytes > loaded.size() * sizeof(HMODULE))
        loaded.resize(bytes / sizeof(HMODULE));
    loaded.resize(bytes / sizeof(HMODULE));
    for (HMODULE module : loaded)
        if (module != program && module != self) order.push_back(module);
    return order;
}

} // namespace

bool resolveHostFunctions(const char *const names[], void *slots[], int count)
{
    std::vector<HMODULE> modules = searchOrder();
    for (int i = 0; i < count; ++i) {
        slots[i] = nullptr;
        for (HMODULE module : modules) {
            slots[i] = reinterpret_cast<void *>(::GetProcAddress(module, names[i]));
            if (slots[i] != nullptr) break;
        }
        if (slots[i] == nullptr) noteMissingHostFunction(names[i]);
    }
    return true;
}

} // namespace platform
