// The XML export of stored documents.
#include "access/export/TarnoExportHandler.h"

#include "access/OMAccess.h"
#include "access/XMLDumpFormatter.h"
#include "access/iterators/DescIter.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"

namespace tarno {

namespace {

using IteratorRef = ManagedRef<Iterator>;

}  // namespace

TarnoExportHandler::TarnoExportHandler(OMAccess* access) : XMLExportHandler(access) {}

InternalName TarnoExportHandler::documentObject(const std::string& rootName) {
  return access->mapStrToObj(rootName, InternalName::FunctionSym);
}

void TarnoExportHandler::finish(ExportDetails&) {}

void TarnoExportHandler::exportDoIt(ExportDetails& details) {
  if (!access) return;
  declared.clear();
  const InternalName tag = details.rootName.empty() ? InternalName::UndefinedObject
                                                   : access->mapStrToObj(details.rootName, InternalName::FunctionSym);
  outputObject(details.object, tag, " ", 0);
}

void TarnoExportHandler::outputObject(const InternalName& x, OutputMode) {
  if (!access) return;
  if (access->isarelation(x, InternalName::LiteralType, InhMember)) {
    debugChannel << value(x);
    return;
  }
  // An unbound value has no parent to name it.
  const InternalName tag = x == InternalName::UndefinedObject ? x : access->getMyTag(x);
  outputObject(x, tag, "  ", 0);
}

std::string TarnoExportHandler::elementName(const InternalName& tag) {
  const std::string name = tag == InternalName::UndefinedObject ? "" : xml()->InternalName2XMLID(tag);
  return name.empty() ? "object" : name;
}

bool TarnoExportHandler::isTextMethod(const InternalName& method) {
  if (method == InternalName::textMethod) return true;
  std::string name;
  access->makeString(method, name, 0, 0);
  return name == "text()";
}

std::vector<InternalName> TarnoExportHandler::writtenMethods(const InternalName& x, MethodType type,
                                                             int noSignatureCheck) {
  std::vector<InternalName> methods;
  std::string classes;
  auto described = IteratorRef::adopt(new HostSpecDescIter(x, InternalName::UndefinedObject, -1, type, access));
  for (int more = described->first(); more; more = described->next()) {
    if (described->atColumn(3).asNumber() != 0 || access->InternalName2ArrowType(described->atColumn(4)) != type)
      continue;
    const InternalName method = described->atColumn(2);
    if (noSignatureCheck) {
      methods.push_back(method);
      continue;
    }
    // Whether a signature declares the method depends only on the classes
    // of x, which the elements of one kind share.
    if (classes.empty()) classes = classesOf(x);
    const auto [known, inserted] =
        declared.try_emplace(classes + method.asString() + "/" + std::to_string(type), false);
    if (inserted) known->second = static_cast<bool>(IteratorRef::adopt(access->existsSignature(x, method, 0, type)));
    if (known->second) methods.push_back(method);
  }
  return methods;
}

std::string TarnoExportHandler::classesOf(const InternalName& x) {
  std::string key = "{";
  auto classes = IteratorRef::adopt(access->matchSpec(x, InternalName::UndefinedObject, InhMember, nullptr));
  for (int more = classes && classes->first(); more; more = classes->next()) key += classes->atColumn(2).asString() + ",";
  return key + "}";
}

void TarnoExportHandler::outputObject(const InternalName& x, const InternalName& tag, std::string indent,
                                      int noSignatureCheck) {
  if (!access || !formatter) return;
  const std::string name = elementName(tag);
  const std::string childIndent = indent + "  ";
  // An attribute of the document named id is the element's id: a second id
  // attribute would make the start tag ill-formed.
  std::string attrs = " ", ownId;
  for (const InternalName& method : writtenMethods(x, MtAttr, noSignatureCheck)) {
    if (xml()->InternalName2XMLID(method) == "id") {
      ownId = attributeText(x, method);
    } else {
      outputAttribute(x, method, attrs, childIndent);
    }
  }
  debugChannel << indent << "<" << name << " id='" << (ownId.empty() ? value(x) : ownId) << "'" << attrs;
  openPath.push_back(x);
  onPath.insert(x);

  const std::vector<InternalName> children = writtenMethods(x, MtSet, noSignatureCheck);
  if (!children.empty()) {
    xml()->startObjectBody();
    for (const InternalName& method : children) outputSubelements(x, method, childIndent);
  }

  // A child never enters an element that is open, so x is on the path once.
  openPath.pop_back();
  onPath.del(x);

  if (children.empty())
    debugChannel << "/>\n";
  else
    debugChannel << indent << "</" << name << ">\n";
  if (openPath.empty()) debugChannel << std::flush;
}

// Each attribute stands on a line of its own (or behind a blank) and its
// value is never broken: a line end inside it would read back as a blank.
void TarnoExportHandler::outputAttribute(const InternalName& x, const InternalName& method, std::string& attrs,
                                         std::string indent) {
  const std::string text = attributeText(x, method);
  if (text.empty()) return;
  attrs += attributeSeparator(x, attrs, indent) + xml()->InternalName2XMLID(method) + "='" + text + "'";
}

std::string TarnoExportHandler::attributeText(const InternalName& x, const InternalName& method) {
  std::string text;
  for (const InternalName& v : attributeValues(x, method)) {
    if (!text.empty()) text += " ";
    text += xml()->XMLText(v, true);
  }
  return text;
}

std::vector<InternalName> TarnoExportHandler::attributeValues(const InternalName& x, const InternalName& method) {
  InternalName pattern[3] = {x, method, InternalName::UndefinedObject};
  auto data = IteratorRef::adopt(access->match(MtAttr, pattern, 3, nullptr));
  std::vector<InternalName> values;
  if (data && data->first())
    for (const InternalName& member : membersOf(data->atColumn(3)))
      values.push_back(access->resolveAnnotatedLiteral(member));
  return values;
}

void TarnoExportHandler::outputSubelements(const InternalName& x, const InternalName& method, std::string indent) {
  InternalName pattern[3] = {x, method, InternalName::UndefinedObject};
  auto data = IteratorRef::adopt(access->match(MtSet, pattern, 3, nullptr));
  if (!data || !data->first()) return;
  const std::vector<InternalName> members = membersOf(data->atColumn(3));
  data = IteratorRef();

  if (isTextMethod(method)) {
    for (const InternalName& c : members)
      debugChannel << indent << xml()->XMLText(access->resolveAnnotatedLiteral(c), false) << "\n";
    return;
  }
  for (const InternalName& c : members) {
    // A child that is open already (a link back to an ancestor) or nested
    // too deep is written as its start tag alone and not entered.
    if (onPath.member(c) || static_cast<int>(openPath.size()) >= maxNesting)
      debugChannel << indent << "<" << elementName(method) << " id='" << value(c) << "' />\n";
    else
      outputObject(c, method, indent, 0);
  }
}

}  // namespace tarno
