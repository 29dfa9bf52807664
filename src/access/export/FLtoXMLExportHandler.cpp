// The nested XML export of an F-Logic object base.
#include "access/export/FLtoXMLExportHandler.h"

#include <memory>

#include "access/OMAccess.h"
#include "access/XMLDumpFormatter.h"
#include "access/iterators/DescIter.h"
#include "access/iterators/DescIterWithResult.h"
#include "runtime/CancellableListing.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

using IteratorRef = ManagedRef<Iterator>;

bool isDataArrow(MethodType k) { return k == MtFunc || k == MtSet || k == MtAttr; }

// The signature arrow of a data arrow and back.
MethodType signatureArrow(MethodType k) { return k == MtFunc ? MtFuncSig : k == MtSet ? MtSetSig : MtAttrSig; }
MethodType dataArrow(MethodType k) { return k == MtFuncSig ? MtFunc : MtSet; }

// A pattern host[method@(free...) -> free] of a method with `arity` arguments.
std::vector<InternalName> methodPattern(const InternalName& host, const InternalName& method, int arity) {
  // Host, method, arguments and result take arity + 3 places, and the columns of a matching row
  // count from 1: with arity 2 the result is pattern[4] and column 5.
  std::vector<InternalName> pattern(arity + 3, InternalName::UndefinedObject);
  pattern[0] = host;
  pattern[1] = method;
  return pattern;
}

}  // namespace

FLtoXMLExportHandler::FLtoXMLExportHandler(OMAccess* access) : XMLExportHandler(access) {}

FLtoXMLExportHandler::~FLtoXMLExportHandler() { delete nestedObjects; }

void FLtoXMLExportHandler::prepare(ExportDetails& details) {
  XMLExportHandler::prepare(details);
  xml()->startOutput(details.rootName);
}

void FLtoXMLExportHandler::finish(ExportDetails& details) { xml()->endOutput(details.rootName); }

// Picks the one class a result is tested against. Several candidates are reduced by
// getLowestClasses and the first in set order is taken; if that yields nothing, the first
// candidate serves.
InternalName FLtoXMLExportHandler::resultClassOf(set<InternalName>& classes) {
  if (classes.size() == 0) return InternalName::UndefinedObject;
  if (classes.size() == 1) return *classes.begin();
  std::unique_ptr<set<InternalName>> lowest(access->getLowestClasses(&classes));
  if (!lowest || lowest->size() == 0) return *classes.begin();
  return *lowest->begin();
}

// Decides between writing v in full inside the current element and naming it by reference.
// nestedObjects is null once exportDoIt has ended, so a later outputObject call uses references
// only. openPath includes the top element, so maxNesting limits the whole depth.
bool FLtoXMLExportHandler::nestsHere(const InternalName& v) const {
  return nestedObjects && nestedObjects->member(v) && !written.member(v) && !onPath.member(v) &&
         static_cast<int>(openPath.size()) < maxNesting;
}

// Called before the properties of o are written, so a value that leads back to o finds it marked
// and becomes a reference. The mark in written outlasts leave, so an object already written is not
// nested again in the same export.
void FLtoXMLExportHandler::enter(const InternalName& o) {
  written.insert(o);
  openPath.push_back(o);
  onPath.insert(o);
}

void FLtoXMLExportHandler::leave(const InternalName& o) {
  openPath.pop_back();
  onPath.del(o);
}

// ---------------------------------------------------------------------------
// The export as a whole

void FLtoXMLExportHandler::countReferences(const InternalName& root, set<InternalName>& once,
                                           set<InternalName>& several) {
  // A row with a data arrow and a matching signature counts as one reference to its result. Hosts
  // in the root class are left out, just as exportDoIt writes no top-level element for them.
  auto values = IteratorRef::adopt(new DescIterWithResult(InternalName::UndefinedObject, InternalName::UndefinedObject,
                                                          InternalName::UndefinedObject, -1, MtAny, access));
  for (int more = values->first(); more; more = values->next()) {
    const MethodType type = access->InternalName2ArrowType(values->atColumn(4));
    if (!isDataArrow(type)) continue;
    const InternalName host = values->atColumn(1);
    if (root != InternalName::UndefinedObject && access->isarelation(host, root, InhMember)) continue;
    const int arity = static_cast<int>(values->atColumn(3).asNumber());
    if (!IteratorRef::adopt(access->existsSignature(host, values->atColumn(2), arity, type))) continue;
    const InternalName r = values->atColumn(5);
    // The first reference puts r into once, the second moves it to several, and a third changes
    // nothing.
    if (once.member(r)) {
      once.del(r);
      several.insert(r);
    } else if (!several.member(r)) {
      once.insert(r);
    }
  }
}

// Nesting is decided for a class and method as a whole: a single value found in several keeps this
// signature from admitting any of its values. Needs the finished result of countReferences and
// adds to the set that exportDoIt has just created.
void FLtoXMLExportHandler::chooseNested(const InternalName& root, set<InternalName>& several) {
  auto signatures = IteratorRef::adopt(
      new UnSpecDescIter(InternalName::UndefinedObject, InternalName::UndefinedObject, 0, MtAny, access));
  set<InternalName> candidates;
  for (int more = signatures->first(); more; more = signatures->next()) {
    const MethodType type = access->InternalName2ArrowType(signatures->atColumn(4));
    if (type != MtFuncSig && type != MtSetSig && type != MtAttrSig) continue;
    const InternalName cls = signatures->atColumn(1);
    const InternalName method = signatures->atColumn(2);

    set<InternalName> resultClasses;
    auto pattern = methodPattern(cls, method, 0);
    if (auto declared = IteratorRef::adopt(access->match(type, pattern.data(), 3, nullptr)))
      for (int row = declared->first(); row; row = declared->next())
        for (const InternalName& c : membersOf(declared->atColumn(3))) resultClasses.insert(c);
    // A method that may return a built-in value is passed over whole, even if it declares other
    // result classes too.
    if (resultClasses.member(InternalName::StringType) || resultClasses.member(InternalName::NumericType) ||
        resultClasses.member(InternalName::LiteralType) || cls == root)
      continue;

    bool ok = true;
    auto members = IteratorRef::adopt(access->match(InternalName::UndefinedObject, cls, InhMember, nullptr));
    for (int m = members && members->first(); m && ok; m = members->next()) {
      auto data = methodPattern(members->atColumn(1), method, 0);
      auto values = IteratorRef::adopt(access->match(dataArrow(type), data.data(), 3, nullptr));
      for (int row = values && values->first(); row && ok; row = values->next())
        for (const InternalName& v : membersOf(values->atColumn(3))) {
          candidates.insert(v);
          if (several.member(v)) ok = false;
        }
    }
    if (ok)
      for (const InternalName& v : candidates) nestedObjects->insert(v);
    // The set is reused for the next signature, so the values of a rejected method must not carry
    // over.
    candidates.clear();
  }
}

// Works in three passes: find the objects to nest, write the others at top level with nested ones
// inside them, then write the nested objects still missing.
void FLtoXMLExportHandler::exportDoIt(ExportDetails& details) {
  if (!access) return;
  const InternalName root = details.rootName.empty() ? InternalName::UndefinedObject
                                                     : access->mapStrToObj(details.rootName, InternalName::FunctionSym);
  delete nestedObjects;
  nestedObjects = new set<InternalName>;
  written.clear();
  {
    set<InternalName> once, several;
    countReferences(root, once, several);
    chooseNested(root, several);
  }

  // Used by both writing passes. With an empty rootName the root class test drops out.
  auto exported = [&](const InternalName& o) {
    return o != InternalName::StringType && o != InternalName::NumericType &&
           !(root != InternalName::UndefinedObject && access->isarelation(o, root, InhMember));
  };
  if (auto objects = IteratorRef::adopt(access->iterateOverAllObjects(nullptr)))
    for (int more = objects->first(); more && !CancellableListing::cancelled(); more = objects->next()) {
      const InternalName o = objects->atColumn(1);
      if (exported(o) && !nestedObjects->member(o)) outputObject(o, details.mode);
    }
  // Nested objects that no written element reached (a cycle of references,
  // or a chain nested too deep) stand at top level, in identifier order.
  std::vector<InternalName> left;
  for (const InternalName& o : *nestedObjects) left.push_back(o);
  // written is looked up anew for each object, because an element written in this loop may take in
  // others of the list: if a and b refer to each other, a can contain b, and b is then skipped.
  for (const InternalName& o : left)
    if (!written.member(o) && exported(o) && !CancellableListing::cancelled()) outputObject(o, details.mode);

  delete nestedObjects;
  nestedObjects = nullptr;
  written.clear();
}

// ---------------------------------------------------------------------------
// Elements

void FLtoXMLExportHandler::forEachDeclaredMethod(
    const InternalName& o, const std::function<void(const InternalName&, int, MethodType, Iterator*)>& write) {
  // Visits the data methods of o that have a signature for the same arity and arrow. The signature
  // iterator is released after the callback returns, so write must not keep it.
  auto described = IteratorRef::adopt(new HostSpecDescIter(o, InternalName::UndefinedObject, -1, MtAny, access));
  for (int more = described->first(); more; more = described->next()) {
    const MethodType type = access->InternalName2ArrowType(described->atColumn(4));
    if (!isDataArrow(type)) continue;
    const InternalName method = described->atColumn(2);
    const int arity = static_cast<int>(described->atColumn(3).asNumber());
    if (auto signature = IteratorRef::adopt(access->existsSignature(o, method, arity, type)))
      write(method, arity, type, signature.get());
  }
}

// Attributes and content are collected first and sent to debugChannel as one element at the end.
// One declared method is enough for an element, even if its values are all filtered out; without
// any, nothing is written.
void FLtoXMLExportHandler::outputObject(const InternalName& o, OutputMode) {
  if (!access || !formatter) return;
  const InternalName cls = access->getLowestRelevantClass(o);
  std::string attrs, content;
  bool handled = false;
  enter(o);
  forEachDeclaredMethod(o, [&](const InternalName& method, int arity, MethodType type, Iterator* signature) {
    outputProperty(cls, o, method, arity, type, signature, attrs, content, "  ");
    handled = true;
  });
  leave(o);
  if (!handled) return;
  debugChannel << xml()->outputObject(o, cls, attrs, content, 1, "");
  xml()->emptyline();
}

void FLtoXMLExportHandler::outputProperty(const InternalName&, const InternalName& o, const InternalName& method,
                                          int arity, MethodType type, Iterator* signature, std::string& attrs,
                                          std::string& content, std::string indent) {
  // signature must already stand on a row: its columns are read below without a call to first.
  auto pattern = methodPattern(o, method, arity);
  auto data = IteratorRef::adopt(access->match(type, pattern.data(), arity + 3, nullptr));
  if (!data || !data->first()) return;
  const std::string prefix = attributeSeparator(o, attrs, indent);
  const std::string name = xml()->InternalName2XMLID(method);

  if (arity == 0) {
    if (type == MtAttr) return;
    set<InternalName> declared;
    for (const InternalName& c : membersOf(signature->atColumn(3))) declared.insert(c);
    const InternalName rc = resultClassOf(declared);
    InternalName v = data->atColumn(3);
    std::string a = prefix + name + "='";
    if (type == MtFunc) {
      if (!access->isarelation(v, rc, InhMember)) return;
      if (nestsHere(v))
        content += outputPropertyAsNested(method, v, indent);
      else
        attrs += a + value(v) + "'";
      return;
    }
    if (access->isarelation(rc, InternalName::StringType, InhSubclass)) {
      std::string params;
      content += outputSlotAsElements(method, rc, v, params);
      return;
    }
    // Members are divided: for a set of a, b and c in which only b may nest, b goes into content
    // while a and c share the attribute. If all members nest, no empty attribute is added.
    WrappedList ids(a);
    for (const InternalName& member : membersOf(v)) {
      if (!access->isarelation(member, rc, InhMember)) continue;
      if (nestsHere(member))
        content += outputPropertyAsNested(method, member, indent);
      else
        ids.add(value(member));
    }
    if (ids.size() > 0) attrs += a + "'";
    return;
  }

  // A method with arguments: each argument row under the signatures whose
  // argument classes it meets.
  const MethodType sigType = signatureArrow(type);
  // The pattern names the class that holds the signature, not o, so each signature of that class
  // for this method and arity is tried on a row.
  auto sigPattern = methodPattern(signature->atColumn(1), method, arity);
  // The test at the top already called first, so the loop begins with the current row instead of
  // moving on.
  for (int row = 1; row; row = data->next()) {
    set<InternalName> resultClasses;
    std::string params;
    auto signatures = IteratorRef::adopt(access->match(sigType, sigPattern.data(), arity + 3, nullptr));
    for (int s = signatures && signatures->first(); s; s = signatures->next()) {
      bool applies = true;
      for (int k = 1; k <= arity && applies; ++k)
        applies = access->isarelation(data->atColumn(k + 2), signatures->atColumn(k + 2), InhMember) != 0;
      if (!applies) continue;
      params = makeParamsXML(arity, data.get(), signatures.get());
      for (const InternalName& c : membersOf(signatures->atColumn(arity + 3))) resultClasses.insert(c);
    }
    // No signature fits the arguments, so the row is not exported.
    if (resultClasses.size() == 0) continue;
    const InternalName rc = resultClassOf(resultClasses);
    InternalName v = data->atColumn(arity + 3);
    content += outputSlotAsElements(method, rc, v, params);
  }
}

std::string FLtoXMLExportHandler::makeParamsXML(int arity, Iterator* data, Iterator* signature) {
  std::string text = xml()->startParams();
  std::size_t running = 0;
  for (int k = 1; k <= arity; ++k) {
    const InternalName cls = signature->atColumn(k + 2);
    // Earlier arguments of the same class count up; any other position
    // of that class (the result included) numbers the first one too.
    int same = 0, later = 0;
    // For argument classes A, A, B and result class B the numbers are 1, 2 and 1; with result
    // class C instead, the single B gets 0.
    for (int j = 1; j <= arity + 1; ++j) {
      if (j == k || signature->atColumn(j + 2) != cls) continue;
      if (j < k) ++same;
      later = 1;
    }
    const int number = same + later;
    const std::string p = xml()->addParam(cls, number, data->atColumn(k + 2));
    running += p.size();
    // Breaks the line before a parameter that would take the count past 80: pieces of 30 give 30,
    // 60 and 90, so the third starts a new line and running becomes 34.
    if (running > 80) {
      text += "\n    ";
      running = p.size() + 4;
    }
    text += p;
  }
  return text;
}

// Works like outputObject, but passes the method that leads to v in place of a class and returns
// the text instead of sending it to debugChannel. With outputProperty it forms a recursion that
// nestsHere keeps finite.
std::string FLtoXMLExportHandler::outputPropertyAsNested(const InternalName& method, const InternalName& v,
                                                         std::string indent) {
  std::string attrs, content;
  const InternalName text = access->mapStrToObj("text", InternalName::FunctionSym);
  enter(v);
  forEachDeclaredMethod(v, [&](const InternalName& m, int arity, MethodType type, Iterator* signature) {
    if (m != text)
      outputProperty(method, v, m, arity, type, signature, attrs, content, indent + "  ");
    else
      content = value(access->resolveAnnotatedLiteral(v));
  });
  leave(v);
  return xml()->outputObject(v, method, attrs, content, 0, indent);
}

// The value decides the shape: a single value gives at most one element, a set of literals up to
// one per member, any other set a single element listing its members in one attribute. An empty
// set gives no text.
std::string FLtoXMLExportHandler::outputSlotAsElements(const InternalName& method, const InternalName& rc,
                                                       InternalName& v, std::string& params) {
  if (v.getType() != InternalName::SetFrameName) return outputResultAsElement(method, params, rc, v);
  const std::vector<InternalName> members = membersOf(v);
  if (members.empty()) return "";
  if (access->isarelation(rc, InternalName::LiteralType, InhSubclass)) {
    std::string out;
    // The members can share params because outputResultAsElement leaves it unchanged for a literal
    // class.
    for (const InternalName& member : members) out += outputResultAsElement(method, params, rc, member);
    return out;
  }
  std::string list = " ";
  list += xml()->InternalName2XMLID(rc);
  list += "='";
  WrappedList ids(list);
  for (const InternalName& member : members) ids.add(value(member));
  params += list + "'";
  return "  " + xml()->outputElement(method, params, InternalName::UndefinedObject);
}

// A literal is passed on as the content of the element, an object as one more parameter. That
// parameter is appended to the caller's params, so each row needs a fresh text. A value outside rc
// gives no text.
std::string FLtoXMLExportHandler::outputResultAsElement(const InternalName& method, std::string& params,
                                                        const InternalName& rc, const InternalName& v) {
  if (!access->isarelation(v, rc, InhMember)) return "";
  if (access->isarelation(rc, InternalName::LiteralType, InhSubclass))
    return "  " + xml()->outputElement(method, params, v);
  params += xml()->addParam(rc, 0, v);
  return "  " + xml()->outputElement(method, params, InternalName::UndefinedObject);
}

}  // namespace tarno
