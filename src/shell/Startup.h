// Start-up, options, the read-eval loop, signals and shutdown: the top of the
// program, which main runs.
#pragma once

#include <csignal>
#include <string>

namespace tarno {

class FLSysInterpreter;
class FLSysObject;

// -1 asks to leave once start-up is complete.
extern int EX_flag;
// Set by SIGQUIT: the running evaluation or answer printing stops at its next test.
extern volatile std::sig_atomic_t BreakFlag;
// Set by SIGINT: the read-eval loop leaves at its next check point.
extern volatile std::sig_atomic_t LeaveFlag;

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
