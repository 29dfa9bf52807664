// The access layer: the one door between the object base and everything that
// reads or writes facts. Evaluation hands it atom patterns and reads rows back
// through the iterators it hands out; head insertion, consulted facts and
// documents store through its inserts; the shell drives it as a system object.
// The document layer's access layers derive from it and override its virtual
// operations, so the layer itself calls its own operations virtually.
#pragma once

#include <iosfwd>
#include <string>

#include "access/builtins/RegexCache.h"
#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"
#include "objectbase/OM.h"
#include "platform/Containers.h"
#include "shell/runtime/CommandTable.h"
#include "shell/runtime/Error.h"
#include "shell/runtime/FLSysObject.h"

namespace tarno {

class OutputChannel;
class SymTab;
class MyRegex;
class Trigger;
class delta;
struct RegexCall;

// Atom patterns. Every match and insert takes its atom as an array of
// identifiers in which UndefinedObject marks a free position:
//   method atom   host[method@(a1..ak) arrow result]  host, method, a1..ak, result  (width k + 3)
//   predicate     p(a1..an)                           a1..an, p passed as an FSymbol (width n)
//   function term f(a1..an) = r                       f, a1..an, r                   (width n + 2)
//   isa atom      o : c, o :: c, parent link          two identifiers and an InheritanceType
// The rows an iterator hands out have the columns of the pattern, and a bound
// position of the pattern holds the same value in every row. Every iterator
// handed out belongs to the caller, who releases it.
class OMAccess : public FLSysObject {
 public:
  // Over an object base, of which the access layer holds one reference.
  explicit OMAccess(OM* om);
  // Without an object base: every operation answers its empty answer.
  OMAccess();
  ~OMAccess() override;
  OMAccess(const OMAccess&) = delete;
  OMAccess& operator=(const OMAccess&) = delete;

  // The class object's name and commands ("new" over one "OM").
  static constexpr const char* shellClassName = "OMAccess";
  static std::span<const Command<FLSysObject>> classCommands();

  // System object: the commands "debugOn", "debugOff", "setAccess" and
  // "clear"; other names go to FLSysObject. Answers carry a reference.
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  // The object base's own answer; 0 without an object base.
  int isOk() override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  void display(OutputChannel& channel) override;

  // ---- Storing facts. Each insert answers nonzero when the object base
  // changed and is traced on debugChannel while tracing is on.
  // Deletes every fact of the object base.
  virtual int clear();
  virtual int insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, const InternalName& value);
  virtual int insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, set<InternalName>& values);
  // The object denoted by host.method@(args), created when missing. For the
  // arithmetic types 100 to 104 host and method are the operands and the
  // answer is 0, or -1 after a reported error (result: the integer 0).
  virtual int insertPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, InternalName& result);
  // x : c, x :: c or a parent link; a subclass fact that closes a cycle makes
  // the classes of the cycle one object instead.
  virtual int insert(const InternalName& x, const InternalName& c, InheritanceType kind);
  // A predicate fact; the built-in "=" equates its two arguments, any other
  // built-in stores nothing.
  virtual int insert(const FSymbol& p, InternalName* args, int n);
  // The object of a symbol or of the function term f(args), created when
  // missing; a number symbol is the number itself (answer 0).
  virtual int insert(const FSymbol& f, InternalName* args, int n, InternalName& result);
  virtual int makeEqual(const InternalName& a, const InternalName& b, int& changed);
  virtual int makeEqual();
  virtual int mergeFirstObject(InternalName& survivor);
  // The plain literal recorded for an annotated literal, else x itself.
  virtual InternalName resolveAnnotatedLiteral(InternalName x);
  virtual int makeString(const InternalName& x, std::string& text, int quoting, int context);
  virtual int addObject(const FSymbol& symbol, InternalName& object);
  virtual int initializeObject(const FSymbol& symbol, const InternalName& x);

  // ---- Switches (shell commands). Each answers the access layer itself, or
  // null after reporting an invalid argument.
  // No argument: trace new facts; one string "all": every insert.
  virtual OMAccess* debugOn(ArgList* arguments);
  virtual OMAccess* debugOff();
  // "all", "inheritance", "signature", or two of the last two words.
  virtual OMAccess* setAccess(ArgList* arguments);

  // ---- Matching. A previous iterator passed in belongs to the operation: it
  // comes back reinitialised when it is of exactly the class the new atom
  // needs, and is released otherwise.
  // Method atoms: inherited values (during a trigger search), then
  // signatures, then the stored facts; always a fresh iterator.
  virtual Iterator* match(MethodType type, InternalName* pattern, int width, Iterator* previous);
  // Document navigation (filled by the document layer).
  virtual InternalName getMyParent(InternalName x);
  virtual InternalName getMyTag(InternalName x);
  // Method atoms along a document axis (filled by the document layer).
  virtual Iterator* match(MethodType type, Axis axis, InternalName* pattern, int width, Iterator* previous);
  // The stored method facts (types 0 to 8) and arithmetic (100 to 104).
  virtual Iterator* matchBasic(MethodType type, InternalName* pattern, int width, Iterator* previous);
  // Isa atoms over the transitive class hierarchy; columns object, class.
  virtual Iterator* match(const InternalName& object, const InternalName& cls, InheritanceType kind,
                          Iterator* previous);
  // Isa atoms over the stored (direct) facts only.
  virtual Iterator* matchSpec(const InternalName& object, const InternalName& cls, InheritanceType kind,
                              Iterator* previous);
  // Predicate atoms; built-in predicates go to matchBuiltIn.
  virtual Iterator* match(FSymbol predicate, InternalName* args, int n, Iterator* previous);
  // Function-term atoms f(args) = result; columns f, args, result.
  virtual Iterator* match(const InternalName& function, InternalName* args, int n, InternalName result,
                          Iterator* previous);
  virtual Iterator* iterateOverAllObjects(Iterator* previous);
  virtual Iterator* iterateOverAllProperties(const InternalName& host, MethodType type);

  // ---- Built-in predicates (filled by the built-ins).
  virtual int equiv(InternalName a, InternalName b);
  virtual int String2Numeric(InternalName& text, InternalName& number);
  virtual int String2Object(InternalName& text, InternalName& object);
  virtual Iterator* describe(InternalName* args, int n);
  virtual int mapToInternalName(const FSymbol& symbol, InternalName& x);

  // ---- Texts and identifiers.
  virtual InternalName mapStrToObj(const std::string& text, InternalName::InternalType type);
  // The object of a text, created on first use through the symbol table.
  virtual InternalName mapStringToObj(std::string& text, InternalName::InternalType type);
  // A number for a text in decimal syntax, else the string literal of the text.
  virtual InternalName mapStringToLiteral(std::string& text);
  virtual int Literal2String(InternalName& literal, InternalName& text);
  virtual int Literal2String(InternalName& literal);
  virtual int getFSymbol(const InternalName& x, FSymbol& symbol);
  virtual int isPredicate(const InternalName& p);
  virtual Iterator* getSetIterator(const InternalName& set, Iterator* previous);
  virtual int getObjectOrPred(const std::string& name, InternalName& x, int arity);
  virtual SymTab* getSymTab();
  virtual int getFilename(const InternalName& x, std::string& name);
  virtual int predIsEmpty(const FSymbol& p);
  virtual Iterator* isImplementedBy(const InternalName& method, MethodType type, int arity, Iterator* previous);
  virtual Iterator* subclOrMember(const InternalName& c, InheritanceType kind, Iterator* previous);
  virtual int isarelation(const InternalName& x, const InternalName& c, InheritanceType kind);
  virtual int giveResult(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, InternalName& result);
  virtual OM* giveOM();

  // ---- Trigger-search control (filled by the trigger search).
  virtual int startSearch(int collect, int trace);
  virtual int stopSearch();
  virtual int searchSuccessful();
  virtual int clearSuccess();
  virtual void killTriggerList();
  virtual void insertTriggerList();

  // ---- Delta recording, dumps and exports.
  virtual int enableDeltaPreds(delta* record);
  virtual void disableDeltaPreds();
  // Writes the help of the access layer on helpChannel.
  virtual void help() const;
  virtual void showDeltas();
  virtual void dump(OutputMode mode);
  // Exports (filled by the export handlers).
  virtual void exportOM(OutputMode mode);
  virtual void exportOM(OutputMode mode, const std::string& fileName, const std::string& rootName,
                        const std::string& idText, const std::string& object);

  // ---- Class queries (filled by the class queries).
  virtual Iterator* existsSignature(const InternalName& x, const InternalName& method, int n, MethodType type);
  virtual set<InternalName>* getLowestClasses(set<InternalName>* classes);
  virtual int occursAsHostClass(const InternalName& c);
  virtual int occursAsResultClass(const InternalName& c);
  virtual int occursAsArgumentClass(const InternalName& c);
  virtual set<InternalName>* collectRelevantSuperClasses(const InternalName& x, InheritanceType kind);
  virtual InternalName getLowestRelevantClass(const InternalName& x);
  virtual FLSysObject* showFrame(std::string name, int arity);
  virtual MethodType InternalName2ArrowType(const InternalName& arrow);

  // ---- The steps of the method-atom match, each callable on its own.
  // Signature atoms with signature inheritance (filled by the signatures).
  virtual Iterator* matchSig(MethodType type, InternalName* pattern, int width, Iterator* previous);
  // Inherited values during a trigger search (filled by the trigger search).
  virtual Iterator* matchInherit(MethodType type, InternalName* pattern, int width, Iterator* previous);
  // Built-in predicates by name and argument count (filled by the built-ins).
  virtual Iterator* matchBuiltIn(FSymbol predicate, InternalName* args, int n, Iterator* previous);
  // The arithmetic step a op b = c over pattern[0..2].
  virtual Iterator* Arithmetic(InternalName* pattern, int n, MethodType op);

  // ---- The routines behind the built-in predicates. Each answers 1 when
  // the atom holds and may bind the free positions passed by reference.
  // op is "<", ">", "<=" or ">="; numbers only.
  int NumericComparison(InternalName a, InternalName b, std::string op);
  int strlen(InternalName s, InternalName& n);
  // p occurs in the string or document s, case aside.
  int substr(InternalName p, InternalName s);
  int strcat(InternalName& a, InternalName& b, InternalName& c);
  // Prints the document element of that name with everything below it;
  // answers the number of attributes and children printed for it.
  int sgmlPrint(std::string& name, std::ostream& out);
  // The rows of "match" and "pmatch", into the current call's row set.
  void matchregexp(InternalName* args, int n);
  void handleFormat(MyRegex& re, const char* text, int start, int length, int n);
  void pmatchregexp(InternalName& args, int n);

  // ---- Helpers of the inserts.
  virtual int doArithmetic(const InternalName& a, const InternalName& b, InternalName& result, MethodType op);
  virtual int equalizePath(InternalName x, InternalName c);
  virtual std::string getString(const FSymbol& f);
  virtual void debugArgs(InternalName* args, int n);
  virtual void debugFmol(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, const InternalName& value, int isPath);

  // ---- The trigger search (filled by the trigger search).
  virtual Iterator* insertionIsNew(Iterator* rows, InternalName host, int width, MethodType type);
  virtual set<InternalName>* findDirectSuperclasses(InternalName x, InheritanceType kind);
  virtual Iterator* findTrigger(MethodType type, InternalName* pattern, int width);
  virtual void setCorrectTypes(MethodType type, MethodType& inheritable, InheritanceType& kind);
  virtual Iterator* simpleFindTrigger(MethodType type, InternalName* pattern, int width);

  // The switches, as the commands and the search control left them.
  int giveInheritanceAccess() const { return inheritanceAccess; }
  int giveSignatureAccess() const { return signatureAccess; }
  int giveInsertTracing() const { return insertTracing; }
  int giveTraceAll() const { return traceAll; }

  // Reports "Undefined MethodArg" for a shell command of the access layer.
  void invalidMethodArgErr(const std::string& name);

  static const Error WrongMetType;
  static const Error WrongInhType;
  static const Error DivisionByZero;
  static const Error UnknownIterType;
  static const Error AxisWithArgs;

 protected:
  static const Command<OMAccess> shellCommands[];

  // Records (or replaces) the plain literal behind an annotated literal.
  void recordAnnotatedLiteral(const InternalName& annotated, const InternalName& literal);

  leda_dictionary<InternalName, InternalName> annotatedLiterals;
  OM* om;
  int inheritanceAccess;
  int signatureAccess;
  int insertTracing;
  int traceAll;
  // The "match" or "pmatch" call that runs (null between calls) and the
  // patterns compiled for earlier calls.
  RegexCall* regexCall = nullptr;
  RegexCache regexCache;
  PerlPatternCache perlPatternCache;
  SymTab* symTab;
  int searching;
  int successCount;
  int insertAtOnce;
  leda_list<Trigger>* triggerList;

 private:
  Iterator* matchEquality(InternalName* args, int arity);
  Iterator* matchPattern(InternalName* args, int arity, bool perl);
  Iterator* matchSgmlPrint(InternalName* args, int arity);
  // An annotated literal resolved, a number turned into its string.
  InternalName normaliseStringArgument(InternalName x);
  int sgmlPrintElement(const InternalName& element, std::ostream& out, set<InternalName>& printing);

  // Traces one insert when tracing is on and it was new or every insert is traced.
  bool traced(int answer) const { return insertTracing && (answer != 0 || traceAll); }
};

}  // namespace tarno
