// Start-up: signal handlers, banner, the sys object and its registry, the
// options and configuration, then the read-eval loop and the shutdown.
#include "shell/Startup.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "access/DumpFormatters.h"
#include "shell/ClassObjects.h"
#include "shell/FLogicInterpreter.h"
#include "shell/PrettyPrinter.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysEsc.h"
#include "shell/FLSysInterpreter.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"

namespace tarno {


namespace {

// Exit status of a run that ends after start-up: 2 after a bad command line,
// 1 when a quitting run could not consult its program files.
int startupStatus = 0;

Error startupError(int origin, const std::string& id, const std::string& message, const std::string& place) {
  return Error(origin, 1, Error::RealError, id, message, place, "");
}

// Set by "-h": only the options were asked for.
bool helpOnly = false;

// The configuration file named with "-c", once one was consulted.
std::string givenConfiguration;

// The bundled configuration and the set-up script beside it, by their full
// names while the sources tarno was built from are still in place.
std::string bundled(const std::string& name) {
  const std::string full = std::string(TARNO_SOURCE_DIR) + "/" + name;
  std::error_code ignored;
  return std::filesystem::exists(full, ignored) ? full : name;
}

// Started without a working program driver, no query can be answered: says
// so once, with what start-up tried and how to start on the bundled
// configuration.
void noticeMissingEngine(FLSysInterpreter* sys, int karminMode, const std::string& tried) {
  if (sys->giveInterpreter() && sys->giveInterpreter()->isOk()) return;
  const std::string configuration = bundled("config/tarno.cfg");
  std::string remedy;
  if (!givenConfiguration.empty())
    remedy = "give -c " + configuration;
  else if (karminMode)
    remedy = "run " + bundled("setup.sh") + " run -karmin or set KARMINCFG=" + configuration;
  else
    remedy = "run " + bundled("setup.sh") + " run or set TARNOCFG=" + configuration;
  errorChannel << "tarno has no engine and cannot answer queries: " << tried << ".\n"
               << "To start on the bundled configuration, " << remedy << "." << std::endl;
}

std::string configurationFile(const std::string& name, const std::string& how) {
  return "the configuration file " + name + " " + how + " did not build one";
}

void reportMissingValue(const std::string& option) {
  if (option == "-e")
    CentralErrorHandler.Report(
        startupError(11, "IntegerMissing", " -e : integer argument required", "main::interpOptions"));
  else
    CentralErrorHandler.Report(
        startupError(11, "FileMissing", " " + option + " : filename argument required", "main::interpOptions"));
}

void writeRaw(const char* text, size_t length) {
  ssize_t ignored = ::write(STDOUT_FILENO, text, length);
  (void)ignored;
}

// SIGINT must not restart an interrupted read, so that a waiting line read
// returns and the loop sees the leave request; SIGQUIT only sets its flag and
// lets whatever it interrupted go on.
void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// Ends the process by SIGPIPE, its default action, as programs whose output
// pipe was closed end.
[[noreturn]] void endByBrokenPipe() {
  install(SIGPIPE, SIG_DFL, 0);
  ::raise(SIGPIPE);
  std::_Exit(1);
}

// Gives back every stream of the six channels, empties the registry of sys
// and releases sys itself, so that every object it holds is destroyed (the
// parser's temporary file and the fetched copies of documents go with them).
void releaseWorld() {
  for (OutputChannel* channel :
       {&answerChannel, &errorChannel, &debugChannel, &helpChannel, &statisticChannel, &systemChannel})
    channel->releaseStreams();
  MemoryManager::lock(theWorld);
  theWorld->clear();
  MemoryManager::release(theWorld);
  // The reference that creation gave goes too.
  MemoryManager::release(std::exchange(theWorld, nullptr));
  MemoryManager::garbageCollection(1);
}

// The end of a run forgets the derived facts as the command "forgetIDB" does,
// but an access layer or answer printer that the configuration did not
// register is nothing to clear, not an unknown name to report.
void forgetAtEnd() {
  if (theWorld->findAttrItem("theOMAccess") && theWorld->findAttrItem("prn"))
    theWorld->interpreteFile("?- sys.forgetIDB[].", 1);
  else
    theWorld->forgetIDB(true);
}

// The leave path of SIGINT, SIGTERM and SIGHUP: after the statement that was
// running, the farewell, the derived facts forgotten, everything released,
// "Bye" and status 1. After SIGPIPE nobody reads the output any more: the
// same clean-up without a word, and the process ends by that signal as
// other programs writing into a closed pipe do.
[[noreturn]] void leave() {
  const bool quiet = LeaveFlag == SIGPIPE;
  if (!quiet) {
    static const char text[] = "\b\b\bLeaving KARMIN...   ";
    std::cout << std::flush;
    writeRaw(text, sizeof text - 1);
    forgetAtEnd();
  }
  releaseWorld();
  if (quiet) endByBrokenPipe();
  std::cout << "Bye" << std::endl;
  std::exit(1);
}

FLSysObject* releaseEscape(FLSysObject* result) {
  if (result && result->isA("FLSysEsc")) MemoryManager::release(result);
  return nullptr;
}

// The option parser's last result moves on; an escape object it held is given back.
void replaceResult(FLSysObject*& last, FLSysObject* result) {
  if (last != result) releaseEscape(last);
  last = result;
}

}  // namespace

void QuitSIGNALHANDLER(int) {
  static const char text[] = "\b\b\bCancelling...   ";
  BreakFlag = 1;
  // At the prompt nothing runs: the line reader draws the prompt again.
  if (!PromptWaiting) writeRaw(text, sizeof text - 1);
}

// SIGINT, SIGTERM and SIGHUP ask to leave; SIGPIPE, which says that the
// output is gone, asks to leave quietly and is not overridden by another.
void IntSIGNALHANDLER(int signal) {
  if (LeaveFlag != SIGPIPE) LeaveFlag = signal;
}

int isEnd(FLSysObject* result) {
  if (!result || !result->isA("FLSysEsc")) return 0;
  return static_cast<std::string>(*result) == "end" ? 1 : 0;
}

void init(FLSysInterpreter* sys) {
  if (!sys) return;
  installDumpFormatters();
  installPrettyPrinter();
  FLSysObject* cout = new FLSysOStreamImpl<std::ostream>(std::cout, 0);
  FLSysObject* cerr = new FLSysOStreamImpl<std::ostream>(std::cerr, 0);
  // An output file stream that is never opened discards what it is given.
  FLSysObject* devnul = new FLSysOStreamImpl<std::ofstream>(new std::ofstream(), 1);
  sys->setAttribute("cout", cout);
  sys->setAttribute("cerr", cerr);
  sys->setAttribute("devnul", devnul);
  for (FLSysObject* stream : {cout, cerr, devnul}) MemoryManager::release(stream);

  struct Binding {
    const char* name;
    OutputChannel& channel;
    FLSysObject* stream;
  };
  const Binding bindings[] = {
      {"answerChannel", answerChannel, cout}, {"errorChannel", errorChannel, cerr},
      {"debugChannel", debugChannel, cerr},   {"helpChannel", helpChannel, cout},
      {"statisticChannel", statisticChannel, cout}, {"systemChannel", systemChannel, cerr},
  };
  for (const Binding& binding : bindings) binding.channel.setStream(static_cast<FLSysOStream*>(binding.stream));
  for (const Binding& binding : bindings) sys->setAttribute(binding.name, &binding.channel);

  registerClassObjects(sys);

  sys->setAttribute("centralErrorHandler", &CentralErrorHandler);
  sys->setAttribute("centralTimer", &CentralTimer);
  sys->setAttribute("centralStatistic", &CentralStatistic);
  CentralStatistic.clear();
}

void gethistory(const std::string& fileName) {
  std::ifstream history(fileName);
  std::error_code ignored;
  if (!history || std::filesystem::is_directory(fileName, ignored))
    CentralErrorHandler.Report(
        startupError(1, "NoHistory", "Can't open history-File !", "Can,t find file default.his"));
}

void setDefaults(int cfgGiven, int hisGiven, int karminMode, int tarnoMode, FLSysInterpreter*& sys) {
  const char* history = nullptr;
  const char* configuration = nullptr;
  std::string cfgVariable, hisVariable;
  if (karminMode) {
    history = std::getenv("KARMINHIS");
    if (!history) history = std::getenv("DEFAULTHIS");
    configuration = std::getenv("KARMINCFG");
    if (!configuration) configuration = std::getenv("DEFAULTCFG");
    cfgVariable = "DEFAULTCFG";
    hisVariable = "DEFAULTHIS";
  } else if (tarnoMode) {
    history = std::getenv("TARNOHIS");
    configuration = std::getenv("TARNOCFG");
    cfgVariable = "TARNOCFG";
    hisVariable = "TARNOHIS";
  }
  std::string tried;
  if (cfgGiven)
    tried = configurationFile(givenConfiguration, "given with -c");
  else if (!configuration)
    tried = karminMode ? "neither KARMINCFG nor DEFAULTCFG is set" : "TARNOCFG is not set";
  else if (karminMode && !std::getenv("KARMINCFG"))
    tried = "KARMINCFG is not set and " + configurationFile(configuration, "named by DEFAULTCFG");
  else
    tried = configurationFile(configuration, "named by " + std::string(karminMode ? "KARMINCFG" : "TARNOCFG"));
  FLSysObject* result = nullptr;
  if (!cfgGiven) {
    if (configuration)
      result = sys->interpreteFile(configuration, 0);
    else
      CentralErrorHandler.Report(startupError(
          1, "NoDefaultCfg", " Environment variable " + cfgVariable + " doesn't contain path to configuration file",
          "main(int argc,char** argv)"));
  }
  if (!hisGiven) {
    if (history)
      gethistory(history);
    else
      CentralErrorHandler.Report(startupError(
          1, "NoDefaultHis", " Environment variable " + hisVariable + " doesn't contain path to configuration file",
          "main(int argc,char** argv)"));
  }
  if (isEnd(result))
    EX_flag = -1;
  else
    noticeMissingEngine(sys, karminMode, tried);
  releaseEscape(result);
}

void showOptions(int tarnoMode) {
  static const char* const lines[] = {
      "Options : ",
      " -h                : display all options ",
      " -c <fileName>     : use non-default configuration file",
      " -his <fileName>   : use non-default history file ",
      " -d                : start in trace mode",
      " -e <Integer>      : set output level for errors ",
      " -karmin           : KARMIN configuration: plain F-Logic syntax,",
      "                     files named by KARMINCFG and KARMINHIS ",
      " <list<fileName>>  : start and consult files (separated by blank) ",
      " -q                : quit after executing command line",
      "                     (no interactive mode) ",
      " -v                : prints version number ",
  };
  helpChannel << "\n" << (tarnoMode ? " Tarno " : " KARMIN ") << "\n";
  for (const char* line : lines) helpChannel << line << "\n";
  helpChannel << "\n";
}

void interpOptions(int argc, char** argv, FLSysInterpreter* sys) {
  static const char* const known[] = {"-d", "-e", "-c", "-his", "-h", "-karmin", "-q", "-v"};
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& argument : args) {
    if (argument.empty() || argument[0] != '-') continue;
    bool isKnown = false;
    for (const char* option : known) isKnown = isKnown || argument == option;
    if (!isKnown) {
      CentralErrorHandler.Report(startupError(11, "BadOptions", " Illegal option : " + argument, "main::interpOptions"));
      showOptions(1);
      EX_flag = -1;
      startupStatus = 2;
      return;
    }
  }
  // A value check looks at the argument as it was typed, even if an earlier
  // pass has already handled it.
  const std::vector<std::string> original = args;

  int cfgGiven = 0, hisGiven = 0, karminMode = 0, tarnoMode = 1;
  bool quitting = false;
  FLSysObject* last = nullptr;
  const size_t count = args.size();
  for (int pass = 1; pass <= 5; ++pass) {
    for (size_t i = 0; i < count; ++i) {
      std::string& argument = args[i];
      if (argument == "-q" || argument == "-v") {
        argument.clear();
        EX_flag = -1;
        quitting = true;
      } else if (argument == "-d") {
        replaceResult(last, sys->debugOn());
        argument.clear();
      } else if (argument == "-karmin" && pass == 1) {
        argument.clear();
        karminMode = 1;
        tarnoMode = 0;
      } else if ((argument == "-e" || argument == "-c" || argument == "-his") && pass == 2) {
        if (i + 1 >= count || (!original[i + 1].empty() && original[i + 1][0] == '-')) {
          reportMissingValue(argument);
          showOptions(tarnoMode);
          EX_flag = -1;
          startupStatus = 2;
          return;
        }
        std::string value = args[i + 1];
        if (argument == "-e") {
          CentralErrorHandler.SetOutputFilter(std::atoi(value.c_str()));
        } else if (argument == "-c") {
          replaceResult(last, sys->interpreteFile(value, 0));
          sys->forgetProgram();
          givenConfiguration = value;
          cfgGiven = 1;
        } else {
          gethistory(value);
          hisGiven = 1;
        }
        argument.clear();
        args[i + 1].clear();
      } else if (argument == "-h" && pass == 3) {
        showOptions(tarnoMode);
        argument.clear();
        EX_flag = -1;
        helpOnly = true;
      } else if (pass == 5 && !argument.empty()) {
        replaceResult(last, sys->interpreteFile(argument, 0));
        argument.clear();
        if (!last) {
          if (quitting) startupStatus = 1;
          break;
        }
      }
      // Help alone needs no configuration and no history file.
      if (i + 1 == count && pass == 3 && !helpOnly) setDefaults(cfgGiven, hisGiven, karminMode, tarnoMode, sys);
      if (i + 1 == count && pass == 4) {
        if (tarnoMode)
          sys->reconfigure("Tarno");
        else
          std::cout << "in KARMIN configuration" << std::endl;
      }
    }
    if (isEnd(last)) {
      EX_flag = -1;
      releaseEscape(last);
      return;
    }
    if (last && last->isA("FLSysEsc")) last = releaseEscape(last);
  }
}

int runTarno(int argc, char** argv) {
  install(SIGQUIT, QuitSIGNALHANDLER, SA_RESTART);
  for (int leaving : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) install(leaving, IntSIGNALHANDLER, 0);

  std::cout << "This is Tarno, Version " << "3.15" << " <" << "19/02/01" << "> " << std::endl;
  Error::SetOutputFilter(2);
  CentralErrorHandler.SetOutputFilter(4);

  theWorld = new FLSysInterpreter();
  init(theWorld);
  MemoryManager::garbageCollection(0);

  if (argc == 1) {
    setDefaults(0, 0, 0, 1, theWorld);
    theWorld->reconfigure("Tarno");
  } else {
    interpOptions(argc, argv, theWorld);
  }
  std::cout << "Type 'sys.help.' for further information." << std::endl << std::endl;

  FLSysObject* last = nullptr;
  for (;;) {
    if (LeaveFlag) leave();
    if (!theWorld->isOk() || isEnd(last) || EX_flag) break;
    MemoryManager::garbageCollection(0);
    std::string text = theWorld->getInputLine();
    if (LeaveFlag) leave();
    last = releaseEscape(last);
    if (text.empty()) break;
    last = theWorld->interpreteTyped(text);
  }

  releaseEscape(last);
  if (!EX_flag) forgetAtEnd();
  releaseWorld();
  // Output that went nowhere during the shutdown ends it as it would have
  // ended the loop.
  if (LeaveFlag == SIGPIPE) endByBrokenPipe();
  std::cout << "Bye" << std::endl;
  return startupStatus;
}

}  // namespace tarno
