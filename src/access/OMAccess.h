// The access layer: the one door between the object base and everything that
// reads or writes facts. Evaluation hands it atom patterns and reads rows back
// through the iterators it hands out; head insertion, consulted facts and
// documents store through its inserts; the shell drives it as a system object.
// The document layer's access layers derive from it and override its virtual
// operations, so the layer itself calls its own operations virtually.
#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "access/IdentifierTable.h"
#include "access/builtins/RegexCache.h"
#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/CountedKeyTable.h"
#include "objectbase/Iterator.h"
#include "objectbase/OM.h"
#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/Error.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class ExportHandler;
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

  // System object: the commands "debugOn", "debugOff", "setAccess", "export" and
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
  // While held, facts of active methods are stored without fetching their
  // documents: a loaded save holds the documents' facts already. Only the
  // document layers have active methods.
  virtual void holdActiveMethods(bool) {}
  virtual int mergeFirstObject(InternalName& survivor);
  // The plain literal recorded for an annotated literal, else x itself.
  virtual InternalName resolveAnnotatedLiteral(InternalName x);
  // Records (or replaces) the plain literal behind an annotated literal.
  void recordAnnotatedLiteral(const InternalName& annotated, const InternalName& literal);
  // A document's text that the store keeps as a number (a text child or an
  // attribute value) is written otherwise than the number prints ("007",
  // "1.50", "123456789012"): host[method ... number] keeps the text too, so
  // that an export gives back what the document wrote.
  void recordWrittenNumber(const InternalName& host, const InternalName& method, const InternalName& number,
                           const std::string& text);
  // That text, or null when the number was written as it prints.
  const std::string* writtenNumber(const InternalName& host, const InternalName& method,
                                   const InternalName& number) const;
  // The elements the document store linked under their element names:
  // node : name, parent[name ->> node] and a parent link from node to a
  // parent that is the document or one of its elements, noted per document
  // and name in the order stored. Facts are only ever added between a clear
  // and the next merge of equal objects, so the entries stay true until
  // then; both drop them all.
  void noteStoredElement(const InternalName& document, const InternalName& name, const InternalName& node);
  // The documents with noted elements, and the nodes of one name noted for
  // the i-th of them (null when there are none).
  std::size_t storedDocumentCount() const { return storedElements.size(); }
  const InternalName& storedDocument(std::size_t i) const { return storedElements[i].document; }
  const std::vector<InternalName>* storedElementsNamed(std::size_t i, const InternalName& name) const;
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
  // "export"@(mode[, file[, root[, object]]]): the export the mode word and
  // the number of arguments name; null after an argument error.
  OMAccess* exportCommand(ArgList* arguments);

  // ---- Matching. A previous iterator passed in belongs to the operation: it
  // comes back reinitialised when it is of exactly the class the new atom
  // needs, and is released otherwise.
  // Method atoms: inherited values (during a trigger search), then
  // signatures, then the stored facts; always a fresh iterator.
  virtual Iterator* match(MethodType type, InternalName* pattern, int width, Iterator* previous);
  // Document navigation: the element that holds x as a set-valued child
  // under an element name, and that name; UndefinedObject for anything else.
  virtual InternalName getMyParent(InternalName x);
  virtual InternalName getMyTag(InternalName x);
  // Method atoms along a document axis. "*->>", "@*->>", "=>>", "@=>>" and
  // axis 0 are plain method atoms; an atom with arguments is refused.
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
  // "describe"(host, method, arity, arrow[, result]): the stored method keys
  // (with 5 arguments: every value of every application) that agree with
  // the bound arguments.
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

  // ---- Trigger-search control. Between startSearch and stopSearch every
  // data atom matched is first answered with what its host would inherit:
  // found values are inserted at once (the first success ends the search's
  // work: later data atoms answer no rows until clearSuccess) or, when
  // collecting, recorded and inserted together by stopSearch.
  // 0 when a search runs already. A trace of 1 switches insert tracing on
  // for the search; the user's tracing comes back when it stops.
  virtual int startSearch(int collect, int trace);
  // 0 when no search runs.
  virtual int stopSearch();
  // The number of inherited facts inserted so far.
  virtual int searchSuccessful();
  // That number, which then restarts at 0.
  virtual int clearSuccess();
  // Drops the recorded inherited facts.
  virtual void killTriggerList();
  // Inserts the recorded facts in the order found, counting the new ones.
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

  // ---- Class queries. Sets handed out are new and belong to the caller.
  // The signature that a class of x (or, with signature access on, one of
  // its superclasses) declares for the data arrow `type` (0, 1 or 2: "=>",
  // "=>>", "@=>>") of method@(n arguments): the signature iterator on its
  // first row (class, method, argument classes, result class), or null.
  virtual Iterator* existsSignature(const InternalName& x, const InternalName& method, int n, MethodType type);
  // The members of `classes` without a subclass among them.
  virtual set<InternalName>* getLowestClasses(set<InternalName>* classes);
  // c stores a "=>" or "=>>" signature.
  virtual int occursAsHostClass(const InternalName& c);
  // c is (a superclass of) the result class of a "=>" signature.
  virtual int occursAsResultClass(const InternalName& c);
  // c is (a superclass of) an argument class of a "=>" signature.
  virtual int occursAsArgumentClass(const InternalName& c);
  // The classes (kind 1) or superclasses (kind 2) of x, x aside, that take
  // part in signatures: hosts of one, or, unless below "literal", result or
  // argument classes of one.
  virtual set<InternalName>* collectRelevantSuperClasses(const InternalName& x, InheritanceType kind);
  // The lowest class of x that takes part in signatures (the least one when
  // several are lowest); "object" when there is none.
  virtual InternalName getLowestRelevantClass(const InternalName& x);
  virtual FLSysObject* showFrame(std::string name, int arity);
  // The arrow named by an arrow string or a predefined arrow object; MtAny
  // for anything else.
  virtual MethodType InternalName2ArrowType(const InternalName& arrow);

  // ---- The steps of the method-atom match, each callable on its own.
  // Signature atoms (6 to 8) with signature inheritance: every subclass has
  // its classes' signatures, argument classes narrowed, result widened.
  virtual Iterator* matchSig(MethodType type, InternalName* pattern, int width, Iterator* previous);
  // Inherited values of data atoms during a trigger search.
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
  // answers the number of attributes and children printed for it. Elements
  // nest at most maxSgmlNesting levels; a deeper one is written as an empty
  // element with its id and not entered.
  int sgmlPrint(std::string& name, std::ostream& out);
  static constexpr int maxSgmlNesting = 256;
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

  // ---- The trigger search, reached through matchInherit (which keeps the
  // searches' own matches to stored facts). Each answers the rows that stand
  // for the data atom after a successful insertion, else null; the pattern
  // is changed while they work and restored before they return.
  // The current row of `rows` (an inheritable value of a class) given to
  // `host`, unless the host has a value of its own for that method and
  // those arguments.
  virtual Iterator* insertionIsNew(Iterator* rows, InternalName host, int width, MethodType type);
  // The most specific classes (kind 1) or proper superclasses (kind 2) of x.
  virtual set<InternalName>* findDirectSuperclasses(InternalName x, InheritanceType kind);
  // The search for a data atom: its bound host, or every candidate host.
  virtual Iterator* findTrigger(MethodType type, InternalName* pattern, int width);
  // The inheritable arrow behind a data arrow and the class link it follows
  // (membership for 0 to 2, subclass for 3 to 5); others are reported.
  virtual void setCorrectTypes(MethodType type, MethodType& inheritable, InheritanceType& kind);
  // The search for the bound host pattern[0]: its lowest classes are
  // completed first, then their values collected.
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

  // One export through `handler`: the record the export's texts describe
  // (an object named by `object` when it is not empty).
  void runExport(ExportHandler& handler, OutputMode mode, const std::string& fileName, const std::string& rootName,
                 const std::string& idText, const std::string& object);

  // The atom of width 3 along a navigation axis over stored documents.
  Iterator* matchAlongAxis(MethodType type, Axis axis, InternalName* pattern, int width);
  // The one row of the self axis ([host, method, result]), in the previous
  // iterator when that is a one-row iterator too.
  Iterator* matchSelf(const InternalName* pattern, Iterator* previous);
  // The parent of a document node and the element name it is held under.
  std::pair<InternalName, InternalName> parentAndTag(const InternalName& node);

  // Annotated literal -> the literal it stands for. Annotated literals are
  // mostly text nodes, objects whose keys the object base's counter hands
  // out, so the table is filed by key.
  CountedKeyTable<InternalName, InternalName> annotatedLiterals;
  struct NumberKey {
    InternalName host, method, number;
    bool operator==(const NumberKey& other) const {
      return host == other.host && method == other.method && number == other.number;
    }
  };
  struct NumberKeyHash {
    std::size_t operator()(const NumberKey& k) const {
      return hashInto(hashInto(hashInto(0, k.host), k.method), k.number);
    }
  };
  std::unordered_map<NumberKey, std::string, NumberKeyHash> writtenNumbers;
  struct StoredDocument {
    InternalName document;
    IdentifierTable<std::uint32_t> names;  // element name -> its place in named
    std::vector<std::vector<InternalName>> named;
  };
  std::vector<StoredDocument> storedElements;
  // Drops the noted elements (see noteStoredElement).
  void forgetStoredElements() { storedElements.clear(); }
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
  // The tracing switches as the user left them when the running search
  // started; the search gives them back when it stops.
  int tracingBeforeSearch = 0;
  int traceAllBeforeSearch = 0;
  // The classes whose inherited values the trigger search is completing:
  // on a cycle of class links the completion ends at a class it already
  // works on.
  set<InternalName> completing;
  // The classes completed without anything to inherit during one search for
  // a data atom (nothing is inserted before such a search ends, so another
  // host of the same class need not complete it again).
  set<InternalName> completed;
  int rememberCompleted = 0;

 private:
  Iterator* matchEquality(InternalName* args, int arity);
  Iterator* matchPattern(InternalName* args, int arity, bool perl);
  Iterator* matchSgmlPrint(InternalName* args, int arity);
  // An annotated literal resolved, a number turned into its string.
  InternalName normaliseStringArgument(InternalName x);
  int sgmlPrintElement(const InternalName& element, std::ostream& out, set<InternalName>& printing, int depth);

  // Traces one insert when tracing is on and it was new or every insert is traced.
  bool traced(int answer) const { return insertTracing && (answer != 0 || traceAll); }
};

}  // namespace tarno
