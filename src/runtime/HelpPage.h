// The layout every system object's help follows: a title, the sentence that
// names the class, the commands every object answers, the class's own
// commands, each with its explanation lines, and a closing text. A class
// keeps its own lines as a table and leaves the layout to writeHelp.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

namespace tarno {

class OutputChannel;

// One command of a help page and the lines that explain it.
struct HelpEntry {
  const char* command;                       // as the shell calls it, e.g. "isA@(string)"
  std::initializer_list<const char*> lines;  // without their indentation
};

// help, isOk, isA, print and display, as FLSysObject answers them.
extern const std::span<const HelpEntry> standardHelpEntries;

struct HelpPage {
  std::string className;
  std::span<const HelpEntry> entries = {};  // the class's own commands
  std::span<const HelpEntry> standard = standardHelpEntries;
  // Follows the class name in the opening sentence.
  const char* reach = " via F-Logic shell";
  const char* closing = "\n\n";
  int titleIndent = 20;
};

// "\n", the indented title line "Online help for class " className and two
// empty lines.
void writeHelpTitle(OutputChannel& channel, const std::string& className, int indent = 20);

// Each entry's command and its explanation lines, one per line.
void writeHelpEntries(OutputChannel& channel, std::span<const HelpEntry> entries);

// The title, the opening sentence, the standard entries, the class's own
// entries and the closing text.
void writeHelp(OutputChannel& channel, const HelpPage& page);

}  // namespace tarno
