// The object base as its users see it: the one contract between the store of
// facts and the access layer, the match iterators, the dump formatters and,
// through the access layer, the evaluators. Users hold an OM* and never see
// the implementation (MainMemOM).
#pragma once

#include <span>
#include <string>

#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/LanguageEnums.h"
#include "language/vocabulary/InternalName.h"
#include "platform/Containers.h"
#include "runtime/CommandTable.h"
#include "runtime/FLSysObject.h"

namespace tarno {

class DumpFormatter;
class Iterator;
class OMAccess;
class ObjectFrame;
class OutputChannel;
class ParameterFrame;
class PredicateFrame;
class SetFrame;
class SymTab;
class delta;

// The mode of a dump or export.
enum OutputMode : int {
  DebugOutput = 0,      // the object base's internal frame listing
  FLogicOutput = 1,     // F-Logic facts ("flogic")
  XMLOutput = 2,        // an XML document ("xml")
  SignatureOutput = 3,  // signatures only ("sig")
  ElementOutput = 4     // one stored document element
};

// Integer answers are 1 for yes or success and 0 otherwise unless stated.
// Operations that hand out an iterator take the caller's previous one, reuse
// it when it is of the wanted class, and give the caller the result.
class OM : public FLSysObject {
 public:
  OM() = default;
  ~OM() override;

  // The system-object operations an object base must answer itself.
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override = 0;
  int isOk() override = 0;
  void display(OutputChannel& channel) override = 0;
  int isA(const std::string& className) const override = 0;

  // The class object (OMMeta.h): "new" makes a fresh, empty object base.
  static constexpr const char* shellClassName = "OM";
  static std::span<const Command<FLSysObject>> classCommands();

  virtual void init(OMAccess* access) = 0;
  // Empties the store and re-enters the predefined objects.
  virtual int clear() = 0;
  // Text of a constant: an integer in decimal, otherwise the name of the
  // symbol the identifier was made from; 0 when there is none.
  virtual int getConstant(const InternalName& x, std::string& text) = 0;
  // Appends the F-Logic text of x; 0 only for frame identifiers.
  virtual int makeString(const InternalName& x, std::string& text, int quoting, int position) = 0;
  virtual int getFSymbol(const InternalName& x, FSymbol& symbol) = 0;
  // A predicate frame exists for p (how a 0-ary predicate fact is read).
  virtual int isPredicate(const InternalName& p) = 0;
  // arity < 0: the object named by a constant; else the predicate symbol.
  virtual int getObjectOrPred(const std::string& name, InternalName& x, int arity) = 0;
  virtual int mapToInternalName(const FSymbol& symbol, InternalName& x) = 0;
  // The hosts holding facts of (type, arity, method), one column.
  virtual Iterator* isImplementedBy(const InternalName& method, MethodType type, int arity,
                                    Iterator* previous) = 0;
  // Whether some object has had a method entry of this arrow kind (entries
  // emptied since count too).
  virtual int holdsMethodsOfType(MethodType type) = 0;
  // Direct members (1), subclasses (2) or children (3) of x, one column.
  virtual Iterator* subclOrMember(const InternalName& x, InheritanceType kind, Iterator* previous) = 0;
  virtual int addObject(const FSymbol& symbol, InternalName& object) = 0;
  virtual int addObject(const FSymbol& functor, InternalName* args, int n, InternalName& object) = 0;
  // Binds a symbol to a given identifier in both name tables.
  virtual int initializeObject(const FSymbol& symbol, const InternalName& x) = 0;
  virtual int addIsaInfo(const InternalName& object, const InternalName& cls, InheritanceType kind) = 0;
  virtual int addProperty(const InternalName& host, const InternalName& method, InternalName* args, int n,
                          MethodType type, const InternalName& value) = 0;
  virtual int addProperty(const InternalName& host, const InternalName& method, InternalName* args, int n,
                          MethodType type, set<InternalName>& values) = 0;
  virtual int addPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                      MethodType type, InternalName& result) = 0;
  virtual int giveResult(const InternalName& host, const InternalName& method, InternalName* args, int n,
                         MethodType type, InternalName& result) = 0;
  virtual int addPredicate(const FSymbol& predicate, InternalName* args, int n) = 0;
  virtual int isarelation(const InternalName& x, const InternalName& c, InheritanceType kind) = 0;
  // Records that a and b denote one object; applied later by makeEqual.
  virtual int declareAsEqual(const InternalName& a, const InternalName& b, int force) = 0;
  virtual SymTab* getSymTab() = 0;
  virtual void typeCheck() = 0;
  // Applies every pending equality; 1 when at least one was applied.
  virtual int makeEqual() = 0;
  virtual int mergeFirstObject(InternalName& survivor) = 0;
  virtual void eqTraceOn() = 0;
  virtual void eqTraceOff() = 0;
  virtual Iterator* iterateOverAllObjects(Iterator* previous) = 0;
  // The object's method entries of one type (MtAny: all); null without a frame.
  virtual Iterator* iterateOverAllProperties(const InternalName& object, MethodType type,
                                             Iterator* previous) = 0;
  virtual void outputMethodResults(const InternalName& host, const InternalName& method, MethodType type,
                                   int arity) = 0;
  virtual ObjectFrame* getObjectFrame(const InternalName& x) = 0;
  virtual SetFrame* getSetFrame(const InternalName& x) = 0;
  virtual Iterator* getSetIterator(const InternalName& x, Iterator* previous) = 0;
  virtual PredicateFrame* getPredicateFrame(const InternalName& x) = 0;
  virtual ParameterFrame* getParameterFrame(const InternalName& x) = 0;
  virtual Iterator* iterateOverPredFrames(Iterator* previous) = 0;
  virtual Iterator* iterateOverParamFrames(Iterator* previous) = 0;
  virtual void meltParamFrames(const InternalName& replaced, const InternalName& survivor) = 0;
  virtual void meltSetFrames(const InternalName& replaced, const InternalName& survivor) = 0;
  virtual void meltObjFrames(const InternalName& replaced, const InternalName& survivor) = 0;
  // Starts recording new facts as delta tuples of the record's predicates.
  virtual int enableDeltaPreds(delta* record) = 0;
  virtual void disableDeltaPreds() = 0;
  // Whether delta recording is on: an insert then answers whether it
  // recorded a delta tuple, no longer whether the store changed.
  virtual bool isRecording() const = 0;
  virtual void showDeltas() = 0;
  virtual void dump(OutputMode mode) = 0;
  // Writes the online help; answers the object base.
  virtual FLSysObject* help() const = 0;
  // Prints the object frame (arity < 0) or predicate frame of a name.
  virtual FLSysObject* showFrame(std::string name, int arity) = 0;
  virtual void showEquiv(std::string name) = 0;
  // 1 when the predicate has no frame or a frame without tuples.
  virtual int predIsEmpty(const FSymbol& predicate) = 0;
  // Local file of a document object.
  virtual int getFilename(const InternalName& x, std::string& name) = 0;
  // The identifier for a text: a number, a string or a named object.
  virtual InternalName mapStrToObj(const std::string& text, InternalName::InternalType type) = 0;
  // The formatter the frame printing and dumps write through; not owned.
  virtual void setDumpFormatter(DumpFormatter* formatter) = 0;
  virtual DumpFormatter* giveDumpFormatter() const = 0;
};

}  // namespace tarno
