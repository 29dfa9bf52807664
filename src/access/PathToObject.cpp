// The object a ground path of a program denotes in the object base: the
// access layer reads constants, function terms and single-valued method
// steps of parsed rules through it.
#include "access/PathToObject.h"

#include <vector>

#include "language/FVar.h"
#include "language/FunctionTerm.h"
#include "language/Reference.h"
#include "objectbase/Frame.h"
#include "objectbase/OM.h"

namespace tarno {

// Resolves a path by recursion: arguments, host and method first go through this same function,
// and the identifiers they give become the keys of a lookup in the frames of om. A lookup that
// finds nothing gives UndefinedObject, as do a null path, a variable and a path of a class not
// handled here. Function terms other than integer constants, and references, need a non-null om.
InternalName pathToObject(OM* om, Path* path) {
  const InternalName undefined = InternalName::UndefinedObject;
  if (!path || path->isA("FVar")) return undefined;

  if (path->isA("FunctionTerm")) {
    auto* term = static_cast<FunctionTerm*>(path);
    FSymbol symbol = term->giveValue();
    leda_list<Path*>* arguments = term->giveArguments();
    if (!arguments || arguments->empty()) {
      // An integer constant denotes itself: its identifier is built from the symbol's key without
      // asking om.
      if (symbol.getType() == InternalName::IntegerValue)
        return InternalName(symbol.getKey(), InternalName::IntegerValue, 0);
      InternalName object;
      return om->mapToInternalName(symbol, object) ? object : undefined;
    }
    std::vector<InternalName> values;
    for (Path* argument : *arguments) values.push_back(pathToObject(om, argument));
    InternalName params;
    if (!om->mapToInternalName(symbol, params)) return undefined;
    // This frame maps argument tuples to results; for f(a, b) it is asked for the row with a and
    // b, in that order.
    ParameterFrame* frame = om->getParameterFrame(params);
    InternalName result;
    if (!frame || !frame->appears(values.data(), static_cast<int>(values.size()), result)) return undefined;
    return result;
  }

  if (path->isA("Reference")) {
    auto* step = static_cast<Reference*>(path);
    ArrowType arrow = step->giveArrow();
    // A set-valued step denotes no single object.
    if (arrow == ArSet || arrow == ArSetInherit) return undefined;
    InternalName host = pathToObject(om, step->giveLeftPath());
    InternalName method = pathToObject(om, step->giveMethod());
    std::vector<InternalName> values;
    if (leda_list<Path*>* arguments = step->giveArguments())
      for (Path* argument : *arguments) values.push_back(pathToObject(om, argument));
    int n = static_cast<int>(values.size());
    ObjectFrame* frame = om->getObjectFrame(host);
    InternalName value;
    // With n at 0 the value found is the result; otherwise it identifies the parameter frame in
    // which the arguments are looked up.
    if (!frame || !frame->belongsTo(method, static_cast<MethodType>(arrow), n, value)) return undefined;
    if (n == 0) return value;
    ParameterFrame* params = om->getParameterFrame(value);
    InternalName result;
    if (!params || !params->appears(values.data(), n, result)) return undefined;
    return result;
  }
  return undefined;
}

}  // namespace tarno
