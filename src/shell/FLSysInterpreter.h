// The system object `sys`: the registry of named system objects, its command
// language, the statement reader and consult driver, and the evaluator of
// system-command queries (queries whose path starts at the name sys).
#pragma once

#include <memory>
#include <string>

#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class SymTab;
class FParser;
class FParserFactory;
class FLogicInterpreter;
class FRule;
class LineReader;
class OutputChannel;
class ParseTreeNode;

class FLSysInterpreter : public FLSysObject {
 public:
  using Registry = IdentityDictionary<std::string*, FLSysObject*>;

  FLSysInterpreter();
  ~FLSysInterpreter() override;

  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void setAttribute(const std::string& name, FLSysObject* value) override;
  void display(OutputChannel& channel) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  virtual FLSysObject* help();
  virtual void removeAttribute(const std::string& name);
  virtual FLSysObject* debugOn();
  virtual FLSysObject* debugOff();
  virtual FParser* giveParser();
  virtual void reconfigure(std::string configuration);
  virtual FLSysObject* interpreteFile(const std::string& source, int isLine);
  // Runs statements typed at the prompt as interpreteFile runs a statement
  // text, except that every statement of the text is a query.
  FLSysObject* interpreteTyped(const std::string& text);
  virtual FLSysObject* forgetProgram();
  // Resets the evaluation and clears the access layer "theOMAccess" and the
  // answer printer "prn", as the command "forgetIDB" does; registeredOnly
  // passes over those the configuration did not register (the end of a run
  // forgets what there is, where the command reports an unknown name).
  FLSysObject* forgetIDB(bool registeredOnly);
  virtual FLSysObject* loadFacts(const std::string& fileName);
  virtual FLSysObject* queryhandle(FRule* rule);
  virtual void clear();
  virtual void addHistory(const char* text);
  virtual FLSysObject* switchTo(ArgList* arguments);
  virtual FLSysObject* interpreteLine(ArgList* arguments);
  virtual FLSysObject* interpreteFile(ArgList* arguments);
  virtual FLSysObject* removeAttr(ArgList* arguments);
  virtual FLSysObject* openFile(ArgList* arguments);
  virtual Registry::item findAttrItem(const std::string& name) const;
  virtual bool isBuiltIn(const std::string& name) const;

  // Statement runs (consults, loads, blocks, program files and typed lines,
  // counted together) nest at most this deep.
  static constexpr int MaxRunNesting = 64;
  // The start of a file name or statement text, for messages: its first line,
  // at most 40 characters.
  static std::string sourceStart(const std::string& source);

  // Reads one statement at the prompt: "?- ", the text and ".\n"; an empty
  // text at end of input.
  std::string getInputLine();
  // Where getInputLine reads its lines (at first: the line editor when
  // standard input is a terminal, else plain lines from it).
  void useLineReader(std::unique_ptr<LineReader> reader);
  static std::string stripOff(const std::string& line);

  FLSysObject* RefMakeCall(ParseTreeNode* node);
  FLSysObject* PathMakeCall(ParseTreeNode* node);
  std::string NameMakeCall(ParseTreeNode* node);

  static FLSysObject* makeBuiltIn(const std::string& name);

  SymTab* giveSymbols() const { return symbols; }
  FLogicInterpreter* giveInterpreter() const { return interpreter; }
  const std::string& givePromptPrefix() const { return promptPrefix; }
  int giveDebug() const { return debug; }
  const Registry& giveRegistry() const { return attributes; }

  static const Error& AssignmentToConstants;
  static const Error& MoreThanOneLit;
  static const Error& WrongSystemAssignment;
  static const Error& WrongPathExpression;
  static const Error& VarInSystemCommand;
  static const Error& MoleculeInPath;
  static const Error& PathIsNoString;
  static const Error& NoValue;
  static const Error& NoFunctionTerm;
  static const Error& NoArgsAllowed;
  static const Error& NoFuncArgsAllowed;
  static Error NestingTooDeep(const std::string& source);

 private:
  enum class Source { File, Text, Typed };
  FLSysObject* runStatements(const std::string& source, Source kind);
  FLSysObject* assign(ParseTreeNode* term);
  FLSysObject* nestedShell();
  FLSysObject* lockedAnswer(FLSysObject* object);
  void readingCancelled(const std::string& source, int isLine);

  static const Command<FLSysInterpreter> commands[];

  SymTab* symbols = nullptr;
  FParserFactory* parserFactory = nullptr;
  Registry attributes;
  std::string* lastStatement = nullptr;
  int debug = 0;
  std::string promptPrefix;
  OutputChannel* channel = nullptr;
  FLogicInterpreter* interpreter = nullptr;
  std::unique_ptr<LineReader> lineReader;
};

// The system object, created by start-up.
extern FLSysInterpreter* theWorld;

}  // namespace tarno
