/*
 * Supplies what the XML exports share: escaped identifiers, attribute layout, expansion of set
 * values and the document prolog. The constructor installs the formatter these helpers rely on,
 * and prepare looks up the identifier of the document type before it has the prolog printed.
 * Subclasses steer that lookup by overriding documentObject.
 */
#include "access/export/XMLExportHandler.h"

#include "access/OMAccess.h"
#include "access/XMLDumpFormatter.h"
#include "runtime/ManagedRef.h"

namespace tarno {

// With running at 70, a 12-character id makes 83, so it starts a new line and running becomes 16;
// the blank already added stays at the end of the old line.
void WrappedList::add(const std::string& id) {
  if (count++ > 0) text += " ";
  running += id.size() + 1;
  if (running > 80) {
    text += "\n    ";
    running = id.size() + 4;
  }
  text += id;
}

XMLExportHandler::XMLExportHandler(OMAccess* access) : ExportHandler(access) {
  installFormatter(new XMLDumpFormatter(access ? access->giveOM() : nullptr));
}

// The cast is unchecked and holds only while the installed formatter is an XMLDumpFormatter, so a
// subclass must not install another kind.
XMLDumpFormatter* XMLExportHandler::xml() const { return static_cast<XMLDumpFormatter*>(formatter); }

std::string XMLExportHandler::value(const InternalName& x) { return xml()->XMLValue(x); }

std::string XMLExportHandler::attributeSeparator(const InternalName& host, const std::string& attrs,
                                                 const std::string& indent) {
  if (!host.isAnnotatedLiteral()) return "\n" + indent;
  return attrs.empty() || attrs.back() == ' ' ? "" : " ";
}

std::vector<InternalName> XMLExportHandler::membersOf(const InternalName& values) {
  std::vector<InternalName> members;
  if (values.getType() != InternalName::SetFrameName) {
    // A set value for which no iterator comes back gives an empty list.
    members.push_back(values);
  } else if (auto set = ManagedRef<Iterator>::adopt(access->getSetIterator(values, nullptr))) {
    for (int more = set->first(); more; more = set->next()) members.push_back(set->atColumn(1));
  }
  return members;
}

InternalName XMLExportHandler::documentObject(const std::string& rootName) {
  return access->mapStrToObj("\"" + rootName + "\"", InternalName::StringValue);
}

void XMLExportHandler::prepare(ExportDetails& details) {
  details.idKind.clear();
  if (access && !details.rootName.empty() && details.idText.empty()) {
    const InternalName document = documentObject(details.rootName);
    for (const char* kind : {"public", "system"}) {
      details.idKind = kind == std::string("public") ? "PUBLIC" : "SYSTEM";
      InternalName pattern[3] = {document, access->mapStrToObj(kind, InternalName::FunctionSym),
                                 InternalName::UndefinedObject};
      auto found = ManagedRef<Iterator>::adopt(access->match(MtFunc, pattern, 3, nullptr));
      if (found && found->first()) {
        access->makeString(found->atColumn(3), details.idText, 1, 0);
        // Stopping at the first hit puts public ahead of system and leaves idKind matching the
        // text just read.
        break;
      }
    }
  }
  xml()->printProlog(details.rootName, details.idKind, details.idText);
}

}  // namespace tarno
