// The central error handler: shows reported records on errorChannel when
// their seriousness passes the mask, keeps the actual error, and answers the
// shell commands that set the mask and the text filter.
#include "shell/runtime/ErrorHandler.h"

#include "shell/runtime/FLSysInteger.h"
#include "shell/runtime/HelpPage.h"
#include "shell/runtime/MemoryManager.h"
#include "shell/runtime/OutputChannel.h"

namespace tarno {

namespace {

const HelpEntry handlerHelp[] = {
    {"reset", {}},
    {"setOutputSeriousness@(int)", {"int : see user manual for more details"}},
    {"setOutputFilter@(int)", {"int : see user manual for more details"}},
};

// The named masks, which the help leaves to the user manual.
const char* const handlerHelpClosing =
    "\n"
    "    For the following functions see user manual :       \n"
    "\n"
    "          - nothing\n"
    "          - all\n"
    "          - default\n"
    "          - messages\n"
    "          - warnings\n"
    "          - errors\n"
    "\n"
    "\n";

// Named mask values the shell can ask for.
struct NamedMask {
  const char* name;
  int value;
};
// The values are bit sums that Report tests: 1 for NoError, 2 for Warning, 4 for anything above
// Warning. So "warnings" is 2 + 4 = 6 and "messages" 1 + 2 + 4 = 7. The -1 of "default" is no
// mask; the two setter commands each turn it into their own default.
const NamedMask namedMasks[] = {{"nothing", 0},  {"all", 127},     {"default", -1},
                                {"messages", 7}, {"warnings", 6}, {"errors", 4}};

}  // namespace

// With mask 0 Report shows nothing, though it still keeps the record; the run calls
// SetOutputFilter(4) before it creates the interpreter.
ErrorHandler::ErrorHandler() : actualError(Error::OK), seriousnessMask(0), replacementStrategy(ReplaceIfSerious) {}

ErrorHandler::~ErrorHandler() = default;

FLSysObject* ErrorHandler::methodCall(const std::string& name, ArgList* arguments) {
  if (name == "reset") return reset(arguments);
  if (name == "setOutputSeriousness") return setOutputSeriousness(arguments);
  if (name == "setOutputFilter") return setOutputFilter(arguments);
  // A mask name changes nothing by itself. It answers an integer, which the shell can then pass to
  // setOutputSeriousness or setOutputFilter.
  for (const NamedMask& mask : namedMasks)
    if (name == mask.name) return new FLSysInteger(mask.value);
  if (name == "help") {
    if (!noArguments(arguments)) return nullptr;
    // help answers the handler without a reference for the caller, so one is taken here, as
    // lockedSelf does for the setters.
    return MemoryManager::lock(help());
  }
  return FLSysObject::methodCall(name, arguments);
}

void ErrorHandler::display(OutputChannel& channel) {
  // The filter belongs to the class Error, not to this record, so it is opened only while the
  // description is written and must be put back for later reports.
  int savedFilter = Error::filter;
  Error::filter = 127;
  channel << "An ErrorHandler containing \n"
          << "-------------------------- \n"
          << actualError.Description() << "--------------------------" << std::endl;
  Error::filter = savedFilter;
}

void ErrorHandler::print(OutputChannel& channel) const { channel << "anErrorHandler"; }

int ErrorHandler::isA(const std::string& className) const {
  return className == "ErrorHandler" || FLSysObject::isA(className);
}

FLSysObject* ErrorHandler::help() const {
  writeHelp(helpChannel, {.className = "ErrorHandler", .entries = handlerHelp, .closing = handlerHelpClosing});
  return const_cast<ErrorHandler*>(this);
}

// Showing and keeping are separate decisions: a record that the mask hides can still become the
// actual error.
void ErrorHandler::Report(const Error& error) {
  Error::SeriousnessGroup seriousness = error.Seriousness();
  bool shown = (seriousness == Error::NoError && (seriousnessMask & 1)) ||
               (seriousness == Error::Warning && (seriousnessMask & 2)) ||
               (seriousness > Error::Warning && (seriousnessMask & 4));
  if (shown) {
    if (seriousness == Error::Warning)
      errorChannel << std::endl << "*** WARNING : ";
    else if (seriousness > Error::Warning)
      errorChannel << std::endl << "*** ERROR : ";
    errorChannel << error.Description() << std::endl;
  }
  // Equal seriousness replaces too, so the latest of several equally serious records is kept.
  // After an error above Warning, a later warning leaves it in place until Reset, unless the
  // strategy is ReplaceAlways.
  if (replacementStrategy == ReplaceAlways || seriousness >= actualError.Seriousness()) actualError = error;
}

void ErrorHandler::Reset() { actualError = Error::OK; }

// Sets the mask by which Report chooses records. The shell reaches it through
// setOutputSeriousness; the shell command setOutputFilter sets the filter of Error instead.
void ErrorHandler::SetOutputFilter(int mask) { seriousnessMask = mask; }

void ErrorHandler::SetReplacementStrategy(ReplacementType strategy) { replacementStrategy = strategy; }

// The container layer detects its faults itself and has no hook to install;
// this only records the handler that container errors would go to.
void ErrorHandler::SetLedaHandler() { Leda_Target = this; }

// Warnings do not count, and a shown or hidden record counts alike, because only the kept error is
// asked.
bool ErrorHandler::Errorneous() const { return actualError.Seriousness() >= Error::RealError; }

Error ErrorHandler::Actual() const { return actualError; }

// Free text counts as a message and so needs bit 1: it appears under mask 7 but not under 6 or 4.
ErrorHandler& ErrorHandler::operator<<(const std::string& text) {
  if (seriousnessMask & 1) errorChannel << text;
  return *this;
}

FLSysObject* ErrorHandler::reset(ArgList* arguments) {
  if (!checkParams(arguments, nullptr)) return nullptr;
  Reset();
  return lockedSelf();
}

FLSysObject* ErrorHandler::setOutputSeriousness(ArgList* arguments) {
  FLSysObject* value = nullptr;
  if (!checkParams(arguments, "FLSysInteger", value, nullptr)) return nullptr;
  int mask = static_cast<int>(*static_cast<FLSysInteger*>(value));
  // The default -1 becomes 4, errors only; passed on as it is, -1 would have every bit set and
  // show everything.
  SetOutputFilter(mask == -1 ? 4 : mask);
  return lockedSelf();
}

FLSysObject* ErrorHandler::setOutputFilter(ArgList* arguments) {
  FLSysObject* value = nullptr;
  if (!checkParams(arguments, "FLSysInteger", value, nullptr)) return nullptr;
  int filter = static_cast<int>(*static_cast<FLSysInteger*>(value));
  // Here -1 stands for 11, not for the 4 of setOutputSeriousness, since this value goes to the
  // filter of Error.
  Error::SetOutputFilter(filter == -1 ? 11 : filter);
  return lockedSelf();
}

}  // namespace tarno
