// The document loader's parsing half: it keeps the parser settings the user
// gives (written as a catalog file), runs the in-process parser on a local
// document into an ESIS file, and reads that file back into an element tree.
// What the reader learns of the document type goes to `storeDocTypeFacts`,
// which the document store fills in.
#pragma once

#include <cstdint>
#include <istream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "access/IdentifierTable.h"
#include "language/vocabulary/InternalName.h"
#include "language/vocabulary/LanguageEnums.h"
#include "runtime/ManagedObject.h"
#include "xml/documents/XMLidIndex.h"
#include "xml/sgml/NsgmlWrapper.h"
#include "xml/sgml/SGMLTreeElem.h"
#include "xml/web/ParseModeSpec.h"

namespace tarno {

class IgnoreTable;
class Iterator;
class OMAccess;

class NsgmlHandler : public ManagedObject {
 public:
  NsgmlHandler();
  // Removes the ESIS file.
  ~NsgmlHandler() override;

  // Catalog settings: each replaces its entry and rewrites the catalog file.
  virtual void setDtdFile(const std::string& publicId, const std::string& file);
  virtual void setDclFile(const std::string& file);
  virtual void setEntFile(const std::string& publicId, const std::string& file);
  virtual void setDocType(const std::string& name, const std::string& file);
  virtual void setTagFile(const std::string& file);
  // Put in front of the ESIS file's name without a separator.
  virtual void setTmpDir(const std::string& dir);
  // Empty: the parser's messages go to /dev/null.
  virtual void setSgmlErrFile(const std::string& file);

  // Writes the catalog file anew: four lines, mode 0664.
  void recreateCatalog();

  // Parses the local file `file` and reads the ESIS stream back. A `remote`
  // document (one not named by a file: URL) may make the parser read only
  // itself, the shipped declaration and catalog, the catalog file and the
  // files its entries name. The HTML form of the vector is used when the
  // name contains ".htm" or `html` is set. A local `file` that is a copy of
  // the document at the path `origin` reads what the document names
  // relatively from the document's folder. Answers the tree (the caller owns
  // it) or null when the ESIS file could not be written or read or the
  // document was refused before parsing; problems are reported.
  SGMLTreeElem* parseDocument(const std::string& file, bool remote, bool html = false,
                              const std::string& origin = "");

  // The name the messages of the next parse give the document (the url as
  // the user wrote it) in place of its local copy; a parse forgets it.
  void setDocumentName(const std::string& name) { documentName = name; }

  // Parses the fetched document in `file` for the document object `doc` and
  // stores what the parse mode asks for; the URL parts name its origin.
  // (The document store fills this in; until then a fetched document is
  // recorded with its metadata only.)
  virtual void parseWebdoc(const InternalName& doc, std::string& file, const ParseModeSpec& spec,
                           std::string& scheme, std::string& host, std::string& path);

  // The parser's argument vector for `file`: the XML form, or the HTML form
  // (two catalog options "-c" and the catalog file, no output option).
  std::vector<std::string> argumentVector(const std::string& file, bool html) const;

  // The document-type facts of a declaration with an external subset:
  // its name and identifiers ("" when absent), stored on the current document
  // with the urls of the identifiers (nothing without an access layer).
  virtual void storeDocTypeFacts(const std::string& name, const std::string& systemId,
                                 const std::string& publicId);

  // ESIS reader. `init_get_line` primes the look-ahead; `parseStream` reads
  // one element with what precedes it.
  void init_get_line(std::istream& in);
  void get_next_line(std::istream& in, char& code, std::string& rest);
  bool seek_next(char& code) const;
  bool seek_next_ok(char code) const;
  static void getline(std::istream& in, std::string& line, char delimiter);
  SGMLTreeElem* parseStream(std::istream& in);
  // Resets `outputInvalid` and the look-ahead, primes the reader and reads
  // the stream's element (`htmlMode` is left as the caller set it).
  SGMLTreeElem* readEsis(std::istream& in);

  // ---- Between reading and storing (the document store).
  // The access layer that stores documents (not owned; it owns the handler).
  virtual void setAccess(OMAccess* access);
  // Reads a tag file into a new table and installs it; an unreadable file
  // is reported and leaves the table empty.
  void loadIgnoreTable(const char* fileName);
  // Gives the elements and attributes under `elem` the flags of the table.
  void remove_ignores(SGMLTreeElem* elem);
  // Stores the title, address and href specials of the tree, bottom-up, as
  // facts of the current document.
  void do_special_html(SGMLTreeElem* elem);
  void addDefaultProperty(std::string name, SGMLTreeElem* elem);
  void addHrefs(SGMLTreeElem* elem, std::string href);
  // The string object of the absolute url for a link of the current document.
  InternalName createNewUrl(std::string& link);
  // The document and the parts of its URL that specials and links refer to.
  void setDocument(const InternalName& doc, const std::string& scheme, const std::string& host,
                   const std::string& path);
  IgnoreTable* giveIgnoreTable() const { return ignoreTable; }
  // Destroys the tag table.
  void dropIgnoreTable();

  // ---- Storing (the document store). Step 13 of a parse: the tree under the
  // wrapper `top` stored as the parse mode asks, references resolved.
  void storeDocument(SGMLTreeElem* top, const ParseModeSpec& spec);
  // Storing while reading: the root element's children are stored as the
  // reader completes them, each released at once, so that the whole tree
  // never lives beside the facts made of it. The facts and the order in
  // which their objects are made are those of storeDocument.
  // Whether the reader stores the root element `root` whose name it has
  // just read (and whose children follow): only when parseWebdoc asked for
  // it (`streamSpec`) and no step between reading and storing needs the
  // whole tree.
  bool beginStoringRoot(SGMLTreeElem* root);
  // Stores the child the reader has just added to the root and releases it.
  void storeRootChild(SGMLTreeElem* root);
  // What storing the root needs before its first child: whether it holds
  // an element (its blank texts are then left out) and its direct texts,
  // read from the ESIS file at `path` by the reader's rules. Answers
  // whether the reader will read the root whole without finding the stream
  // invalid; only then are the root's children stored as they are read, so
  // that every warning of the store still follows the reader's.
  struct RootContent {
    bool elementChild = false;
    std::vector<std::string> texts;
  };
  bool scanRootContent(const std::string& path, RootContent& content) const;
  // Fetches the DTD the document's type declaration names (its system url,
  // else its public url) through doc's url and records it as doc[dtd -> R].
  // Answers 0 when the document names no DTD url.
  int accessDTD(InternalName& doc, const ParseModeSpec& spec);
  void storeLegacyKarminTreeIntoOM(const InternalName& node, const InternalName& method, SGMLTreeElem* elem,
                                   const ParseModeSpec& spec, int& counter);
  void storeSGMLTreeIntoOM(InternalName& host, const InternalName& hostClass, SGMLTreeElem* elem,
                           const ParseModeSpec& spec, int& counter);
  // Both answer whether the facts the access layer's element index stands
  // for were stored: host[method ->> child] with a parent link from child to
  // host, and obj : cls.
  bool insertNodeIntoTree(SGMLTreeElem* elem, const InternalName& host, const InternalName& hostClass,
                          InternalName& child, const InternalName& method, int& counter, const ParseModeSpec& spec);
  bool insertIsaIntoTree(const InternalName& cls, const InternalName& obj, const ParseModeSpec& spec);
  void doAttributes(InternalName& host, InternalName& hostClass, SGMLTreeElem* elem, const ParseModeSpec& spec);
  void doAttribute(InternalName& host, InternalName& hostClass, SGMLTreeAttr* attr, const ParseModeSpec& spec);
  void storeAttributeValue(InternalName& host, InternalName& am, MethodType arrow, std::string& value,
                           const ParseModeSpec& spec, const InternalName& cls);
  void splitAndStoreAttribute(InternalName& host, InternalName& am, MethodType arrow, std::string& value,
                              const ParseModeSpec& spec, const InternalName& cls);
  // The arrow and class the signatures give `method` under `hostClass`.
  void lookupSignature(const InternalName& hostClass, const InternalName& method, const ParseModeSpec& spec,
                       MethodType& arrow, InternalName& resultClass);
  // The result classes (third column) that are no superclass of another;
  // releases the iterator, the caller owns the set.
  set<InternalName>* getLowestClasses(Iterator* it);
  void UndefinedSignatureError(const InternalName& hostClass, const InternalName& method);
  void resolveReferences(const ParseModeSpec& spec);
  // The object of the first ID record for `id`, or the undefined object.
  InternalName resolveReference(std::string_view id);
  void storeResolvedInheritableReference(const ParseModeSpec& spec, InternalName host, InternalName method,
                                         MethodType arrow, const InternalName& target);

  static void parse_attribute(std::string& name, std::string& type, std::string& value, std::string& rest);
  static void parse_processing_instruction(std::string& target, std::string& text, std::string& rest);
  static void parse_dtd_decl(std::string& name, std::string& rest);
  static void parse_externalID(std::string& id, std::string& rest);

  bool giveHtmlMode() const { return htmlMode; }
  bool giveOutputInvalid() const { return outputInvalid; }
  const std::string& giveCatalogFile() const { return catalogFile; }
  const std::string& giveTagFile() const { return tagFile; }
  std::string giveEsisPath() const;
  NsgmlWrapper& giveWrapper() { return wrapper; }

  // Where the shipped SGML declaration and catalog for XML live.
  static std::string sgmlDataDir();
  // Elements nested deeper are not read (nor written by the parser run).
  static constexpr unsigned MaxDepth = 1024;
  // A start tag with more attribute assignments is refused before parsing.
  static constexpr unsigned MaxAttributes = 4096;

 protected:
  bool htmlMode = false;
  bool outputInvalid = false;
  bool atEnd = false;
  std::string currentLine;
  std::string dtdEntry;
  std::string dclEntry;
  std::string entEntry;
  std::string docTypeEntry;
  std::string tagFile;
  std::string catalogFile = ".catalog";
  std::string esisFile;
  std::string tmpDir;
  std::string errorFile;
  std::string documentName;
  NsgmlWrapper wrapper;

  OMAccess* omAccess = nullptr;
  InternalName documentObject;
  std::string baseScheme;
  std::string baseHost;
  std::string basePath;
  IgnoreTable* ignoreTable = nullptr;
  InternalName hrefsMethod;
  InternalName rootObject;
  InternalName childMethod;
  InternalName pcdataMethod;
  InternalName xmlIdMethod;
  InternalName xmlIdrefMethod;
  InternalName methodArgs[2];

 private:
  SGMLTreeElem* parseStream(std::istream& in, unsigned depth);
  void initStoreObjects();
  void releaseIdRecords();
  // The first and last steps of storing a document (storeDocument).
  void beginStore(const ParseModeSpec& spec);
  void endStore(const ParseModeSpec& spec);
  // After the reader has stored the root's children: stores the root's
  // class facts and attributes, links it to the document and ends the
  // store as storeDocument does.
  void finishStoringRoot(SGMLTreeElem* root);
  // Marks x as the annotated literal of an element's direct text, if any.
  void annotateWithText(InternalName& x, const std::string& direct);
  // The facts of a stored element after its content: its class, its
  // attributes and its link from host.
  void finishElement(const InternalName& host, const InternalName& hostClass, SGMLTreeElem* elem, InternalName& x,
                     InternalName& c, const InternalName& t, int& counter, const ParseModeSpec& spec);
  // The root element being stored while read.
  const ParseModeSpec* streamSpec = nullptr;
  struct RootInStore {
    bool active = false;
    const ParseModeSpec* spec = nullptr;
    InternalName object, cls, name;
    int counter = 0;
    bool skipBlankText = false;
  } rootInStore;
  // Forgets the names, classes and literal one document's store remembers.
  void forgetStoredNames();
  // One child of a stored element (storeSGMLTreeIntoOM), and its release.
  void storeChild(InternalName& host, const InternalName& hostClass, SGMLTreeElem* child, const ParseModeSpec& spec,
                  int& counter, bool skipBlankText);
  void releaseStored(SGMLTreeElem* child);
  // The object of a folded document name; a reserved class name gets "_".
  InternalName objectNamed(const std::string& name);
  InternalName stringOf(const std::string& text);
  InternalName literalOf(const std::string& text);
  // host[method ... literal] stores `text` as the number `literal`: the
  // access layer keeps the text when the number prints otherwise.
  void keepWrittenNumber(const InternalName& host, const InternalName& method, const InternalName& literal,
                         const std::string& text);
  // The path object prefix.method of the parse mode's prefix.
  InternalName prefixed(const ParseModeSpec& spec, const InternalName& method);
  std::string printed(const InternalName& x);

  // The IDs of the document being stored, each with the object that carries
  // it first, and its IDREF tokens in document order.
  XMLidIndex idRecords;
  // Reserved names already warned about in this document.
  std::set<std::string> reservedWarned;
  // The objects of the element and attribute names met in this document:
  // each name is looked up once, not once per element.
  std::unordered_map<std::string, InternalName> namedObjects;
  // The element classes whose facts C : tag and C :: node this document has
  // stored already: every further element of the class repeats them.
  IdentifierTable<char> classesStored;
  // The literal of the last text asked for.
  std::string lastLiteralText;
  InternalName lastLiteral = InternalName::UndefinedObject;
  int releasedSinceCollection = 0;
  void skipToEnd();
  // What a message calls the document of the local file `file`.
  const std::string& shownName(const std::string& file) const {
    return documentName.empty() ? file : documentName;
  }
  std::set<std::string> remoteAllowList(const std::string& file) const;
  static bool tooManyAttributes(const std::string& file);

  // The files the catalog entries name, as given (dcl, dtd, ent, doctype).
  std::string entryFiles[4];
};

}  // namespace tarno
