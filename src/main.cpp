// tarno: an interactive deductive object-oriented database for F-Logic.
#include "shell/Startup.h"

int main(int argc, char** argv) { return tarno::runTarno(argc, argv); }
