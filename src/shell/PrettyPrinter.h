// The answer printer: the header of each query and its answers on
// answerChannel, in one of four styles ("bound", "instance", "resultSet",
// "html") and four modes of turning identifiers into text ("poor", "const",
// "first", "best"). In the "html" style answerChannel writes into the answer
// file .karminoutput.html, which a browser is then asked to show.
#pragma once

#include <ostream>
#include <iosfwd>
#include <span>
#include <string>

#include "evaluation/PPProtocol.h"
#include "language/vocabulary/InternalName.h"
#include "platform/Containers.h"
#include "shell/PPVarSymTab.h"
#include "runtime/CommandTable.h"
#include "runtime/Error.h"
#include "runtime/FLSysOStream.h"
#include "runtime/FLSysObject.h"
#include "runtime/Meta.h"
#include "runtime/OutputFile.h"

namespace tarno {

class FRule;
class OMAccess;
class Operand;
class SymTab;

class PrettyPrinter : public PPProtocol {
 public:
  enum Style : int { Bound = 0, Instance = 1, ResultSet = 2, Html = 3 };
  enum Mode : int { Poor = 0, Const = 1, First = 2, Best = 3 };

  // Style "bound", mode "first", annotated literals off; references the
  // access layer and its symbol table.
  explicit PrettyPrinter(OMAccess* access);
  ~PrettyPrinter() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  int isOk() override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  FLSysObject* help() const override;
  void display(std::ostream& stream) override;
  using PPProtocol::display;
  void clear() override;
  void mode(std::string m) override;
  void style(std::string s) override;
  void makeAddOutput(FRule* query) override;
  void makeOutput(FRule* query, Operand& answer) override;

  virtual void setAnnotatedLiterals(std::string a);
  // Makes the browser show the answer file (style "html" only).
  virtual void browserHandling();
  // Writes text on answerChannel with its quoted URLs as links, then two blanks.
  virtual void printAsLink(std::string& text);
  virtual void errorMessage(InternalName& x);
  // The text of an identifier in the current mode; an annotated literal is
  // replaced by its value when they are resolved.
  virtual std::string mapToString(InternalName& x);

  int giveStyle() const { return outputStyle; }
  int giveMode() const { return outputMode; }

  static const Error WrongArgument;
  static const Error NotAsResultSet;

  static constexpr const char* shellClassName = "PrettyPrinter";
  static std::span<const Command<FLSysObject>> classCommands();

 private:
  // The answer file: opened anew at each choice of "html", restarted by clear.
  void openHtmlFile();
  void restartHtmlFile();
  void writePageHead(std::ostream& stream);
  // Texts written in the "html" style have &, <, > and " as entities.
  void writeText(const std::string& text);

  static const Command<PrettyPrinter> commands[];

  OMAccess* omAccess = nullptr;
  SymTab* symTab = nullptr;
  PPVarSymTab* varNames = nullptr;
  int outputStyle = Bound;
  int outputMode = First;
  int annotatedLiteralsOn = 0;
  leda_dictionary<InternalName, std::string> stringCache;
  DescriptorStream* htmlFile = nullptr;
  FLSysOStreamImpl<DescriptorStream>* htmlStream = nullptr;
};

using PrettyPrinterMeta = Meta<PrettyPrinter>;

// Makes the evaluators' printers answer printers of the shell.
void installPrettyPrinter();

}  // namespace tarno
