// The in-memory object base, the one implementation of OM: facts live in
// frames owned by a FrameManager, symbols of programs map to identifiers and
// back, and inverse tables answer membership, subclass, parent and method-use
// questions without a scan. Its work is split over several files:
// MainMemOM.cpp (tables, names, frame access), MainMemOMInsert.cpp (inserts
// and delta recording), MainMemOMRender.cpp (identifiers as text, text and
// paths to identifiers), MainMemOMEquality.cpp, MainMemOMIsa.cpp,
// MainMemOMDump.cpp and MainMemOMShell.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "objectbase/CountedKeyTable.h"
#include "objectbase/MethodKey.h"
#include "objectbase/NameHandler.h"
#include "objectbase/NameSet.h"
#include "objectbase/OM.h"
#include "platform/Containers.h"
#include "runtime/Error.h"

namespace tarno {

class FrameManager;
class MainMemObjFrame;
class MainMemParamFrame;
class MainMemPredFrame;
class MainMemSetFrame;
class Path;

class MainMemOM : public OM {
 public:
  // Identifier -> the identifiers related to it; the sets belong to the store.
  // Filed by key: the related objects (classes, parents) are mostly objects
  // whose keys the counter hands out, and nothing reads the table in order.
  using RelationTable = CountedKeyTable<InternalName, NameSet*>;
  using MethodsTableType = leda_dictionary<MethodKey, NameSet*>;
  using NameMap = leda_dictionary<InternalName, InternalName>;
  // Symbol -> the identifier made from it, and back; only ever looked up.
  // Symbol numbers and object keys both come from counters.
  using SymbolNameTable = CountedKeyTable<FSymbol, InternalName>;
  using InverseNameTable = CountedKeyTable<InternalName, FSymbol>;

  MainMemOM();
  ~MainMemOM() override;
  MainMemOM(const MainMemOM&) = delete;
  MainMemOM& operator=(const MainMemOM&) = delete;

  // System object (MainMemOMShell.cpp, except isOk).
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  int isOk() override;
  void display(OutputChannel& channel) override;
  int isA(const std::string& className) const override;

  // The OM contract.
  void init(OMAccess* access) override;
  int clear() override;
  int getConstant(const InternalName& x, std::string& text) override;
  int makeString(const InternalName& x, std::string& text, int quoting, int position) override;
  int getFSymbol(const InternalName& x, FSymbol& symbol) override;
  int isPredicate(const InternalName& p) override;
  int getObjectOrPred(const std::string& name, InternalName& x, int arity) override;
  int mapToInternalName(const FSymbol& symbol, InternalName& x) override;
  Iterator* isImplementedBy(const InternalName& method, MethodType type, int arity, Iterator* previous) override;
  int holdsMethodsOfType(MethodType type) override;
  Iterator* subclOrMember(const InternalName& x, InheritanceType kind, Iterator* previous) override;
  int addObject(const FSymbol& symbol, InternalName& object) override;
  int addObject(const FSymbol& functor, InternalName* args, int n, InternalName& object) override;
  int initializeObject(const FSymbol& symbol, const InternalName& x) override;
  int addIsaInfo(const InternalName& object, const InternalName& cls, InheritanceType kind) override;
  int addProperty(const InternalName& host, const InternalName& method, InternalName* args, int n,
                  MethodType type, const InternalName& value) override;
  int addProperty(const InternalName& host, const InternalName& method, InternalName* args, int n,
                  MethodType type, set<InternalName>& values) override;
  int addPath(const InternalName& host, const InternalName& method, InternalName* args, int n, MethodType type,
              InternalName& result) override;
  int giveResult(const InternalName& host, const InternalName& method, InternalName* args, int n,
                 MethodType type, InternalName& result) override;
  int addPredicate(const FSymbol& predicate, InternalName* args, int n) override;
  int isarelation(const InternalName& x, const InternalName& c, InheritanceType kind) override;
  int declareAsEqual(const InternalName& a, const InternalName& b, int force) override;
  SymTab* getSymTab() override;
  void typeCheck() override;
  int makeEqual() override;
  int mergeFirstObject(InternalName& survivor) override;
  void eqTraceOn() override;
  void eqTraceOff() override;
  Iterator* iterateOverAllObjects(Iterator* previous) override;
  Iterator* iterateOverAllProperties(const InternalName& object, MethodType type, Iterator* previous) override;
  void outputMethodResults(const InternalName& host, const InternalName& method, MethodType type,
                           int arity) override;
  ObjectFrame* getObjectFrame(const InternalName& x) override;
  SetFrame* getSetFrame(const InternalName& x) override;
  Iterator* getSetIterator(const InternalName& x, Iterator* previous) override;
  PredicateFrame* getPredicateFrame(const InternalName& x) override;
  ParameterFrame* getParameterFrame(const InternalName& x) override;
  Iterator* iterateOverPredFrames(Iterator* previous) override;
  Iterator* iterateOverParamFrames(Iterator* previous) override;
  void meltParamFrames(const InternalName& replaced, const InternalName& survivor) override;
  void meltSetFrames(const InternalName& replaced, const InternalName& survivor) override;
  void meltObjFrames(const InternalName& replaced, const InternalName& survivor) override;
  int enableDeltaPreds(delta* record) override;
  void disableDeltaPreds() override;
  void showDeltas() override;
  void dump(OutputMode mode) override;
  FLSysObject* help() const override;
  FLSysObject* showFrame(std::string name, int arity) override;
  void showEquiv(std::string name) override;
  int predIsEmpty(const FSymbol& predicate) override;
  int getFilename(const InternalName& x, std::string& name) override;
  InternalName mapStrToObj(const std::string& text, InternalName::InternalType type) override;
  void setDumpFormatter(DumpFormatter* formatter) override;

  // Operations of the in-memory store itself.
  // Enters the twelve predefined objects into both name tables.
  virtual int initObjects();
  virtual Iterator* iterateOverSetFrames(Iterator* previous);
  // Dumps into a file (MainMemOMDump.cpp).
  virtual void dump(OutputMode mode, const std::string& file, const std::string& document);
  // The dump proper on debugChannel (MainMemOMDump.cpp).
  virtual void dump(OutputMode mode, const std::string& root, const std::string& idKind, const std::string& id);
  virtual void dumpFramewise(OutputMode mode);
  virtual void dumpDebug();
  // Chooses the survivor of a declared equality and records it; the new
  // entry of PendingEqualTable, or none (MainMemOMEquality.cpp).
  virtual NameMap::item whoReplacesWhom(const InternalName& a, const InternalName& b, int force);
  // Substitutes the survivor for the replaced identifier throughout the store.
  virtual void replace(const InternalName& replaced, const InternalName& survivor);
  // Frame creation (MainMemOMInsert.cpp): id becomes the new set or
  // parameter identifier; null on failure.
  virtual MainMemSetFrame* createSetFrame(InternalName& id);
  // Files the new set {element} under a new identifier `id`, without a frame
  // while it holds that one element; false on failure.
  bool createSet(InternalName& id, const InternalName& element);
  virtual MainMemObjFrame* createObjFrame(const InternalName& object);
  virtual MainMemParamFrame* createParamFrame(int columns, InternalName& id);
  // Enters the first value of a method key, by the store's layout.
  virtual int extendOFrame(MainMemObjFrame* frame, const InternalName& method, InternalName* args, int n,
                           MethodType type, const InternalName& value);
  virtual void updateIsaInfo(RelationTable& table, const InternalName& object, const InternalName& cls);
  virtual void updateMetaMethodInfo(const InternalName& host, const InternalName& method, int n, MethodType type);
  virtual int copySet(set<InternalName>& values, MainMemSetFrame* frame);
  virtual int copySet(set<InternalName>& values, MainMemSetFrame* frame, const InternalName& host,
                      const InternalName& method, InternalName* args, int n, MethodType type);
  // Rendering helpers (MainMemOMRender.cpp).
  virtual int printIdTerm(const InternalName& x, std::string& text, int quoting, int position);
  virtual int printPath(const InternalName& x, std::string& text, int quoting);
  virtual int printAnonymous(const InternalName& x, std::string& text);
  // Frame printers (MainMemOMDump.cpp); they write through the current formatter.
  virtual int printSFrame(OutputChannel& channel, std::string& method, std::string& params,
                          const InternalName& setName);
  virtual void printOFrame(const InternalName& object, MainMemObjFrame* frame);
  virtual void printOFrameSlot(const InternalName& method, const InternalName& value, OutputChannel& channel,
                               MethodType type);
  virtual void printPredFrame(const InternalName& predicate, MainMemPredFrame* frame);
  // Runs print with the installed dump formatter, or with an F-Logic one of
  // its own while none is installed (without any, frames print nothing).
  void throughFormatter(const std::function<void()>& print);
  // The identifier a ground path denotes in the stored facts; creates nothing.
  // Isa closure and type check helpers (MainMemOMIsa.cpp).
  virtual void giveSuperclasses(const InternalName& x, set<InternalName>& result);
  virtual void giveSubclasses(const InternalName& c, set<InternalName>& result);
  virtual void errormessage(leda_list<InternalName*>& failures, set<int>& combinations, InternalName& host,
                            Iterator* slot, MethodType arrow, int kind);
  virtual int covered(leda_list<InternalName*>& failures, InternalName& value, InternalName& signature,
                      Iterator* it1, Iterator* it2);
  virtual int covered(leda_list<InternalName*>& failures, set<int>& combinations, InternalName& value,
                      InternalName& signature, Iterator* it1, Iterator* it2, Iterator* it3, Iterator* it4);

  // Finds or creates the predicate frame of p with p's arity and empties it.
  int clearPredFrame(const FSymbol& p);
  // Removes a predicate frame and its rows, if there is one.
  void dropPredFrame(const FSymbol& p);
  // Declares equal to x every class between x and y on a subclass cycle.
  int equalizePath(const InternalName& x, const InternalName& y);
  // Takes `c :: c` out of the store, where a merge has put it.
  void dropOwnSubclass(const InternalName& c);

  // Read access to the tables, for the store's other parts and for checks.
  const SymbolNameTable& giveNameTable() const { return nameTable; }
  const InverseNameTable& giveInverseNameTable() const { return inverseNameTable; }
  const RelationTable& giveClassToObjTable() const { return ClassToObjTable; }
  const RelationTable& giveSuperClassToClassTable() const { return SuperClassToClassTable; }
  const RelationTable& giveParentToChildTable() const { return ParentToChildTable; }
  const MethodsTableType& giveMethodsTable() const { return MethodsTable; }
  const NameMap& givePendingEqualTable() const { return PendingEqualTable; }
  const NameMap& givePathMapper() const { return PathMapper; }
  const NameMap& giveReplacedByTable() const { return ReplacedByTable; }
  FrameManager* giveFrameManager() const { return frameManager; }
  DumpFormatter* giveDumpFormatter() const override { return dumpFormatter; }
  int giveEqTrace() const { return eqTrace; }
  bool isRecording() const override { return recording != 0; }

  static const Error NoParamFrame;
  static const Error NoPredFrame;
  static const Error UnknownIterType;
  static const Error WrongMetType;

 private:
  // The shell commands (MainMemOMShell.cpp).
  static const Command<MainMemOM> shellCommands[];

  // Empties a relation table and deletes its sets.
  static void clearRelationTable(RelationTable& table);
  // A one-column iterator over a stored set (null: no rows), reusing a
  // SetIterator and reporting any other class handed in.
  Iterator* setIteratorOver(NameSet* elements, Iterator* previous);
  MainMemObjFrame* findObjFrame(const InternalName& x);
  MainMemSetFrame* findSetFrame(const InternalName& x);
  MainMemParamFrame* findParamFrame(const InternalName& x);
  MainMemPredFrame* findPredFrame(const InternalName& x);
  MainMemObjFrame* findOrCreateObjFrame(const InternalName& x);
  // While recording: the (o, o) tuple of a new object when the record wants
  // new objects.
  void recordNewObject(const InternalName& object);
  // Inserts the first n identifiers of the row buffer into the frame of a
  // delta predicate (created when missing); the frame's answer.
  int insertDelta(const FSymbol& predicate, int n);
  // Builds (method, host, a1..an[, value]) in the row buffer; its width.
  int fillDeltaRow(const InternalName& method, const InternalName& host, InternalName* args, int n,
                   const InternalName* value);
  // The fact or method-key delta predicate of (type, n), if the record has one.
  bool factDelta(MethodType type, int n, FSymbol& predicate) const;
  bool methodKeyDelta(MethodType type, int n, FSymbol& predicate) const;
  // Records a new method fact while recording; 0 without a fact delta predicate.
  int recordFact(const InternalName& host, const InternalName& method, InternalName* args, int n,
                 MethodType type, const InternalName& value);
  // Records that host gained (type, n, method); the delta insert's answer.
  int recordMethodKey(const InternalName& host, const InternalName& method, InternalName* args, int n,
                      MethodType type);
  // Numbers, symbols and named objects and strings: the names without parts.
  int renderConstant(const InternalName& x, std::string& text, int quoting, int position);
  // One way of writing a name with parts: a function term's row in its
  // functor's frame, a path's step from its host, the identifier that
  // replaced it (whose own name is written), or none known.
  struct NameParts {
    enum Kind : std::uint8_t { Unknown, Term, Step, Survivor };
    Kind kind = Unknown;
    InternalName host;  // a step's host; the survivor
    InternalName method;
    bool inheritable = false;
    bool withArguments = false;
    FSymbol functor;
    std::vector<InternalName> arguments;
    // The identifiers this way names, in the order they are written.
    std::size_t count() const;
    InternalName at(std::size_t i) const;
    // A term's way from a row of its functor f's frame (n columns, the last the result).
    void setTerm(const FSymbol& f, Iterator& row, int n);
  };
  // The names with parts met in one name, each with the way chosen to write it.
  struct NameGraph;
  // Walks the rows of every function-term frame of arity n, in the store's
  // order, while `visit` (the functor, the row) answers true.
  void walkTermRows(int n, const std::function<bool(const FSymbol&, Iterator&)>& visit);
  // The row of the term r of arity n (arguments + 1) in its functor's frame.
  bool findTerm(const InternalName& r, int n, NameParts& parts);
  // The first functional slot of the host of path object r that holds r:
  // 1 found; -1 none holds it; 0 r has no host, or its host no frame.
  int findPathStep(const InternalName& r, NameParts& parts);
  // The steps of path object r (the first only unless `all`) appended to
  // `ways`: 1 some found; -1 none; 0 r has no host, or its host no frame.
  int pathSteps(const InternalName& r, bool all, std::vector<NameParts>& ways);
  // Every function-term row of arity n, grouped by the key of its result.
  void readTermRows(int n, std::unordered_map<std::uint64_t, std::vector<NameParts>>& byResult);
  // The ways to write x, in the order the store holds them; only the first
  // unless `all` (the rows of terms then come from the graph's index).
  void waysToWrite(const InternalName& x, bool all, NameGraph& graph, std::vector<NameParts>& ways);
  // Chooses a way for every name with parts met in x's name, so that no
  // name contains itself: the first way of each where that holds, otherwise
  // the first of the ways of fewest nested steps; a name without any finite
  // way gets none. No recursion: any depth is walked.
  void resolveName(const InternalName& x, NameGraph& graph);
  bool resolveFirstWays(const InternalName& x, NameGraph& graph);
  void resolveFinitely(const InternalName& x, NameGraph& graph);
  // Appends the text of x, a name with parts, from the ways chosen; a name
  // longer than maxNameChars, or one without a way, is written as its
  // identifier.
  void writeName(const InternalName& x, std::string& text, int quoting, int position);
  // The survivor of an applied equality, or x itself.
  InternalName currentName(const InternalName& x) const;
  // Refusals of equalities between two numbers or two strings.
  void equatedIntErr(const InternalName& x, const InternalName& y);
  void equatedStringErr(const InternalName& x, const InternalName& y);
  void reportInvalidEquality(const char* kind, const InternalName& x, const InternalName& y);
  // Every identifier the name of x is made of, at any depth, as it is
  // written (none for a name without parts).
  void nameParts(const InternalName& x, std::vector<InternalName>& parts);
  // True when x occurs in the name of y at any depth, as the equalities
  // applied and recorded so far stand.
  bool occursInName(const InternalName& x, const InternalName& y);
  // Whether `replaced` may be replaced by `survivor` without putting an
  // object into its own name. When only the other way round keeps names
  // finite, the two are swapped (a number or string is never replaced);
  // false when neither way does, or the two are one object already.
  bool keepsNamesFinite(InternalName& replaced, InternalName& survivor);
  // A value met while merging is replaced by the one kept (ReplacedByTable
  // and a forced equality), unless that makes an object part of its own name.
  void equateValues(const InternalName& replaced, const InternalName& kept);
  // Depth of a path object along PathMapper (0 for a root).
  int pathDepth(const InternalName& x) const;

  FrameManager* frameManager;
  SymTab* symbolTable;
  SymbolNameTable nameTable;
  InverseNameTable inverseNameTable;
  leda_dictionary<InternalName, set<FSymbol>*> EquatedSymbolsTable;
  Iterator* paramIterator;
  Iterator* setIterator;
  Iterator* tupleIterator;
  MethodsTableType MethodsTable;
  RelationTable ClassToObjTable;
  RelationTable SuperClassToClassTable;
  RelationTable ParentToChildTable;
  NameHandler keys;
  DumpFormatter* dumpFormatter;
  int consistent;
  int eqTrace;
  NameMap PendingEqualTable;
  NameMap PathMapper;
  // The method each path object was made with: while its host still holds it
  // there, the object is written through that method, so a save names it the
  // way it was made whatever order a later load files the host's slots in.
  NameMap PathMethodTable;
  NameMap ReplacedByTable;
  delta* deltaRecord;
  int recording;
  // Rows of delta tuples are assembled here; it grows to fit any row.
  std::vector<InternalName> deltaRow;

 public:
  // Bound of one rendered name with parts. Names share their parts, so a
  // chain of paths each naming the one before twice doubles its text at
  // every step: a name whose text would be longer than this is written as
  // its identifier (as a path whose slot is gone is). Constants alone are
  // never cut.
  static constexpr std::size_t maxNameChars = std::size_t{1} << 20;
};

}  // namespace tarno
