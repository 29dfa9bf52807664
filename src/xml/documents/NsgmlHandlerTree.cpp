// The handler's work on a parsed tree before it is stored: the tag table,
// the HTML specials and the absolute urls of links.
#include <unistd.h>

#include <fstream>

#include "access/OMAccess.h"
#include "platform/url/Url.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "xml/documents/IgnoreTable.h"
#include "xml/sgml/NsgmlHandler.h"
#include "xml/web/WebOMAccess.h"

namespace tarno {

namespace {

// The string object of a text.
InternalName quotedString(OMAccess& access, const std::string& text) {
  // The text is wrapped in quotes without escaping quotes inside it, so a text ab reaches the
  // mapping as "ab" with its quotes.
  std::string quoted = '"' + text + '"';
  return access.mapStringToObj(quoted, InternalName::StringValue);
}

}  // namespace

// A null access is accepted and ends the setup early. The methods that store facts test omAccess
// themselves and then do nothing.
void NsgmlHandler::setAccess(OMAccess* access) {
  omAccess = access;
  std::string hrefs = "hrefs";
  if (!omAccess) return;
  hrefsMethod = omAccess->mapStringToObj(hrefs, InternalName::FunctionSym);
  initStoreObjects();
}

// Must run before facts are stored: documentObject is the object they are attached to, and
// createNewUrl completes links from the three base parts. The scheme is compared with its colon,
// as in "http:".
void NsgmlHandler::setDocument(const InternalName& doc, const std::string& scheme, const std::string& host,
                               const std::string& path) {
  documentObject = doc;
  baseScheme = scheme;
  baseHost = host;
  basePath = path;
}

// Clearing the pointer turns later remove_ignores calls into no-ops instead of leaving them a
// released table.
void NsgmlHandler::dropIgnoreTable() {
  MemoryManager::release(ignoreTable);
  ignoreTable = nullptr;
}

void NsgmlHandler::loadIgnoreTable(const char* fileName) {
  dropIgnoreTable();
  // Created before the file is checked, so after a failed load the handler holds a table into
  // which nothing was read, not the previous one.
  ignoreTable = new IgnoreTable();
  if (::access(fileName, R_OK) != 0) {
    CentralErrorHandler.Report(Error(5, 1, Error::RealError, "FileError",
                                     std::string(fileName) + ": No such (tag) file ",
                                     "NsgmlHandler::loadIgnoreTable", ""));
    return;
  }
  std::ifstream in(fileName, std::ios::binary);
  ignoreTable->readTagFile(in);
}

// Marks the tree in place and removes nothing. Attributes are looked up by element name and
// attribute name together, and a zero flag leaves the existing mark alone. Children are visited
// even under a marked element.
void NsgmlHandler::remove_ignores(SGMLTreeElem* elem) {
  if (!elem || !ignoreTable) return;
  const std::string name = elem->get_name();
  if (const char how = ignoreTable->elementFlag(name)) elem->set_how(how);
  for (SGMLTreeAttr* attr : elem->getAttributes()) {
    if (const char how = ignoreTable->attributeFlag(name, attr->get_name())) attr->set_how(how);
  }
  for (SGMLTreeElem* child : elem->getChildren()) remove_ignores(child);
}

void NsgmlHandler::do_special_html(SGMLTreeElem* elem) {
  if (!elem) return;
  // Children come first, so the facts of nested elements are inserted before those of the element
  // around them.
  for (SGMLTreeElem* child : elem->getChildren()) do_special_html(child);
  const std::string name = elem->get_name();
  if (name == "title" || name == "address") addDefaultProperty(name, elem);
  for (SGMLTreeAttr* attr : elem->getAttributes()) {
    if (attr->get_name() == "href") addHrefs(elem, attr->get_value());
  }
}

void NsgmlHandler::addDefaultProperty(std::string name, SGMLTreeElem* elem) {
  if (!omAccess) return;
  const InternalName method = omAccess->mapStringToObj(name, InternalName::FunctionSym);
  const InternalName text = quotedString(*omAccess, SGMLTreeElem::plainText(elem->getText()));
  omAccess->insertProp(documentObject, method, nullptr, 0, MtSet, text);
}

// The link text becomes the argument of the hrefs method and the url its result, so links with
// different texts stay distinguishable. href is a copy, so unescaping it leaves the tree's
// attribute unchanged.
void NsgmlHandler::addHrefs(SGMLTreeElem* elem, std::string href) {
  if (!omAccess) return;
  InternalName text = quotedString(*omAccess, SGMLTreeElem::plainText(elem->getText()));
  // Texts and links hold the characters of the document, not the escapes of
  // the tree.
  href = SGMLTreeElem::plainText(href);
  const InternalName url = createNewUrl(href);
  omAccess->insertProp(documentObject, hrefsMethod, &text, 1, MtSet, url);
  omAccess->insert(url, InternalName::url, InhMember);
}

void NsgmlHandler::storeDocTypeFacts(const std::string& name, const std::string& systemId,
                                     const std::string& publicId) {
  if (!omAccess) return;
  auto object = [&](const char* text) { return omAccess->mapStrToObj(text, InternalName::FunctionSym); };
  InternalName type;
  // The path's object is received in type, which then carries the class membership and the name.
  // This call therefore has to precede the next two.
  omAccess->insertPath(documentObject, object("doctype"), nullptr, 0, MtFunc, type);
  omAccess->insert(type, object("doctype"), InhMember);
  omAccess->insertProp(type, object("name"), nullptr, 0, MtFunc, quotedString(*omAccess, name));
  const std::pair<const char*, const std::string*> identifiers[] = {{"system", &systemId}, {"public", &publicId}};
  for (const auto& [kind, id] : identifiers) {
    // A declaration may lack either identifier; an empty one yields no facts. A system id a.dtd is
    // stored twice: as text under system and as a completed url under systemurl.
    if (id->empty()) continue;
    std::string quoted = '"' + *id + '"';
    const InternalName value = quotedString(*omAccess, *id);
    omAccess->insertProp(documentObject, object(kind), nullptr, 0, MtSet, value);
    const InternalName url = createNewUrl(quoted);
    omAccess->insertProp(documentObject, object((std::string(kind) + "url").c_str()), nullptr, 0, MtSet, url);
    omAccess->insert(url, InternalName::url, InhMember);
  }
}

InternalName NsgmlHandler::createNewUrl(std::string& link) {
  std::string bare = link;
  // Callers pass links both with and without quotes. The first and last characters go together,
  // and a lone quote becomes the empty link.
  if (!bare.empty() && bare[0] == '"') bare = bare.size() >= 2 ? bare.substr(1, bare.size() - 2) : "";
  // The parts keep their punctuation, so they can be compared with "http:" and simply concatenated
  // again below.
  const std::string access = parseUrl(bare, UrlAccess | UrlPunctuation);
  const std::string host = parseUrl(bare, UrlHost | UrlPunctuation);
  std::string path = parseUrl(bare, UrlPath | UrlPunctuation);
  // A link naming neither host nor path (a fragment, or nothing) is the
  // document itself.
  const bool documentItself = (path.empty() || path == "/") && host.empty();
  if (documentItself) path = basePath;
  const std::string scheme = access.empty() ? baseScheme : access;
  std::string url = scheme;
  url += host.empty() && scheme == "http:" ? baseHost : host;
  if (path.empty()) {
    if (host == baseHost) url += basePath;
  } else {
    // A relative link is joined to the document's directory, also when the
    // document itself was named by a relative file: url.
    if (!documentItself && basePath.find('/') != std::string::npos && path[0] != '/' &&
        (scheme == "http:" || scheme == "file:" || scheme == "ftp:"))
      url += basePath.substr(0, basePath.rfind('/') + 1);
    url += path;
  }
  const InternalName result = omAccess ? quotedString(*omAccess, simplifyUrl(url)) : InternalName::UndefinedObject;
  // A remote document must not lead to local files.
  if (scheme == "file:" && baseScheme != "file:") {
    // The cast gives null for a null omAccess or another kind of access, so the refusal is
    // registered only with a WebOMAccess.
    if (auto* web = dynamic_cast<WebOMAccess*>(omAccess)) web->refuseLocalUrl(result);
  }
  return result;
}

}  // namespace tarno
