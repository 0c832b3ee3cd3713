// echo_args.cpp -- a program for the batch runner's tests: prints each of
// its arguments on a line of its own, then NAME=VALUE for every variable
// named in ECHO_ENV (names separated by ':'), and exits with the status
// ECHO_EXIT gives (0 when unset).

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) std::printf("arg=%s\n", argv[i]);
    if (const char *names = std::getenv("ECHO_ENV")) {
        std::stringstream list(names);
        std::string name;
        while (std::getline(list, name, ':')) {
            const char *value = std::getenv(name.c_str());
            std::printf("%s=%s\n", name.c_str(), value ? value : "(unset)");
        }
    }
    const char *status = std::getenv("ECHO_EXIT");
    return status ? std::atoi(status) : 0;
}
