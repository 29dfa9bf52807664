// The registry of class objects: the order of the table is the order in
// which start-up registers them.
#include "shell/ClassObjects.h"

#include "access/OMAccessMeta.h"
#include "compiler/analysis/SemanticAnalyser.h"
#include "compiler/normalform/Normalizer.h"
#include "compiler/translation/Optimizer.h"
#include "compiler/translation/Translator.h"
#include "evaluation/Matcher.h"
#include "evaluation/NaiveEval.h"
#include "evaluation/NaiveEvalWithInherit.h"
#include "evaluation/PrSemiNaive.h"
#include "evaluation/algebra/AlgebraicEval.h"
#include "evaluation/insertion/Creator1.h"
#include "objectbase/OMMeta.h"
#include "shell/Block.h"
#include "shell/FLSysInterpreter.h"
#include "shell/FLogicInterpreter.h"
#include "shell/PrettyPrinter.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"
#include "runtime/StatisticHandler.h"
#include "runtime/Timer.h"
#include "xml/insertion/XMLCreator1.h"
#include "xml/web/DOMOMAccess.h"
#include "xml/web/WebOMAccess.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

// Creates one class object for each row of a table and files it in sys under the row's registry
// name, where shell statements can find it. A row pairs that name with a factory for the meta
// object. PendingClassObject is the fallback for a row whose factory is null: it stands under the
// same registry name but knows no more than the row's two other names. Once registered, the
// objects live by the reference that sys holds.
PendingClassObject::PendingClassObject(std::string metaName, std::string className)
    : metaName(std::move(metaName)), className(std::move(className)) {}

void PendingClassObject::print(OutputChannel& channel) const { channel << className; }

// Answers to the meta name rather than the class name, so a type check for the meta class accepts
// the object; the class name serves for printing.
int PendingClassObject::isA(const std::string& name) const {
  return name == metaName ? 1 : FLSysObject::isA(name);
}

namespace {

struct ClassObjectEntry {
  // The attribute name in sys. It has to be unique within the table, because setAttribute replaces
  // the value of a name it already knows.
  const char* registryName;
  // Like printName, read only for a row whose make is null.
  const char* metaName;
  const char* printName;
  FLSysObject* (*make)();  // null: not creatable from the shell yet
};

// Turns every meta class into a function of one common type, so that its address fits the make
// field.
template <class T>
FLSysObject* makeMeta() {
  return new T();
}

const ClassObjectEntry classObjects[] = {
    {"classTranslator", "TranslatorMeta", "Translator", makeMeta<TranslatorMeta>},
    {"classOM", "OMMeta", "OM", makeMeta<OMMeta>},
    {"classWebOMAccess", "WebOMAccessMeta", "WebOMAccess", makeMeta<WebOMAccessMeta>},
    {"classXMLOMAccess", "XMLOMAccessMeta", "XMLOMAccess", makeMeta<XMLOMAccessMeta>},
    {"classDOMOMAccess", "DOMOMAccessMeta", "DOMOMAccess", makeMeta<DOMOMAccessMeta>},
    {"classOMAccess", "OMAccessMeta", "OMAccess", makeMeta<OMAccessMeta>},
    {"classCreator1", "Creator1Meta", "Creator1", makeMeta<Creator1Meta>},
    {"classXMLCreator1", "XMLCreator1Meta", "XMLCreator1", makeMeta<XMLCreator1Meta>},
    {"classAlgebraicEval", "AlgebraicEvalMeta", "AlgebraicEval", makeMeta<AlgebraicEvalMeta>},
    {"classBlock", "BlockMeta", "Block", makeMeta<BlockMeta>},
    {"classMatcher", "MatcherMeta", "Matcher", makeMeta<MatcherMeta>},
    {"classPrettyPrinter", "PrettyPrinterMeta", "PrettyPrinter", makeMeta<PrettyPrinterMeta>},
    {"classNaiveEval", "NaiveEvalMeta", "NaiveEval", makeMeta<NaiveEvalMeta>},
    {"classFLogicInterpreter", "FLogicInterpreterMeta", "FLogicInterpreter", makeMeta<FLogicInterpreterMeta>},
    {"classSemanticAnalyser", "SemanticAnalyserMeta", "SemanticAnalyser", makeMeta<SemanticAnalyserMeta>},
    {"classTimer", "TimerMeta", "Timer", makeMeta<TimerMeta>},
    {"classStatisticHandler", "StatisticHandlerMeta", "StatisticHandler", makeMeta<StatisticHandlerMeta>},
    {"classNaiveEvalWithInherit", "NaiveEvalWithInheritMeta", "NaiveEvalWithInherit", makeMeta<NaiveEvalWithInheritMeta>},
    {"classPrSemiNaive", "PrSemiNaiveMeta", "PrSemiNaive", makeMeta<PrSemiNaiveMeta>},
    {"classNormalizer", "NormalizerMeta", "Normalizer", makeMeta<NormalizerMeta>},
    {"classOptimizer", "OptimizerMeta", "Optimizer", makeMeta<OptimizerMeta>},
};

}  // namespace

void registerClassObjects(FLSysInterpreter* sys) {
  for (const ClassObjectEntry& entry : classObjects) {
    // The new object comes with one reference, which the local variable takes over. setAttribute
    // adds the registry's own, and at the end of each pass the local one is given up, so the
    // object then lives by its registration.
    auto object = ManagedRef<FLSysObject>::adopt(entry.make ? entry.make()
                                                            : new PendingClassObject(entry.metaName, entry.printName));
    sys->setAttribute(entry.registryName, object.get());
  }
}

}  // namespace tarno
