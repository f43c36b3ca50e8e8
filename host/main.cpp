/*
 * Runs hostMain with a default HostProgram; its result is the exit code.
 */
#include "host/HostMain.h"

int main(const int argc, char** argv)
{
    return host::hostMain(argc, argv, host::HostProgram{});
}
