// The compiled form of one head atom with variables. The head inserter builds
// a tree of insert expressions per head term once and runs it for every new
// binding row: each expression fills its positions from the row, from
// constants mapped to objects, or from the results of nested expressions,
// inserts its atom through the access layer and answers the object the atom
// denotes, which its parent then uses.
#pragma once

#include <vector>

#include "language/vocabulary/FSymbol.h"
#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"
#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class Iterator;
class OMAccess;

class InsertExpr : public ManagedObject {
 public:
  // n positions, none bound yet; the access layer is borrowed.
  InsertExpr(OMAccess* access, int n);
  ~InsertExpr() override;

  // Fills the positions from the row, inserts the atom, sets result to the
  // object it denotes and changed to 1 when the object base changed.
  virtual void create(Iterator* row, InternalName& result, int& changed);
  // Maps the constant positions to their objects (run before every create:
  // objects may have been made equal since).
  virtual void mapConstants();
  // Position bound to a column of the binding row (1-based).
  virtual void variableAt(int column, int position);
  virtual void constantAt(FSymbol& symbol, int position);
  // Position computed by a sub-expression; this expression takes it over.
  virtual void subExprAt(InsertExpr* expr, int position);

  int size() const { return n; }
  // Whether the last create dropped its atom: a nested path or arithmetic
  // the access layer refused leaves this row's instance out.
  bool wasRefused() const { return refused; }

 protected:
  // Fills the field of one position for the row.
  void fill(Iterator* row, int position, InternalName& field, int& changed);
  // Maps the constant of one position into its field.
  void mapConstant(int position, InternalName& field);

  OMAccess* access;
  int n;
  std::vector<FSymbol> constants;
  std::vector<InsertExpr*> subExprs;
  std::vector<int> kinds;
  bool refused = false;
};

// A predicate tuple or a function-term object.
class ObjPredInsertExpr : public InsertExpr {
 public:
  // Takes over args (n identifiers).
  ObjPredInsertExpr(OMAccess* access, FSymbol& symbol, InternalName* args, int n);
  ~ObjPredInsertExpr() override;
  void create(Iterator* row, InternalName& result, int& changed) override;
  void mapConstants() override;

 private:
  // This expression and the function terms nested in the last positions,
  // outermost first.
  std::vector<ObjPredInsertExpr*> chain();

  FSymbol symbol;
  InternalName* arguments;
};

// o : c, o :: c (positions object, class).
class IsaInsertExpr : public InsertExpr {
 public:
  IsaInsertExpr(OMAccess* access, InheritanceType kind);
  void create(Iterator* row, InternalName& result, int& changed) override;
  void mapConstants() override;

 private:
  InheritanceType kind;
  InternalName object;
  InternalName cls;
};

// A method value or set of values (positions host, method, a arguments, v values).
class PropInsertExpr : public InsertExpr {
 public:
  // Takes over args (a identifiers).
  PropInsertExpr(OMAccess* access, MethodType type, InternalName* args, int a, int v);
  ~PropInsertExpr() override;
  void create(Iterator* row, InternalName& result, int& changed) override;
  void mapConstants() override;

 protected:
  // Fills host, method, arguments and the value (v == 1) or value set from
  // the row; false when a nested expression refused its atom.
  bool fillPositions(Iterator* row, int& changed);

  MethodType type;
  InternalName host;
  InternalName method;
  InternalName* arguments;
  InternalName value;
  set<InternalName> values;
  set<InternalName> constantValues;
  int a;
  int v;
};

// The object of a path host.method@(arguments), or an arithmetic value.
class PathInsertExpr : public InsertExpr {
 public:
  // Takes over args (a identifiers; null when a is 0).
  PathInsertExpr(OMAccess* access, MethodType type, InternalName* args, int a);
  ~PathInsertExpr() override;
  void create(Iterator* row, InternalName& result, int& changed) override;
  void mapConstants() override;

 protected:
  // Fills host, method and arguments from the row; false when a nested
  // expression refused its atom.
  bool fillPositions(Iterator* row, int& changed);
  // Takes the access layer's answer for the path: refused when negative
  // (reported there), a change when positive for a method path.
  void takeAnswer(int answer, int& changed);

  MethodType type;
  InternalName host;
  InternalName method;
  InternalName* arguments;
  int a;
};

}  // namespace tarno
