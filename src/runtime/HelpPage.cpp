// Writes help pages of system objects in their common layout.
#include "runtime/HelpPage.h"

#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

// Each entry's initializer_list only refers to its lines; they stay valid because this table has
// static storage. Empty braces give a command without explanation.
const HelpEntry standardEntries[] = {
    {"help", {}},
    {"isOk", {"returns  0 (object is corrupted)  or  1"}},
    {"isA@(string)", {"string : classname", "returns  1 (object belongs to class)  or  0"}},
    {"print@(OutputChannel)", {"OutputChannel : e.g. answerChannel"}},
    {"display@(OutputChannel)", {"OutputChannel : e.g. answerChannel"}},
};

}  // namespace

const std::span<const HelpEntry> standardHelpEntries = standardEntries;

// `indent` must not be negative: converted to a string length it would become huge and make the
// constructor throw.
void writeHelpTitle(OutputChannel& channel, const std::string& className, int indent) {
  channel << "\n" << std::string(indent, ' ') << "Online help for class " << className << "\n\n\n";
}

void writeHelpEntries(OutputChannel& channel, std::span<const HelpEntry> entries) {
  for (const HelpEntry& entry : entries) {
    channel << "    - " << entry.command << "\n";
    for (const char* line : entry.lines) channel << "          " << line << "\n";
  }
}

// The standard commands come before the class's own. With className "FLSysString" and the default
// reach, the opening sentence ends in "class FLSysString via F-Logic shell : ".
void writeHelp(OutputChannel& channel, const HelpPage& page) {
  writeHelpTitle(channel, page.className, page.titleIndent);
  channel << "You can apply the following member functions to an instance of \n"
          << "class " << page.className << page.reach << " : \n\n";
  writeHelpEntries(channel, page.standard);
  writeHelpEntries(channel, page.entries);
  channel << page.closing;
}

}  // namespace tarno
