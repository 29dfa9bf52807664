// The actions of the Wexa grammar: node construction with the reference
// discipline of the program representation, the built-in predicate check, the
// flattening of list arguments and the aggregate check.
#include "language/parser/WexaGrammarActions.h"

#include <cstring>
#include <string>

#include "language/FVar.h"
#include "language/vocabulary/LanguageEnums.h"
#include "language/MMethResult.h"
#include "language/parser/ParserSupport.h"
#include "language/Reference.h"
#include "language/SMethResult.h"
#include "language/vocabulary/SymTab.h"
#include "language/WexaMolecule.h"
#include "language/WexaReference.h"
#include "runtime/MemoryManager.h"

namespace tarno {

namespace {

using A = WexaGrammarActions;

void release(ManagedObject* object) { MemoryManager::release(object); }

// The numeric type codes used by the actions are cast here. The table passed in decides the scope:
// names and constants go to driver.symTab, variables to the table of the current rule.
FSymbol symbolOf(SymTab* table, const std::string& name, int type, int arity) {
  return table->getFSymbol(name, InternalName::InternalType(type), arity);
}

// A semantic check failed: its message is reported even when the statement
// has reported a syntax error already.
void semanticError(InternalWexaParser& driver, const std::string& reason) {
  driver.yyerror("");
  driver.reportError(reason.c_str());
  // Clearing ok turns the later actions of the statement into disposal: they release their inputs
  // and return null instead of building nodes.
  driver.ok = 0;
}

// Inside a filter these built-ins are ordinary user predicates.
bool builtInOutsideFiltersOnly(const std::string& name) {
  return name == "describe" || name == "match" || name == "pmatch" || name == "perl";
}

// The list's first `count` elements (their references move along).
void moveFirst(A::PathList& from, A::PathList& to, int count) {
  // Popping and appending moves the pointer together with its reference, so no lock or release is
  // needed. The loop stops early when the source runs empty.
  for (int i = 0; i < count && !from.empty(); ++i) to.append(from.pop());
}

// match/pmatch(S, P, Formats, Results): the formats and results become plain
// arguments after S and P; both lists must be equally long.
A::PathList* flattenPatterns(InternalWexaParser& driver, A::PathList* arguments) {
  // The caller has checked that there are exactly four arguments, so each pop below finds one. For
  // example, match(S, P, [f1, f2], [r1, r2]) becomes S, P, f1, f2, r1, r2.
  A::PathList* flat = new A::PathList();
  moveFirst(*arguments, *flat, 2);
  A::PathList formats, results;
  flattenListArgument(arguments->pop(), driver.symTab, formats);
  flattenListArgument(arguments->pop(), driver.symTab, results);
  // All four elements have been moved out by now, so only the empty list object is deleted.
  delete arguments;
  if (formats.length() != results.length())
    semanticError(driver, "number of format arguments does not correspond to number of result arguments");
  // The elements are moved into flat even after a length mismatch, so the caller can dispose of
  // everything through the one list it gets back.
  for (Path* format : formats) flat->append(format);
  for (Path* result : results) flat->append(result);
  return flat;
}

// perl(Code, Inputs, Outputs): code, inputs and outputs become one argument
// list; the separators mark where the inputs and the outputs begin.
A::PathList* flattenPerl(InternalWexaParser& driver, A::PathList* arguments, int& separator1, int& separator2) {
  // For perl(c, [a, b], [x]) the flat list is c, a, b, x. The separators are zero-based positions
  // in it: separator1 is 1, where a stands, and separator2 is 1 + 2 = 3, where x stands.
  A::PathList* flat = new A::PathList();
  moveFirst(*arguments, *flat, 1);
  A::PathList inputs, outputs;
  flattenListArgument(arguments->pop(), driver.symTab, inputs);
  flattenListArgument(arguments->pop(), driver.symTab, outputs);
  delete arguments;
  for (Path* input : inputs) flat->append(input);
  for (Path* output : outputs) flat->append(output);
  separator1 = 1;
  separator2 = 1 + inputs.length();
  return flat;
}

// Takes over the caller's references to host and application. Each part is released only after the
// node above it has been constructed, so it stays alive in between; the caller owns just the
// returned reference.
WexaReference* stepFrom(Path* host, MethAppl* application, ArrowType arrow) {
  MethRef* step = new MethRef(application, arrow);
  release(application);
  WexaReference* reference = new WexaReference(host, step);
  release(host);
  release(step);
  return reference;
}

// The term has no arguments, and its creation reference goes to the caller, which usually hands it
// straight to stepFrom.
FunctionTerm* startTerm(const FSymbol& symbol, Relative relative) {
  FunctionTerm* term = new FunctionTerm(symbol, nullptr);
  term->setRelative(relative);
  return term;
}

// A node over two inputs, built while the statement is good; the inputs'
// references are given back either way.
template <class Node, class First, class Second>
Node* buildFrom(A::Driver& driver, First* first, Second* second) {
  // Only Node has to be named at the call; the input types are deduced. Construction comes before
  // the two releases, since the inputs must be alive while the node takes hold of them.
  Node* node = driver.ok ? new Node(first, second) : nullptr;
  release(first);
  release(second);
  return node;
}

// Appends an item to a list node of the program representation, which takes
// its own reference to the item.
template <class List, class Item>
List* appendNode(A::Driver& driver, List* list, Item* item) {
  // On failure the list built so far is given up as well, so the caller must continue with the
  // returned pointer and not with the one it passed in.
  if (!driver.ok) {
    release(list);
    release(item);
    return nullptr;
  }
  list->append(item);
  release(item);
  return list;
}

// Starts a plain list of nodes; the list holds the caller's reference to first.
template <class Item>
leda_list<Item*>* startList(A::Driver& driver, Item* first) {
  // Unlike a list node, a plain list does no reference counting. That is why first is not released
  // on success: its reference now belongs to the list and is given back later by releaseElements
  // or discardList.
  if (!driver.ok) {
    release(first);
    return nullptr;
  }
  auto* list = new leda_list<Item*>();
  list->append(first);
  return list;
}

// Appends to a plain list of nodes, which keeps the caller's reference to item.
template <class Item>
leda_list<Item*>* appendItem(A::Driver& driver, leda_list<Item*>* list, Item* item) {
  if (!driver.ok) {
    // The overload is chosen by the element type; it releases the elements collected so far and
    // deletes the list.
    A::discard(list);
    release(item);
    return nullptr;
  }
  list->append(item);
  return list;
}

// Releases every element of a plain list of nodes and deletes the list.
template <class Item>
void discardList(leda_list<Item*>* list) {
  if (!list) return;
  for (Item* item : *list) release(item);
  delete list;
}

}  // namespace

// ---- statements, heads and bodies ----

FRule* A::rule(Driver& driver, FTermList* head, FLiteralList* body) {
  // In a failed statement the rule's variable table is not taken from the driver here; only head
  // and body are disposed of.
  if (!driver.ok) {
    release(head);
    release(body);
    return nullptr;
  }
  // The table that the variable actions filled while this rule was parsed leaves the driver here.
  // The reference obtained with it is released once the rule has been constructed.
  SymTab* variables = driver.takeRuleVars();
  FRule* rule = new FRule(head, body, variables, driver.giveFileName(), driver.giveLineNumber(), false);
  release(head);
  release(body);
  release(variables);
  return rule;
}

FTermList* A::termList(Driver& driver, FTerm* first) {
  if (!driver.ok) {
    release(first);
    return nullptr;
  }
  // The list node starts empty and takes its own reference on append, so the caller's reference to
  // first is given back afterwards.
  FTermList* list = new FTermList(nullptr);
  list->append(first);
  release(first);
  return list;
}

FTermList* A::append(Driver& driver, FTermList* list, FTerm* term) { return appendNode(driver, list, term); }

FLiteralList* A::literalList(Driver& driver, FLiteral* first) {
  if (!driver.ok) {
    release(first);
    return nullptr;
  }
  FLiteralList* list = new FLiteralList(first);
  release(first);
  return list;
}

FLiteralList* A::append(Driver& driver, FLiteralList* list, FLiteral* literal) {
  return appendNode(driver, list, literal);
}

// A variable or a float standing alone, without a result, states nothing a
// query could answer or a rule could store (the plain F-Logic syntax has no
// such literal or head): the statement is refused, naming what it held.
static void refuseBareTerm(A::Driver& driver, FTerm* term, const char* as) {
  // A statement that has already failed leaves bare null, so no second message is reported for it.
  Path* bare = driver.ok && term && term->isA("IdTerm") ? static_cast<Path*>(term) : nullptr;
  if (!bare || bare->giveResult()) return;
  // Only variables and floats are refused. Names, integers, strings and terms with arguments pass,
  // as does any term that carries a result.
  if (bare->isA("FVar"))
    semanticError(driver, std::string("a variable alone is no ") + as);
  else if (bare->isA("FunctionTerm") &&
           static_cast<FunctionTerm*>(bare)->giveValue().getType() == InternalName::FloatValue)
    semanticError(driver, std::string("a float alone is no ") + as);
}

FTerm* A::headTerm(Driver& driver, FTerm* term) {
  refuseBareTerm(driver, term, "rule head");
  // The check above may have just cleared ok, so this test must come after it. On success the same
  // term is passed on with its reference unchanged.
  if (!driver.ok) {
    release(term);
    return nullptr;
  }
  return term;
}

FLiteral* A::literal(Driver& driver, FTerm* body, bool negated) {
  refuseBareTerm(driver, body, "literal");
  if (!driver.ok) {
    release(body);
    return nullptr;
  }
  // The literal is built from the body and the caller's reference is then given back; a refused
  // bare term has already been disposed of above.
  FLiteral* literal = new FLiteral(body, negated, false);
  release(body);
  return literal;
}

// The nullptr_t result lets a grammar action assign it to a semantic value of any pointer type.
// Unlike semanticError, it does not call yyerror first.
std::nullptr_t A::fail(Driver& driver, const char* reason) {
  driver.ok = 0;
  driver.reportError(reason);
  return nullptr;
}

// ---- predicates, comparisons, arithmetic and aggregates ----

PTerm* A::namePredicate(Driver& driver, char* name) {
  PTerm* term = nullptr;
  if (driver.ok) term = new PTerm(symbolOf(driver.symTab, name, 1, 0), nullptr, 0, 0);
  // The actions own the token texts they are given and free them with delete[] whether or not a
  // node was built.
  delete[] name;
  return term;
}

PTerm* A::predicate(Driver& driver, FctOrPred* carrier, bool inFilter) {
  if (!driver.ok) {
    discard(carrier);
    return nullptr;
  }
  // The name is copied into a string first, because takeArguments releases the carrier.
  std::string name = carrier->giveIdentifier();
  PathList* arguments = takeArguments(carrier);
  int count = arguments ? arguments->length() : 0;
  int required = builtInRequiredCount(name, count);
  // With -1 the name is handled as a user predicate: its argument count is not checked and its
  // list arguments are not flattened.
  if (inFilter && builtInOutsideFiltersOnly(name)) required = -1;
  // The arity is the count as written, taken before flattening. A match with two formats and two
  // results keeps arity 4 although its argument list then holds six elements.
  FSymbol symbol = symbolOf(driver.symTab, name, required == 0 ? 7 : 0, count);
  // For example, strcat with two arguments gives required = 3: the message names 3, and the
  // arguments are discarded below.
  if (required > 0)
    semanticError(driver, name + " is a builtin predicate and requires " + std::to_string(required) + " arguments");
  int separator1 = 0, separator2 = 0;
  // Flattening requires an accepted count, which also guarantees that arguments is not null here.
  if (required == 0 && (name == "match" || name == "pmatch"))
    arguments = flattenPatterns(driver, arguments);
  else if (required == 0 && name == "perl")
    arguments = flattenPerl(driver, arguments, separator1, separator2);
  // This one test covers both a wrong argument count and format and result lists of different
  // lengths.
  if (!driver.ok) {
    discard(arguments);
    return nullptr;
  }
  PTerm* term = new PTerm(symbol, arguments, separator1, separator2);
  // Only the element references are given back. The list object was passed to the term and must
  // not be deleted here.
  releaseElements(arguments);
  return term;
}

PTerm* A::comparison(Driver& driver, Path* left, char* op, Path* right) {
  PTerm* term = nullptr;
  // Comparisons use the same type code as accepted built-ins, always with two arguments, and skip
  // the built-in table. Whether the statement is good or not, both operand references and the
  // operator text are given up.
  if (driver.ok) {
    PathList* arguments = new PathList();
    arguments->append(left);
    arguments->append(right);
    term = new PTerm(symbolOf(driver.symTab, op, 7, 2), arguments, 0, 0);
    releaseElements(arguments);
  } else {
    release(left);
    release(right);
  }
  delete[] op;
  return term;
}

Path* A::arithmetic(Driver& driver, Path* left, char* op, Path* right) {
  Path* term = nullptr;
  // The constructor takes the operator text after the operands, and the text is freed only once
  // the node exists.
  if (driver.ok) term = new ArithmeticExpr(left, right, op);
  release(left);
  release(right);
  delete[] op;
  return term;
}

Path* A::parenthesised(Path* path) {
  // A null path comes from an action that failed earlier and is passed on untouched.
  if (path) path->enclInParant();
  return path;
}

AggExpr* A::aggregate(Driver& driver, char* op, char* variable, SymbolList* groups, FLiteralList* body) {
  static const char* const operators[] = {"count", "min", "max", "avg", "sum"};
  AggExpr* aggregate = nullptr;
  if (driver.ok) {
    bool known = false;
    // The comparison is exact and case-sensitive, so "Count" is refused while "count" is accepted.
    for (const char* name : operators) known = known || std::strcmp(op, name) == 0;
    if (!known) {
      semanticError(driver, std::string(op) + " is an invalid aggregate operator");
    } else {
      // The aggregated variable is entered in the current rule's table, like the other variables
      // of the statement. Missing grouping variables become an empty list.
      FSymbol aggregated = symbolOf(driver.giveRuleVars(), variable, 5, 0);
      aggregate = new AggExpr(body, aggregated, op, groups ? *groups : SymbolList());
    }
  }
  // Everything handed in is disposed of on all three ways through: success, unknown operator and
  // failed statement.
  release(body);
  delete groups;
  delete[] op;
  delete[] variable;
  return aggregate;
}

A::SymbolList* A::groupVariables(Driver& driver, SymbolList* list, char* variable) {
  if (driver.ok) {
    // The grammar may pass null for the first variable; the list is then created here. Later calls
    // extend and return the same list.
    if (!list) list = new SymbolList();
    list->append(symbolOf(driver.giveRuleVars(), variable, 5, 0));
  } else {
    delete list;
    list = nullptr;
  }
  delete[] variable;
  return list;
}

// ---- F-Logic paths and molecules ----

FMolecule* A::stepMolecule(Driver& driver, Path* host, MethRef* step) {
  // The reference action consumes host and step even when it fails, so nothing is left to release
  // when it answers null.
  Path* reference = A::reference(driver, host, step);
  if (!reference) return nullptr;
  // The molecule gets a specification without class, methods or filter, so the step alone can
  // stand where a molecule is needed.
  Specification* nothing = new Specification(nullptr, nullptr, nullptr);
  FMolecule* molecule = new FMolecule(reference, nothing, 0);
  release(reference);
  release(nothing);
  return molecule;
}

FMolecule* A::molecule(Driver& driver, Path* host, Specification* spec) {
  FMolecule* molecule = driver.ok ? new FMolecule(host, spec, 0) : nullptr;
  release(host);
  release(spec);
  return molecule;
}

Path* A::reference(Driver& driver, Path* host, MethRef* step) { return buildFrom<Reference>(driver, host, step); }

// ---- XPath-like paths ----

Path* A::selfTerm(Driver& driver) {
  return driver.ok ? startTerm(FSymbol::selfSym, RelRelative) : nullptr;
}

Path* A::rootPath(Driver& driver, Path* stepName) {
  if (!driver.ok) {
    release(stepName);
    return nullptr;
  }
  // The first step hangs below the root symbol on the descendant axis, so it is looked for at any
  // depth and not just directly under the root.
  MethAppl* application = new MethAppl(stepName, nullptr, DescendantAxis);
  release(stepName);
  return stepFrom(startTerm(FSymbol::rootSym, RelRooted), application, ArSet);
}

Path* A::objectStart(Driver&, IdTerm* term) {
  // Marks the term as an object of its own, in contrast to the self and root terms that startTerm
  // creates for relative and rooted paths.
  if (term) term->setRelative(RelNotRelative);
  return term;
}

Path* A::relativePath(Driver& driver, MethAppl* start) {
  if (!driver.ok) {
    release(start);
    return nullptr;
  }
  // A path without a written host starts at the self symbol, which becomes the host of its first
  // step.
  return stepFrom(startTerm(FSymbol::selfSym, RelRelative), start, ArSet);
}

Path* A::wexaReference(Driver& driver, Path* host, MethRef* step) {
  return buildFrom<WexaReference>(driver, host, step);
}

Path* A::wexaMolecule(Driver& driver, Path* host, Specification* qualifier) {
  return buildFrom<WexaMolecule>(driver, host, qualifier);
}

Path* A::withResult(Driver& driver, Path* path, MethResult* result) {
  if (!driver.ok) {
    release(path);
    release(result);
    return nullptr;
  }
  // The result is attached to the existing path, and the same node is returned; no new node is
  // built.
  path->setResult(result);
  release(result);
  return path;
}

Path* A::applyFunction(Driver& driver, Path* host, MethAppl* function, MethResult* result) {
  if (!driver.ok) {
    release(host);
    release(function);
    release(result);
    return nullptr;
  }
  // The function becomes a step from host. stepFrom consumes both references, so only path and
  // result remain to be handled.
  Path* path = stepFrom(host, function, ArSet);
  if (result) return withResult(driver, path, result);
  return path;
}

Path* A::qualifiedName(Driver& driver, IdTerm* prefix, IdTerm* local) {
  if (!driver.ok) {
    release(prefix);
    release(local);
    return nullptr;
  }
  // The local name is applied as a method without axis to the prefix, using the functional arrow
  // instead of the set-valued one of the path steps.
  MethAppl* application = new MethAppl(local, nullptr, NoAxis);
  release(local);
  return stepFrom(prefix, application, ArFunc);
}

// ---- intermediates of steps and specifications ----

Specification* A::specification(Driver& driver, IsaSpec* isa, MethList* methods, FLiteralList* filter) {
  if (!driver.ok) {
    release(isa);
    discard(methods);
    release(filter);
    return nullptr;
  }
  Specification* spec = new Specification(isa, methods, filter);
  release(isa);
  // The elements are released in a loop of their own because releaseElements accepts only lists of
  // paths. The list object stays with the specification.
  if (methods)
    for (MethListElement* element : *methods) release(element);
  release(filter);
  return spec;
}

IsaSpec* A::isaPart(Driver& driver, int code, Path* superclass) {
  // The grammar passes inheritance, arrow and axis kinds as plain ints, and these actions cast
  // them unchecked, so a code must be a valid value of its enumeration.
  IsaSpec* isa = driver.ok ? new IsaSpec(static_cast<InheritanceType>(code), superclass) : nullptr;
  release(superclass);
  return isa;
}

MethRef* A::methRef(Driver& driver, MethAppl* application, int arrow) {
  MethRef* step = driver.ok ? new MethRef(application, static_cast<ArrowType>(arrow)) : nullptr;
  release(application);
  return step;
}

MethAppl* A::methAppl(Driver& driver, Path* method, PathList* arguments, int axis) {
  if (!driver.ok) {
    release(method);
    discard(arguments);
    return nullptr;
  }
  MethAppl* application = new MethAppl(method, arguments, static_cast<Axis>(axis));
  release(method);
  // A method without arguments passes null, which releaseElements accepts.
  releaseElements(arguments);
  return application;
}

MethListElement* A::methListElement(Driver& driver, MethAppl* method, MethResult* result) {
  return buildFrom<MethListElement>(driver, method, result);
}

A::MethList* A::methList(Driver& driver, MethListElement* first) { return startList(driver, first); }

A::MethList* A::append(Driver& driver, MethList* list, MethListElement* element) {
  return appendItem(driver, list, element);
}

MethResult* A::setResult(Driver& driver, int code, PathList* results) {
  if (!driver.ok) {
    discard(results);
    return nullptr;
  }
  // The results list goes to the node as it is; afterwards only the callers' element references
  // are released.
  MethResult* result = new MMethResult(static_cast<ArrowType>(code), results);
  releaseElements(results);
  return result;
}

MethResult* A::singleResult(Driver& driver, int code, IdTerm* value) {
  MethResult* result = driver.ok ? new SMethResult(static_cast<ArrowType>(code), value) : nullptr;
  release(value);
  return result;
}

// ---- identifier terms, names, lists and argument lists ----

IdTerm* A::nameTerm(Driver& driver, char* name) {
  IdTerm* term = nullptr;
  if (driver.ok) term = new FunctionTerm(symbolOf(driver.symTab, name, 1, 0), nullptr);
  delete[] name;
  return term;
}

IdTerm* A::nodeTest(Driver& driver, char* name) {
  IdTerm* term = nullptr;
  // The parentheses become part of the symbol name: "text" is entered as "text()", which keeps the
  // node test apart from an element of that name.
  if (driver.ok) term = new FunctionTerm(symbolOf(driver.symTab, std::string(name) + "()", 1, 0), nullptr);
  delete[] name;
  return term;
}

IdTerm* A::functionTerm(Driver& driver, FctOrPred* carrier) {
  if (!driver.ok) {
    discard(carrier);
    return nullptr;
  }
  std::string name = carrier->giveIdentifier();
  PathList* arguments = takeArguments(carrier);
  int count = arguments ? arguments->length() : 0;
  // The symbol's arity is the number of arguments written, so terms with the same name but
  // different counts get different symbols. Built-in names have no special role here.
  IdTerm* term = new FunctionTerm(symbolOf(driver.symTab, name, 1, count), arguments);
  releaseElements(arguments);
  return term;
}

IdTerm* A::constant(Driver& driver, char* text, int type) {
  IdTerm* term = nullptr;
  if (driver.ok) {
    // An integer literal may come back as a float symbol: "2147483648" passes the limit at its
    // last digit and becomes "#2147483648". String texts have their escapes replaced; the other
    // types use the text as it stands.
    FSymbol symbol = type == 3   ? integerLiteralSymbol(driver.symTab, text)
                     : type == 2 ? symbolOf(driver.symTab, stringConstantName(text), type, 0)
                                 : symbolOf(driver.symTab, text, type, 0);
    term = new FunctionTerm(symbol, nullptr);
  }
  delete[] text;
  return term;
}

IdTerm* A::variable(Driver& driver, char* name) {
  IdTerm* term = nullptr;
  if (driver.ok) {
    // The name is looked up in the current rule's table, so rule variables stay out of the
    // program-wide symbol table.
    term = new FVar(symbolOf(driver.giveRuleVars(), name, 5, 0));
    term->setRelative(RelNotRelative);
  }
  delete[] name;
  return term;
}

FctOrPred* A::fctOrPred(Driver& driver, char* name, PathList* arguments) {
  FctOrPred* carrier = nullptr;
  if (driver.ok) {
    // The carrier holds name and arguments until the grammar knows whether they form a predicate
    // or a function term; predicate or functionTerm then unpacks it.
    carrier = new FctOrPred(name, arguments);
    releaseElements(arguments);
  } else {
    discard(arguments);
  }
  delete[] name;
  return carrier;
}

// The tarno:: qualifier selects the free function instead of this method. The text is copied
// because the returned string is a temporary; the caller frees the copy with delete[].
char* A::axisName(int code) { return copyTokenText(tarno::axisName(code).c_str()); }

FunctionTerm* A::nilTerm(Driver& driver) {
  return driver.ok ? new FunctionTerm(symbolOf(driver.symTab, "nil", 1, 0), nullptr) : nullptr;
}

FunctionTerm* A::consTerm(Driver& driver, Path* head, Path* tail) {
  if (!driver.ok) {
    release(head);
    release(tail);
    return nullptr;
  }
  PathList* arguments = new PathList();
  arguments->append(head);
  arguments->append(tail);
  // The name "cons" and arity 2 are what flattenListArgument looks for when it takes a list apart,
  // so the two must change together.
  FunctionTerm* cell = new FunctionTerm(symbolOf(driver.symTab, "cons", 1, 2), arguments);
  releaseElements(arguments);
  return cell;
}

FunctionTerm* A::listTerm(Driver& driver, PathList* elements, Path* tail) {
  if (!driver.ok || !elements) {
    discard(elements);
    release(tail);
    return nullptr;
  }
  // Cells are built from the last element backwards. For a, b and the tail nil, the first pass
  // makes cons(b, nil) and the second cons(a, cons(b, nil)). Each call consumes the element's
  // reference and the previous tail.
  for (auto item = elements->last(); item; item = elements->pred(item)) tail = consTerm(driver, elements->inf(item), tail);
  // The element references have moved into the cells, so only the list object is deleted.
  delete elements;
  // The cast relies on at least one element, so that tail is a cell made by consTerm; lists begun
  // with pathList meet this.
  return static_cast<FunctionTerm*>(tail);
}

A::PathList* A::pathList(Driver& driver, Path* first) { return startList(driver, first); }

A::PathList* A::append(Driver& driver, PathList* list, Path* path) { return appendItem(driver, list, path); }

// ---- disposal ----

void A::discard(ManagedObject* object) { release(object); }

void A::discard(FctOrPred* carrier) {
  if (!carrier) return;
  // The carrier gives back its element references but never owned the list.
  PathList* arguments = carrier->giveArguments();
  release(carrier);
  delete arguments;
}

void A::discard(PathList* list) { discardList(list); }

void A::discard(MethList* list) { discardList(list); }

// Symbols are held by value and not reference counted, so deleting the list is enough.
void A::discard(SymbolList* list) { delete list; }

}  // namespace tarno
