// The central error handler: shows reported records on errorChannel when
// their seriousness passes the mask, keeps the actual error, and answers the
// shell commands that set the mask and the text filter.
#include "runtime/ErrorHandler.h"

#include "runtime/FLSysInteger.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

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

// A named mask value the shell can ask for.
template <int value>
FLSysObject* maskValue(ErrorHandler&, CommandCall&) {
  // The command only answers the number; the mask changes when that number is passed to
  // setOutputSeriousness. There 6 is 2 + 4, warnings and errors, and 127 covers every bit of the
  // mask as well as all seven parts of the text filter. -1 is not used as a set of bits: both
  // setters replace it with a default of their own.
  return new FLSysInteger(value);
}

}  // namespace

// Rows with freeArgs run whatever arguments come: reset and the two setters check them themselves,
// while the named values ignore them. A row without help entries adds nothing to the generated
// list; the named values appear in the closing text instead. The help row locks its answer because
// help() returns the handler without adding a reference, and a command has to answer with one for
// its caller.
const Command<ErrorHandler> ErrorHandler::commands[] = {
    {"reset", freeArgs(), [](ErrorHandler& self, CommandCall& call) { return self.reset(call.arguments); },
     {{"reset", {}}}},
    {"setOutputSeriousness", freeArgs(),
     [](ErrorHandler& self, CommandCall& call) { return self.setOutputSeriousness(call.arguments); },
     {{"setOutputSeriousness@(int)", {"int : see user manual for more details"}}}},
    {"setOutputFilter", freeArgs(),
     [](ErrorHandler& self, CommandCall& call) { return self.setOutputFilter(call.arguments); },
     {{"setOutputFilter@(int)", {"int : see user manual for more details"}}}},
    {"nothing", freeArgs(), maskValue<0>},
    {"all", freeArgs(), maskValue<127>},
    {"default", freeArgs(), maskValue<-1>},
    {"messages", freeArgs(), maskValue<7>},
    {"warnings", freeArgs(), maskValue<6>},
    {"errors", freeArgs(), maskValue<4>},
    {"help", quietArgs(), [](ErrorHandler& self, CommandCall&) { return MemoryManager::lock(self.help()); }},
};

// With mask 0 no report is shown, not even an error, until a mask is set; reports are still kept
// as the actual error. Error::OK is copied here, so it has to be constructed before any handler
// is.
ErrorHandler::ErrorHandler() : actualError(Error::OK), seriousnessMask(0), replacementStrategy(ReplaceIfSerious) {}

ErrorHandler::~ErrorHandler() = default;

// An empty optional means that no row took the name, and only then is the base class asked. A null
// answer from a row, as after arguments that did not fit, is final and is returned as it is.
FLSysObject* ErrorHandler::methodCall(const std::string& name, ArgList* arguments) {
  if (auto answer = runCommand<ErrorHandler>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

void ErrorHandler::display(OutputChannel& channel) {
  int savedFilter = Error::filter;
  // 127 is the sum of the bits 1 to 64, so the stored record is displayed with all its parts
  // whatever the user has chosen to see.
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
  std::vector<HelpEntry> entries = helpEntries<ErrorHandler>(commands);
  writeHelp(helpChannel, {.className = "ErrorHandler", .entries = entries, .closing = handlerHelpClosing});
  return const_cast<ErrorHandler*>(this);
}

// Showing and keeping a record are decided separately. With mask 4 and a NoError record stored, a
// warning is not shown but still becomes the actual error, since 1 >= 0; a second warning then
// replaces the first, and a NoError report leaves it in place under ReplaceIfSerious.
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
  if (replacementStrategy == ReplaceAlways || seriousness >= actualError.Seriousness()) actualError = error;
}

// Assigned directly, because under ReplaceIfSerious a less serious report could not displace the
// stored record.
void ErrorHandler::Reset() { actualError = Error::OK; }

// Sets which records are shown, not which parts of them: the parts are chosen by
// Error::SetOutputFilter.
void ErrorHandler::SetOutputFilter(int mask) { seriousnessMask = mask; }

void ErrorHandler::SetReplacementStrategy(ReplacementType strategy) { replacementStrategy = strategy; }

// The container layer detects its faults itself and has no hook to install;
// this only records the handler that container errors would go to.
void ErrorHandler::SetLedaHandler() { Leda_Target = this; }

// A stored warning does not count; a value above RealError does.
bool ErrorHandler::Errorneous() const { return actualError.Seriousness() >= Error::RealError; }

Error ErrorHandler::Actual() const { return actualError; }

// Plain text is treated like a NoError message: it needs bit 1 of the mask and never becomes the
// actual error.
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
  // -1, the answer of "default", selects 4, errors only. Other numbers are stored unchanged, so 0
  // silences every report.
  SetOutputFilter(mask == -1 ? 4 : mask);
  return lockedSelf();
}

FLSysObject* ErrorHandler::setOutputFilter(ArgList* arguments) {
  FLSysObject* value = nullptr;
  if (!checkParams(arguments, "FLSysInteger", value, nullptr)) return nullptr;
  int filter = static_cast<int>(*static_cast<FLSysInteger*>(value));
  // Here -1 selects 11 = 1 + 2 + 8, that is id, message and hint. This differs from the starting
  // value 14, which shows the place and not the id.
  Error::SetOutputFilter(filter == -1 ? 11 : filter);
  return lockedSelf();
}

}  // namespace tarno
