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
  const std::size_t outer = openPath.size();
  startElement(x, tag, indent, false, noSignatureCheck);
  while (openPath.size() > outer) {
    OpenElement& open = openPath.back();
    if (open.next == open.pieces.size()) {
      if (!open.inlineContent) debugChannel << open.indent;
      debugChannel << "</" << open.name << ">";
      if (!open.inlined) debugChannel << "\n";
      onPath.del(open.node);
      openPath.pop_back();
      continue;
    }
    const Piece piece = std::move(open.pieces[open.next++]);
    if (piece.child == InternalName::UndefinedObject) {
      debugChannel << piece.text;
      continue;
    }
    const bool inlined = open.inlineContent;
    const std::string indent = open.indent.size() < maxIndent ? open.indent + "  " : open.indent;
    if (!onPath.member(piece.child)) {
      startElement(piece.child, piece.method, indent, inlined, 0);
      continue;
    }
    // A child that is open already (a link back to an ancestor) is written
    // as its start tag alone and not entered.
    std::string id;
    for (auto it = openPath.rbegin(); it != openPath.rend() && id.empty(); ++it)
      if (it->node == piece.child) id = it->id;
    debugChannel << (inlined ? "" : indent) << "<" << elementName(piece.method) << " id='" << id << "' />"
                 << (inlined ? "" : "\n");
  }
  if (openPath.empty()) debugChannel << std::flush;
}

void TarnoExportHandler::startElement(const InternalName& x, const InternalName& tag, const std::string& indent,
                                      bool inlined, int noSignatureCheck) {
  const std::string name = elementName(tag);
  const std::string childIndent = indent.size() < maxIndent ? indent + "  " : indent;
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
  const std::string id = ownId.empty() ? value(x) : ownId;
  debugChannel << (inlined ? "" : indent) << "<" << name << " id='" << id << "'" << attrs;
  std::vector<Piece> pieces = contentOf(x, noSignatureCheck);
  if (pieces.empty()) {
    debugChannel << "/>" << (inlined ? "" : "\n");
    return;
  }
  // Text of the element's own makes its content one run of characters:
  // any layout in it would read back as text.
  bool inlineContent = inlined;
  for (const Piece& piece : pieces) inlineContent = inlineContent || piece.child == InternalName::UndefinedObject;
  debugChannel << (inlineContent ? ">" : ">\n");
  onPath.insert(x);
  openPath.push_back(OpenElement{x, name, id, indent, inlined, inlineContent, std::move(pieces)});
}

std::vector<TarnoExportHandler::Piece> TarnoExportHandler::contentOf(const InternalName& x, int noSignatureCheck) {
  std::vector<std::string> texts;
  std::vector<Piece> children;
  for (const InternalName& method : writtenMethods(x, MtSet, noSignatureCheck)) {
    InternalName pattern[3] = {x, method, InternalName::UndefinedObject};
    auto data = IteratorRef::adopt(access->match(MtSet, pattern, 3, nullptr));
    if (!data || !data->first()) continue;
    const std::vector<InternalName> members = membersOf(data->atColumn(3));
    data = IteratorRef();
    if (isTextMethod(method)) {
      for (const InternalName& c : members) texts.push_back(valueText(x, method, c, false));
    } else {
      for (const InternalName& c : members) children.push_back(Piece{"", c, method});
    }
  }
  // Two texts of an element stood apart in the document, an element
  // between them; written next to each other they would read back as one.
  std::vector<Piece> pieces;
  pieces.reserve(texts.size() + children.size());
  std::size_t child = 0;
  for (std::string& text : texts) {
    pieces.push_back(Piece{std::move(text)});
    if (child < children.size()) pieces.push_back(std::move(children[child++]));
  }
  for (; child < children.size(); ++child) pieces.push_back(std::move(children[child]));
  return pieces;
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
  InternalName pattern[3] = {x, method, InternalName::UndefinedObject};
  auto data = IteratorRef::adopt(access->match(MtAttr, pattern, 3, nullptr));
  std::string text;
  if (data && data->first())
    for (const InternalName& member : membersOf(data->atColumn(3))) {
      if (!text.empty()) text += " ";
      text += valueText(x, method, member, true);
    }
  return text;
}

namespace {

bool isLiteral(const InternalName& x) {
  const auto type = x.getType();
  return type == InternalName::StringValue || type == InternalName::IntegerValue ||
         type == InternalName::FloatValue;
}

}  // namespace

std::string TarnoExportHandler::valueText(const InternalName& host, const InternalName& method, const InternalName& v,
                                          bool inAttribute) {
  // An object as an attribute value is a reference (the store resolves
  // IDREF values to the elements they name).
  if (!isLiteral(v) && inAttribute) return referenceTo(v);
  const InternalName literal = access->resolveAnnotatedLiteral(v);
  if (literal.getType() != InternalName::StringValue)
    if (const std::string* written = access->writtenNumber(host, method, literal))
      return XMLDumpFormatter::escape(*written, inAttribute);
  return xml()->XMLText(literal, inAttribute);
}

std::string TarnoExportHandler::referenceTo(const InternalName& x) {
  // The store keeps an element's ID, whatever its attribute's name, under
  // xml_id.
  for (const char* name : {"xml_id", "id"}) {
    InternalName method;
    if (!access->getObjectOrPred(name, method, -1)) continue;
    InternalName pattern[3] = {x, method, InternalName::UndefinedObject};
    auto data = IteratorRef::adopt(access->match(name[0] == 'x' ? MtSet : MtAttr, pattern, 3, nullptr));
    if (!data || !data->first()) continue;
    for (const InternalName& member : membersOf(data->atColumn(3)))
      if (isLiteral(member)) return valueText(x, method, member, true);
  }
  return value(x);
}

}  // namespace tarno
