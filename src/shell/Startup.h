// Start-up, options, the read-eval loop, signals and shutdown: the top of the
// program, which main runs.
#pragma once

#include <string>

#include "runtime/Flags.h"

namespace tarno {

class FLSysInterpreter;
class FLSysObject;

void init(FLSysInterpreter* sys);
void setDefaults(int cfgGiven, int hisGiven, int karminMode, int tarnoMode, FLSysInterpreter*& sys);
void interpOptions(int argc, char** argv, FLSysInterpreter* sys);
void showOptions(int tarnoMode);
void gethistory(const std::string& fileName);
int isEnd(FLSysObject* result);
void QuitSIGNALHANDLER(int);
void IntSIGNALHANDLER(int);

// The whole run: start-up, the read-eval loop and shutdown; answers the exit status.
int runTarno(int argc, char** argv);

}  // namespace tarno
