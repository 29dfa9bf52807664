// The access layer of the document configuration. Over the web layer it
// inserts facts along the navigation axes of Wexa paths, so that rule heads
// build document nodes of the same shape the document store writes:
//
//   p[E ->> x], x : E, a document parent link from x to p, E : tag, E :: node
//
// and a literal held by an element becomes a text node N (an annotated
// literal standing for it) with N[text() -> literal]. Its active methods are
// those of documents: parse@(xml[, F]), parse@(dtd[, F]) and, for facts
// stored before their host became a url, parse@(prolog); a document node
// exports itself with export@(A, F). Fetched documents get no metadata facts,
// only a class (webdoc, dtddoc or xmldoc). Axis atoms are matched over the
// stored documents.
#pragma once

#include <span>
#include <string>
#include <utility>

#include "platform/Containers.h"
#include "platform/HashedNumbers.h"
#include "runtime/Meta.h"
#include "xml/web/WebOMAccess.h"

namespace tarno {

class XMLOMAccess : public WebOMAccess {
 public:
  // Over an object base (one reference), built as a web layer.
  explicit XMLOMAccess(OM* om);
  ~XMLOMAccess() override;

  // The class object's name and commands ("new" over one "OM").
  static constexpr const char* shellClassName = "XMLOMAccess";
  static std::span<const Command<FLSysObject>> classCommands();

  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;

  // Modes 1 (F-Logic facts) and 3 (signatures) write facts with the arrows
  // of this configuration, modes 2 (XML) and 4 (one document) write stored
  // documents as XML; other modes write nothing.
  void exportOM(OutputMode mode, const std::string& fileName, const std::string& rootName,
                const std::string& idText, const std::string& object) override;
  using OMAccess::exportOM;

  // The web layer's fetch without metadata facts: the document gets its
  // class (mode 1 webdoc, 2 dtddoc, 6 xmldoc) and is parsed (modes 1, 6) or
  // mapped to signatures (mode 2).
  int accessWeb(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc) override;
  // The DTD in `file` as class signatures with method prefix `prefix`.
  void DTDParsing(const InternalName& doc, std::string& file, const InternalName& prefix) override;

  // A fact just inserted: export@(A, F) on a document node with F a string
  // exports the node into F; parse@(xml|dtd[, F]) on a url fetches.
  void checkActiveMethodCall(const InternalName& host, const InternalName& method, InternalName* args, int n,
                             MethodType type, const InternalName& result) override;
  // A new url member: its stored facts parse@(prolog|dtd|xml) and
  // parse@(dtd, F), in the order stored.
  void checkActiveMethods(const InternalName& x) override;
  // The parse mode of parse@(prolog|xml|dtd[, F]), then the fetch.
  void exploreWebPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                      const InternalName& result) override;

  // ---- Insertion along a navigation axis (the head insertion's).
  // host.method@(args) along `axis`: "->>" makes a fresh child node on every
  // call (the out-parameter), "->", "*->" and arithmetic the path's value.
  // Nonzero when the object base changed.
  virtual int insertPath(InternalName host, const InternalName& method, InternalName* args, int n,
                         MethodType type, Axis axis, InternalName& result);
  // host[method@(args) arrow value] along `axis`; the number of new facts.
  virtual int insertProp(InternalName host, const InternalName& method, InternalName* args, int n,
                         MethodType type, Axis axis, const InternalName& value);
  // The set form: the members become children of the host (literals stay
  // values); nonzero when the object base changed.
  virtual int insertProp(InternalName host, const InternalName& method, InternalName* args, int n,
                         MethodType type, Axis axis, set<InternalName>& values);
  using WebOMAccess::insertPath;
  using WebOMAccess::insertProp;

  // Also forgets the text nodes made.
  int clear() override;

 private:
  // The text node of host.method@(args) recorded with `literal`, made when
  // there is none; `made` tells which.
  InternalName textNode(const InternalName& host, const InternalName& method, InternalName* args, int n,
                        MethodType type, const InternalName& literal, bool& made);
  // host[text() arrow value]: the host becomes (or stays) an annotated
  // literal recording the text.
  int insertText(const InternalName& host, MethodType type, const InternalName& value);
  // The document node export@(A, F) asks for.
  void exportNode(const InternalName& node, const InternalName& docType, const InternalName& file);
  // host holds node as a value of method (no arguments) with the arrow.
  bool holdsValue(const InternalName& host, const InternalName& method, MethodType type, const InternalName& node);

  // The text nodes made for methods without arguments, by a hash of host,
  // method, arrow and literal: a host with many texts under one method finds
  // its node without reading them all. A node is filed by its key (text nodes
  // are plain objects from the counter), and a node found is taken only when
  // the host holds it for the literal, so entries that share a hash, or whose
  // node an equality replaced, are passed by.
  static std::uint32_t textKeyHash(const InternalName& host, const InternalName& method, MethodType type,
                                   const InternalName& literal);
  HashedNumbers textNodes;
};

using XMLOMAccessMeta = Meta<XMLOMAccess>;

}  // namespace tarno
