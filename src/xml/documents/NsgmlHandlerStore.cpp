// Storing a parsed document in the object base: the legacy mapping (paths
// numbered by position) and the current one (one object per element, linked
// by name, by position and to its parent), the signature lookup that picks
// arrows and classes, and the resolution of ID references.
#include <algorithm>

#include "access/OMAccess.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/Iterator.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "xml/documents/IgnoreTable.h"
#include "xml/sgml/NsgmlHandler.h"

namespace tarno {

namespace {

// The nil symbol and a default-made name both count as absent, for prefixes and signature sources
// alike.
bool isNil(const InternalName& x) { return x == InternalName::nilsym || x == InternalName(); }

// White space only, as the reader writes it: blanks and the escapes of tab,
// carriage return and line feed.
bool isWhiteSpace(const std::string& text) {
  // An escape is consumed whole, "\n" as two characters and "\011" as four, with the loop's own
  // ++i taking the last one. A raw tab ends the test with false, and empty text counts as white
  // space.
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || text[i] == '\n') continue;
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      ++i;
      continue;
    }
    if (text[i] == '\\' && text.compare(i, 4, "\\011") == 0) {
      i += 3;
      continue;
    }
    if (text[i] == '\\' && (text.compare(i, 4, "\\015") == 0 || text.compare(i, 4, "\\012") == 0)) {
      i += 3;
      continue;
    }
    return false;
  }
  return true;
}

// Text nodes have an empty name; the whole store tells text from elements by that.
bool hasElementChild(SGMLTreeElem* elem) {
  for (SGMLTreeElem* child : elem->getChildren())
    if (!child->get_name().empty()) return true;
  return false;
}

}  // namespace

// ---- Names and values.

InternalName NsgmlHandler::objectNamed(const std::string& name) {
  // try_emplace finds or adds the entry in one step, and the object is made only for a new name.
  // Until forgetStoredNames clears the map, a repeated name costs one lookup.
  auto [known, added] = namedObjects.try_emplace(name);
  if (added)
    known->second = omAccess->mapStrToObj(unreservedName(name, reservedWarned, "NsgmlHandler::storeSGMLTreeIntoOM"),
                                          InternalName::FunctionSym);
  return known->second;
}

// Strings and literals hold the characters of the document, not the escapes
// of the tree text.
InternalName NsgmlHandler::stringOf(const std::string& text) {
  std::string quoted = '"' + SGMLTreeElem::plainText(text) + '"';
  return omAccess->mapStringToObj(quoted, InternalName::StringValue);
}

// An element's only text is asked for twice in a row, for the element as an
// annotated literal and for its text child: the second time is answered from
// the first.
InternalName NsgmlHandler::literalOf(const std::string& text) {
  // UndefinedObject marks the cache as empty. Without that test an empty text would match the
  // cleared lastLiteralText and get no real literal. The key is the text with its escapes, as the
  // tree holds it.
  if (lastLiteral != InternalName::UndefinedObject && text == lastLiteralText) return lastLiteral;
  std::string copy = SGMLTreeElem::plainText(text);
  lastLiteral = omAccess->mapStringToLiteral(copy);
  lastLiteralText = text;
  return lastLiteral;
}

void NsgmlHandler::keepWrittenNumber(const InternalName& host, const InternalName& method, const InternalName& literal,
                                     const std::string& text) {
  // Only numbers can lose their spelling. If the text "007" became the integer 7, it would print
  // as "7", so "007" is recorded for this host and method; a number that prints as it was written
  // needs no record.
  if (literal.getType() != InternalName::IntegerValue && literal.getType() != InternalName::FloatValue) return;
  const std::string written = SGMLTreeElem::plainText(text);
  // A float prints with the mark "#" in front, which exports leave out.
  std::string printed;
  omAccess->makeString(literal, printed, 0, 0);
  if (!printed.empty() && printed.front() == '#') printed.erase(0, 1);
  if (printed != written) omAccess->recordWrittenNumber(host, method, literal, written);
}

// Gives the value of the path prefix.method. Callers test the prefix with isNil first, as there is
// no such test here.
InternalName NsgmlHandler::prefixed(const ParseModeSpec& spec, const InternalName& method) {
  InternalName path;
  omAccess->insertPath(spec.prefix, method, nullptr, 0, MtFunc, path);
  return path;
}

// A string value comes out with its quotes, which resolveReferences cuts off again.
std::string NsgmlHandler::printed(const InternalName& x) {
  std::string text;
  omAccess->makeString(x, text, 1, 0);
  return text;
}

// The store uses these four objects without checking them, so this has to run before a document is
// stored.
void NsgmlHandler::initStoreObjects() {
  childMethod = omAccess->mapStrToObj("child", InternalName::FunctionSym);
  pcdataMethod = omAccess->mapStrToObj("pcdata", InternalName::FunctionSym);
  xmlIdMethod = omAccess->mapStrToObj("xml_id", InternalName::FunctionSym);
  xmlIdrefMethod = omAccess->mapStrToObj("xml_idref", InternalName::FunctionSym);
}

// ---- Step 13 of a parse: the tree under the wrapper `top` stored by mode.

void NsgmlHandler::storeDocument(SGMLTreeElem* top, const ParseModeSpec& spec) {
  // Without an access layer, or in modes 0 and 1, nothing is touched. Any other mode outside 3 to
  // 6 passes through beginStore and endStore without a tree being stored.
  if (!omAccess || spec.mode == 0 || spec.mode == 1) return;
  beginStore(spec);
  int counter = 0;
  if (spec.mode == 3) {
    const InternalName rootMethod = omAccess->mapStrToObj("root", InternalName::FunctionSym);
    // The path's value lands in rootObject, which the legacy walk then gives to a kept element
    // directly below the document.
    omAccess->insertPath(documentObject, rootMethod, nullptr, 0, MtFunc, rootObject);
    storeLegacyKarminTreeIntoOM(documentObject, rootMethod, top, spec, counter);
  } else if (spec.mode >= 4 && spec.mode <= 6) {
    // rootObject is passed as the host class of the top level; lookupSignature recognises it and
    // answers without searching for a signature.
    InternalName host = documentObject;
    storeSGMLTreeIntoOM(host, rootObject, top, spec, counter);
  }
  endStore(spec);
}

void NsgmlHandler::beginStore(const ParseModeSpec&) {
  // Warnings and cached objects belong to one document, so nothing left by an earlier one may
  // answer for this one.
  reservedWarned.clear();
  forgetStoredNames();
  // Made first in every mode, so that the objects of a document are made in
  // the same order whichever mode stores it.
  omAccess->mapStrToObj("root", InternalName::FunctionSym);
}

void NsgmlHandler::endStore(const ParseModeSpec& spec) {
  if (spec.mode >= 4 && spec.mode <= 6) {
    // References wait until the whole tree is stored, because an IDREF may name an ID that stands
    // later in the document. They must be resolved before releaseIdRecords below, which drops both
    // sides of the match.
    if (spec.references == 1) resolveReferences(spec);
    // Absolute paths start at root: every stored document hangs below it.
    if (spec.mode == 6) omAccess->insert(documentObject, InternalName::rootSym, InhParent);
  }
  releaseIdRecords();
  forgetStoredNames();
}

// ---- Storing while reading.

bool NsgmlHandler::beginStoringRoot(SGMLTreeElem* root) {
  const ParseModeSpec* spec = streamSpec;
  // Cleared whatever the answer will be, so one request allows one attempt at storing while
  // reading.
  streamSpec = nullptr;
  // The root must be kept: with any other flag it gets no object that its children could be stored
  // under.
  if (!spec || !omAccess || rootInStore.active || htmlMode || root->get_how() != '+') return false;
  RootContent content;
  // The root's direct text and the presence of element children are needed before the first child
  // is stored, when the tree does not hold them yet. The scan takes them from the ESIS file
  // instead.
  if (!scanRootContent(giveEsisPath(), content)) return false;
  beginStore(*spec);
  const InternalName t = objectNamed(root->get_name());
  InternalName x;
  omAccess->addObject(omAccess->getSymTab()->createNewSymbol(InternalName::FunctionSym, 0), x);
  const bool skipBlank = spec->mode == 6 && content.elementChild;
  std::string direct;
  for (const std::string& text : content.texts) {
    const std::string checked = SGMLTreeElem::check(text);
    if (!(skipBlank && isWhiteSpace(checked))) direct += checked;
  }
  annotateWithText(x, direct);
  // This is the state that storeRootChild and finishStoringRoot work from. The class carries the
  // prefix while the name stays plain, because the name also serves as the method that links the
  // root. The specification is held by pointer and must stay alive until finishStoringRoot.
  rootInStore = {true, spec, x, isNil(spec->prefix) ? t : prefixed(*spec, t), t, 0, skipBlank};
  return true;
}

void NsgmlHandler::storeRootChild(SGMLTreeElem* root) {
  leda_list<SGMLTreeElem*>& children = root->getChildren();
  // Takes the newest child only, so it is to be called once for each child, after that child's
  // subtree is complete. The counter in rootInStore carries the position on from call to call.
  auto last = children.last();
  if (!last) return;
  SGMLTreeElem* child = children.inf(last);
  storeChild(rootInStore.object, rootInStore.cls, child, *rootInStore.spec, rootInStore.counter,
             rootInStore.skipBlankText);
  // Unlinked before it is released, so the root's list does not keep a pointer to a released node.
  children.del_item(last);
  releaseStored(child);
}

void NsgmlHandler::finishStoringRoot(SGMLTreeElem* root) {
  rootInStore.active = false;
  // This counter numbers the root among the document's children and is separate from the one that
  // numbered the root's own content. Class, attributes and links follow the content here, the same
  // order as in storeChild.
  int counter = 0;
  finishElement(documentObject, rootObject, root, rootInStore.object, rootInStore.cls, rootInStore.name, counter,
                *rootInStore.spec);
  endStore(*rootInStore.spec);
}

// Runs at both ends of a store. An entry left in classesStored would keep the next document from
// declaring that class again.
void NsgmlHandler::forgetStoredNames() {
  namedObjects.clear();
  classesStored.clear();
  lastLiteral = InternalName::UndefinedObject;
  lastLiteralText.clear();
}

void NsgmlHandler::releaseIdRecords() {
  idRecords.clear();
}

// ---- The legacy mapping.

void NsgmlHandler::storeLegacyKarminTreeIntoOM(const InternalName& node, const InternalName& method,
                                               SGMLTreeElem* elem, const ParseModeSpec& spec, int& counter) {
  // Text and kept elements share one numbering: text, element, text get 0, 1 and 2. A transparent
  // element passes the same counter down, so its content continues the numbering in its place, and
  // a dropped one uses no number.
  for (SGMLTreeElem* child : elem->getChildren()) {
    const std::string name = child->get_name();
    if (name.empty()) {
      methodArgs[0] = InternalName(counter, InternalName::IntegerValue, 0);
      omAccess->insertProp(node, method, methodArgs, 1, MtFunc, stringOf(child->get_text()));
      ++counter;
    } else if (child->get_how() == '+') {
      InternalName x;
      // Directly below the document the element is rootObject itself, reached without a number.
      if (node == documentObject) {
        x = rootObject;
      } else {
        methodArgs[0] = InternalName(counter, InternalName::IntegerValue, 0);
        omAccess->insertPath(node, method, methodArgs, 1, MtFunc, x);
      }
      InternalName t = objectNamed(name);
      InternalName c;
      // The class is the value of the document's own path for the name, not the bare name object
      // that the current mapping uses.
      omAccess->insertPath(documentObject, t, nullptr, 0, MtFunc, c);
      omAccess->insert(x, c, InhMember);
      omAccess->insert(c, InternalName::SGMLtag, InhMember);
      omAccess->insert(c, InternalName::SGMLnode, InhSubclass);
      doAttributes(x, t, child, spec);
      int inner = 0;
      storeLegacyKarminTreeIntoOM(x, t, child, spec, inner);
      ++counter;
    } else if (child->get_how() == '-') {
      storeLegacyKarminTreeIntoOM(node, method, child, spec, counter);
    }
  }
}

// ---- The current mapping.

// Each child is released once stored, its subtree with it: the memory of
// the parts stored serves the facts of the parts that follow, so the tree and
// the facts made of it are not held at once.
void NsgmlHandler::storeSGMLTreeIntoOM(InternalName& host, const InternalName& hostClass, SGMLTreeElem* elem,
                                       const ParseModeSpec& spec, int& counter) {
  // Worked out before the loop, because the loop removes the children and a later answer could
  // differ.
  const bool skipBlankText = spec.mode == 6 && hasElementChild(elem);
  leda_list<SGMLTreeElem*>& children = elem->getChildren();
  for (auto item : children.items()) {
    SGMLTreeElem* child = children.inf(item);
    storeChild(host, hostClass, child, spec, counter, skipBlankText);
    // The child leaves the list before its release, so `elem` does not point to a released node.
    children.del_item(item);
    releaseStored(child);
  }
}

void NsgmlHandler::storeChild(InternalName& host, const InternalName& hostClass, SGMLTreeElem* child,
                              const ParseModeSpec& spec, int& counter, bool skipBlankText) {
  const std::string name = child->get_name();
  if (name.empty()) {
    // Skipped text takes no position either: for a blank followed by element b, b is numbered 0 in
    // mode 6 and 1 in modes 4 and 5.
    if (skipBlankText && isWhiteSpace(child->get_text())) return;
    InternalName literal = literalOf(child->get_text());
    const InternalName method = spec.mode == 6 ? InternalName::textMethod : pcdataMethod;
    if (literal.getType() != InternalName::StringValue)
      keepWrittenNumber(host, isNil(spec.prefix) ? method : prefixed(spec, method), literal, child->get_text());
    insertNodeIntoTree(child, host, hostClass, literal, method, counter, spec);
  } else if (child->get_how() == '+') {
    const InternalName t = objectNamed(name);
    InternalName x;
    // Each element gets a new symbol, so two elements with the same name and content remain two
    // objects.
    omAccess->addObject(omAccess->getSymTab()->createNewSymbol(InternalName::FunctionSym, 0), x);
    InternalName c = InternalName::UndefinedObject;
    bool bare = false;
    if (!isNil(spec.signatureSource)) {
      MethodType arrow;
      lookupSignature(hostClass, t, spec, arrow, c);
      // An element whose signature names a class below LiteralType gets its links to the host, but
      // no class or attribute facts.
      bare = c != InternalName::UndefinedObject &&
             omAccess->isarelation(c, InternalName::LiteralType, InhSubclass);
    }
    if (!bare) {
      // Joins the element's own text without that of its children: "one ", an element b and "
      // three" give "one  three". It has to be read before storeSGMLTreeIntoOM, which releases
      // these text nodes. Blank pieces are left out by the rule that storeChild applies to text
      // children.
      std::string direct;
      const bool skipBlank = spec.mode == 6 && hasElementChild(child);
      for (SGMLTreeElem* text : child->getChildren())
        if (text->get_name().empty() && !(skipBlank && isWhiteSpace(text->get_text()))) direct += text->get_text();
      annotateWithText(x, direct);
      // A class found through the signature wins; otherwise the element's name serves, under the
      // prefix if there is one.
      if (c == InternalName::UndefinedObject) c = isNil(spec.prefix) ? t : prefixed(spec, t);
      int inner = 0;
      storeSGMLTreeIntoOM(x, c, child, spec, inner);
      finishElement(host, hostClass, child, x, c, t, counter, spec);
      return;
    }
    insertNodeIntoTree(child, host, hostClass, x, t, counter, spec);
  } else if (child->get_how() == '-') {
    // Host, class and counter are handed through, so the content takes the element's place in the
    // order. Whether blank text in it is skipped depends on this element's own children.
    storeSGMLTreeIntoOM(host, hostClass, child, spec, counter);
  }
}

void NsgmlHandler::annotateWithText(InternalName& x, const std::string& direct) {
  if (direct.empty()) return;
  // Changes `x` itself, so callers do this before `x` goes into a class, attribute or link fact;
  // facts made earlier would hold the unmarked object. An element without direct text stays an
  // ordinary object.
  x.makeAnnotatedLiteral();
  omAccess->recordAnnotatedLiteral(x, literalOf(direct));
}

void NsgmlHandler::finishElement(const InternalName& host, const InternalName& hostClass, SGMLTreeElem* elem,
                                 InternalName& x, InternalName& c, const InternalName& t, int& counter,
                                 const ParseModeSpec& spec) {
  // Only an element whose class is its plain name may enter the index; one with a prefixed class
  // or a different class from a signature is left out.
  const bool member = insertIsaIntoTree(c, x, spec) && c == t;
  doAttributes(x, c, elem, spec);
  // Walks down the document by element name read these nodes from the
  // access layer's index instead of the parents' children.
  if (insertNodeIntoTree(elem, host, hostClass, x, t, counter, spec) && member && spec.mode == 6)
    omAccess->noteStoredElement(documentObject, t, x);
}

// Released tree nodes wait in the memory manager's free lists; now and then
// they go back to the system allocator, which hands their memory to the
// store.
void NsgmlHandler::releaseStored(SGMLTreeElem* child) {
  MemoryManager::release(child);
  // A call counts one child, however large its subtree. The 4096th call sets the count back to 0
  // and collects.
  if (++releasedSinceCollection < 4096) return;
  releasedSinceCollection = 0;
  MemoryManager::garbageCollection(1);
}

bool NsgmlHandler::insertNodeIntoTree(SGMLTreeElem* elem, const InternalName& host, const InternalName& hostClass,
                                      InternalName& child, const InternalName& method, int& counter,
                                      const ParseModeSpec& spec) {
  // Stores up to three links, each with its own switch: by name, by position and to the parent.
  // The answer is true only if both the unprefixed set-valued name link and the parent link were
  // inserted, which is what finishElement requires before it notes the element in the index.
  const bool isLiteral = elem->get_name().empty();
  bool heldByName = false;
  if (spec.named == 1) {
    // Set-valued by default, because a host may have several children of one name. With a
    // signature source the signature decides.
    MethodType arrow = MtSet;
    if (!isNil(spec.signatureSource)) {
      InternalName unused;
      lookupSignature(hostClass, method, spec, arrow, unused);
    }
    if (!isNil(spec.prefix)) {
      const InternalName m = prefixed(spec, method);
      omAccess->insertProp(host, m, nullptr, 0, arrow, child);
      // The prefixed method is a separate object, and this membership ties it to the text method
      // it was made from.
      if (method == InternalName::textMethod) omAccess->insert(m, InternalName::textMethod, InhMember);
    } else {
      heldByName = omAccess->insertProp(host, method, nullptr, 0, arrow, child) != 0 && arrow == MtSet;
    }
  }
  if (spec.ordering == 1) {
    // The position link has the form child@(method, n): a third child b is stored under child@(b,
    // 2). The counter moves only when ordering is on. methodArgs is shared by the store's methods,
    // so its slots are filled anew for each use.
    methodArgs[0] = method;
    methodArgs[1] = InternalName(counter++, InternalName::IntegerValue, 0);
    const InternalName m = isNil(spec.prefix) ? childMethod : prefixed(spec, childMethod);
    omAccess->insertProp(host, m, methodArgs, 2, MtFunc, child);
  }
  // Literals are values: they get no parent (the same text may stand in
  // many elements).
  if (spec.parentLink == 1 && !(isLiteral && spec.mode == 6))
    return omAccess->insert(child, host, InhParent) != 0 && heldByName;
  return false;
}

// A repeated class fact changes nothing; it is made again only for a trace
// that lists every insertion.
bool NsgmlHandler::insertIsaIntoTree(const InternalName& cls, const InternalName& obj, const ParseModeSpec&) {
  // Membership is inserted for each element, while the facts about the class itself are needed
  // once per document. try_emplace both tests for that and records it.
  const bool member = omAccess->insert(obj, cls, InhMember) != 0;
  if (!classesStored.try_emplace(cls, 1).second && !(omAccess->giveInsertTracing() && omAccess->giveTraceAll()))
    return member;
  omAccess->insert(cls, InternalName::SGMLtag, InhMember);
  omAccess->insert(cls, InternalName::SGMLnode, InhSubclass);
  return member;
}

void NsgmlHandler::doAttributes(InternalName& host, InternalName& hostClass, SGMLTreeElem* elem,
                                const ParseModeSpec& spec) {
  for (SGMLTreeAttr* attr : elem->getAttributes())
    if (attr->get_how() == '+') doAttribute(host, hostClass, attr, spec);
}

void NsgmlHandler::doAttribute(InternalName& host, InternalName& hostClass, SGMLTreeAttr* attr,
                               const ParseModeSpec& spec) {
  std::string type = attr->get_type();
  InternalName am = objectNamed(attr->get_name());
  std::string value = attr->get_value();
  // The arrow by mode: MtSet in 5, MtAttr in 6 and MtFunc in 3 and 4. With a signature source
  // lookupSignature replaces it, and a failed search then gives MtSet in any mode.
  MethodType arrow = spec.mode == 5 ? MtSet : spec.mode == 6 ? MtAttr : MtFunc;
  InternalName c = InternalName::UndefinedObject;
  if (!isNil(spec.signatureSource)) {
    lookupSignature(hostClass, am, spec, arrow, c);
    // The signature can overrule the type the document reports: ObjectType makes the attribute a
    // reference, and a class printed as "id" that is not below StringType makes it an ID.
    if (c == InternalName::ObjectType) type = "IDREF";
    if (c != InternalName::UndefinedObject && !omAccess->isarelation(c, InternalName::StringType, InhSubclass) &&
        printed(c) == "id")
      type = "ID";
  }
  if (c == InternalName::UndefinedObject) c = InternalName::LiteralType;
  // The type selects the form of storage, and a type other than the four tested here stores
  // nothing.
  if (type == "CDATA") {
    storeAttributeValue(host, am, arrow, value, spec, c);
  } else if (type == "TOKEN") {
    splitAndStoreAttribute(host, am, arrow, value, spec, c);
  } else if (type == "ID") {
    storeAttributeValue(host, am, arrow, value, spec, c);
    // The ID is stored a second time under xml_id, so it can be found without knowing which
    // attribute held it. The record made next maps the ID to its element for resolveReferences.
    storeAttributeValue(host, xmlIdMethod, MtSet, value, spec, InternalName::LiteralType);
    if (spec.references == 1) idRecords.addId(value, host);
  } else if (type == "IDREF") {
    if (spec.references == 0) {
      // With references off, the tokens are kept as plain values under the attribute and no record
      // is made.
      splitAndStoreAttribute(host, am, arrow, value, spec, InternalName::LiteralType);
      return;
    }
    InternalName whole = stringOf(value);
    // `am` itself is replaced, because the record must hold the final method: resolveReferences
    // inserts with it as it stands and adds no prefix.
    if (!isNil(spec.prefix)) am = prefixed(spec, am);
    omAccess->insert(am, InternalName::SGMLattr, InhMember);
    omAccess->insertProp(host, xmlIdrefMethod, &am, 1, MtSet, whole);
    // The value "a b" is kept whole as one string under xml_idref and gives two records, one for
    // each ID. Empty tokens between adjoining blanks are passed over.
    const std::string_view tokens = value;
    std::string_view::size_type start = 0;
    for (;;) {
      const std::string_view::size_type blank = tokens.find(' ', start);
      const std::string_view token = tokens.substr(start, blank == std::string_view::npos ? blank : blank - start);
      if (!token.empty()) idRecords.addIdref(host, am, arrow, token);
      if (blank == std::string_view::npos) break;
      start = blank + 1;
    }
  }
}

void NsgmlHandler::storeAttributeValue(InternalName& host, InternalName& am, MethodType arrow, std::string& value,
                                       const ParseModeSpec& spec, const InternalName& cls) {
  InternalName object;
  // Mode 3 keeps each value as a string. In the other modes the class decides: one below
  // LiteralType gives a literal, which may become a number, and any other gives the object named
  // by the value.
  if (spec.mode == 3)
    object = stringOf(value);
  else if (omAccess->isarelation(cls, InternalName::LiteralType, InhSubclass))
    object = literalOf(value);
  else
    object = omAccess->mapStrToObj(value, InternalName::FunctionSym);
  const InternalName m = isNil(spec.prefix) ? am : prefixed(spec, am);
  if (object.getType() != InternalName::StringValue) keepWrittenNumber(host, m, object, value);
  omAccess->insertProp(host, m, nullptr, 0, arrow, object);
  omAccess->insert(m, InternalName::SGMLattr, InhMember);
}

void NsgmlHandler::splitAndStoreAttribute(InternalName& host, InternalName& am, MethodType arrow,
                                          std::string& value, const ParseModeSpec& spec, const InternalName& cls) {
  // An empty value has no blank and is stored once as it is, so the attribute is not lost. A value
  // of a single blank yields two empty tokens and stores nothing.
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type blank = value.find(' ', start);
    std::string token = value.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    // Two blanks in a row give an empty token, which stores nothing.
    if (!token.empty() || (start == 0 && blank == std::string::npos)) storeAttributeValue(host, am, arrow, token, spec, cls);
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
}

// ---- Signatures.

void NsgmlHandler::lookupSignature(const InternalName& hostClass, const InternalName& method,
                                   const ParseModeSpec& spec, MethodType& arrow, InternalName& resultClass) {
  // The top level has no element class to search with, so the link to the root is single-valued
  // and its class is ObjectType.
  if (hostClass == rootObject) {
    arrow = MtFunc;
    resultClass = InternalName::ObjectType;
    return;
  }
  InternalName m = method;
  if (!isNil(spec.prefix)) {
    if (!omAccess->giveResult(spec.prefix, method, nullptr, 0, MtFunc, m)) {
      CentralErrorHandler.Report(Error(5, 1, Error::Warning, "Undefined MethodClass",
                                       "Undefined Method Application " + printed(spec.prefix) + " " + printed(method),
                                       "NsgmlHandler::lookupArrowType", ""));
      m = InternalName::UndefinedObject;
    }
  }
  // Each pair gives the signature arrow to search for and the data arrow to store with.
  // Single-valued signatures come first, so they win when a class has both kinds for a method.
  const std::pair<MethodType, MethodType> tries[] = {{MtFuncSig, MtFunc}, {MtSetSig, MtSet}};
  for (const auto& [signature, data] : tries) {
    InternalName pattern[3] = {hostClass, m, InternalName::UndefinedObject};
    set<InternalName>* lowest = getLowestClasses(omAccess->match(signature, pattern, 3, nullptr));
    const bool found = !lowest->empty();
    if (found) {
      // Several unrelated classes may remain, and one of them is taken.
      resultClass = lowest->choose();
      arrow = data;
    }
    // getLowestClasses hands over a set made with new, so it is deleted here whether or not
    // anything was found.
    delete lowest;
    if (found) return;
  }
  UndefinedSignatureError(hostClass, method);
  // The undefined class makes the callers fall back, storeChild to the element's name and
  // doAttribute to LiteralType.
  resultClass = InternalName::UndefinedObject;
  arrow = MtSet;
}

// Keeps the classes in the result column that have no other found class below them: from person
// and student, with student a subclass of person, only student remains. The iterator may be null,
// which gives an empty set, and is released here; the caller owns the returned set.
set<InternalName>* NsgmlHandler::getLowestClasses(Iterator* it) {
  std::vector<InternalName> all;
  if (it) {
    for (int more = it->first(); more; more = it->next()) all.push_back(it->atColumn(3));
    MemoryManager::release(it);
  }
  // std::unique drops only adjoining duplicates, so the sort has to come first.
  std::sort(all.begin(), all.end(), [](const InternalName& a, const InternalName& b) { return compare(a, b) < 0; });
  all.erase(std::unique(all.begin(), all.end()), all.end());
  auto* result = new set<InternalName>();
  for (const InternalName& y : all) {
    bool above = false;
    for (const InternalName& x : all)
      if (x != y && omAccess->isarelation(x, y, InhSubclass)) {
        above = true;
        break;
      }
    if (!above) result->insert(y);
  }
  return result;
}

void NsgmlHandler::UndefinedSignatureError(const InternalName& hostClass, const InternalName& method) {
  CentralErrorHandler.Report(Error(5, 1, Error::Warning, "Signature not Found",
                                   "Undefined Signature: " + printed(hostClass) + "." + printed(method) +
                                       ". Assuming setData.",
                                   "NsgmlHandler::lookupSignature", ""));
}

// ---- References.

InternalName NsgmlHandler::resolveReference(std::string_view id) { return idRecords.find(id); }

void NsgmlHandler::resolveReferences(const ParseModeSpec& spec) {
  // The document's own IDREFs come first. An ID without an element is reported as an error, and
  // the loop goes on with the next record.
  for (const XMLidrefEntry& entry : idRecords.giveIdrefs()) {
    const std::string_view id = idRecords.idOf(entry);
    const InternalName target = resolveReference(id);
    if (target != InternalName::UndefinedObject)
      omAccess->insertProp(entry.host, entry.method, nullptr, 0, entry.arrowType, target);
    else
      CentralErrorHandler.Report(Error(5, 1, Error::RealError, "Undefined Reference",
                                       "undefined Reference " + std::string(id), "NsgmlHandler::resolveReferences",
                                       ""));
  }
  // Inheritable references of the whole object base, against this document's IDs.
  struct Row {
    InternalName host, argument, value;
  };
  for (MethodType arrow : {MtFuncInherit, MtSetInherit}) {
    InternalName pattern[4] = {InternalName::UndefinedObject, xmlIdrefMethod, InternalName::UndefinedObject,
                               InternalName::UndefinedObject};
    // The rows are copied and the iterator is released before anything is inserted, because the
    // results are stored with the same arrow that is being matched.
    std::vector<Row> rows;
    if (Iterator* it = omAccess->match(arrow, pattern, 4, nullptr)) {
      for (int more = it->first(); more; more = it->next())
        rows.push_back({it->atColumn(1), it->atColumn(3), it->atColumn(4)});
      MemoryManager::release(it);
    }
    for (const Row& row : rows) {
      std::vector<InternalName> values;
      // A single-valued row holds the value itself, while a set-valued row holds a set whose
      // members are fetched one by one.
      if (arrow == MtFuncInherit) {
        values.push_back(row.value);
      } else if (Iterator* members = omAccess->getSetIterator(row.value, nullptr)) {
        for (int more = members->first(); more; more = members->next()) values.push_back(members->atColumn(1));
        MemoryManager::release(members);
      }
      for (const InternalName& v : values) {
        if (v.getType() != InternalName::StringValue) continue;
        const std::string text = printed(v);
        if (text.size() < 2) continue;
        // Cuts off the quotes: a printed string of four characters, a1 within quotes, is looked up
        // as a1. An ID that is not found is passed over without a report, as the rows come from
        // the whole object base and not from this document alone.
        const InternalName target = resolveReference(std::string_view(text).substr(1, text.size() - 2));
        if (target != InternalName::UndefinedObject)
          storeResolvedInheritableReference(spec, row.host, row.argument, arrow, target);
      }
    }
  }
}

void NsgmlHandler::storeResolvedInheritableReference(const ParseModeSpec& spec, InternalName host,
                                                     InternalName method, MethodType arrow,
                                                     const InternalName& target) {
  // Searches backwards for the objects that have `method` as the value of a single-valued method.
  // For a prefixed attribute method these include its prefix.
  InternalName pattern[3] = {InternalName::UndefinedObject, InternalName::UndefinedObject, method};
  std::vector<InternalName> owners;
  if (Iterator* it = omAccess->match(MtFunc, pattern, 3, nullptr)) {
    for (int more = it->first(); more; more = it->next()) owners.push_back(it->atColumn(1));
    MemoryManager::release(it);
  }
  // A method that is nobody's value carries no prefix, so the target is stored at once.
  if (owners.empty()) {
    omAccess->insertProp(host, method, nullptr, 0, arrow, target);
    return;
  }
  // An attribute made as p.href is resolved only for a document stored with the prefix p; under
  // another prefix the target is not inserted.
  for (const InternalName& owner : owners)
    if (owner == spec.prefix) omAccess->insertProp(host, method, nullptr, 0, arrow, target);
}

int NsgmlHandler::accessDTD(InternalName& doc, const ParseModeSpec& spec) {
  InternalName url = InternalName::UndefinedObject;
  for (const char* key : {"systemurl", "publicurl"}) {
    InternalName pattern[3] = {doc, omAccess->mapStrToObj(key, InternalName::FunctionSym),
                               InternalName::UndefinedObject};
    if (Iterator* it = omAccess->match(MtSet, pattern, 3, nullptr)) {
      // Only the first match is read, and only the first member of its set is taken as the url.
      if (it->first()) {
        if (Iterator* members = omAccess->getSetIterator(it->atColumn(3), nullptr)) {
          if (members->first()) url = members->atColumn(1);
          MemoryManager::release(members);
        }
      }
      MemoryManager::release(it);
    }
    // The system url serves when the declaration names both.
    if (url != InternalName::UndefinedObject) break;
  }
  // Answers 0 when the document names no DTD and 1 once its dtd link is stored.
  if (url == InternalName::UndefinedObject) return 0;
  // The path always has two arguments; an absent prefix is passed as nilsym, even if the
  // specification holds a default-made name.
  InternalName args[2] = {InternalName::dtd, isNil(spec.prefix) ? InternalName::nilsym : spec.prefix};
  InternalName dtdObject;
  omAccess->insertPath(url, InternalName::parse, args, 2, MtFunc, dtdObject);
  omAccess->insertProp(doc, InternalName::dtd, nullptr, 0, MtFunc, dtdObject);
  return 1;
}


}  // namespace tarno
