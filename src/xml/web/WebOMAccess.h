// The access layer that knows about the Web. Strings that are members of the
// class url name documents; some of their "->" facts are active: inserting
// one (or making its host a url later) fetches the document the string names,
// parses it and stores it under the fact's value, all inside the insertion.
// Everything else is the plain access layer's. The document configuration's
// layer derives from this one and replaces the active methods, the fetch and
// the DTD mapping; the hooks here reach them virtually.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "access/OMAccess.h"
#include "platform/Containers.h"
#include "platform/url/UrlRequest.h"
#include "runtime/Meta.h"
#include "xml/web/ParseModeSpec.h"

namespace tarno {

class InternalDTD;
class NsgmlHandler;
class DTDParser;
struct FileInfo;

class WebOMAccess : public OMAccess {
 public:
  // Over an object base (one reference): the web objects are made at once.
  explicit WebOMAccess(OM* om);
  // Deletes every temporary document file.
  ~WebOMAccess() override;

  // The class object's name and commands ("new" over one "OM").
  static constexpr const char* shellClassName = "WebOMAccess";
  static std::span<const Command<FLSysObject>> classCommands();

  // The parser settings, "rootFlagOn"/"rootFlagOff", the temporary
  // directory and the web trace; other names go to the plain access layer.
  FLSysObject* methodCall(const std::string& name, ArgList* arguments) override;
  void print(OutputChannel& channel) const override;
  int isA(const std::string& className) const override;
  void help() const override;

  // Empties the object base, forgets the fetched documents (deleting their
  // files) and makes the web objects again. Settings stay.
  int clear() override;

  // ---- The insert hooks (active methods).
  // Only arrows 0 to 8; a new "->" fact is checked for an active method.
  int insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n,
                 MethodType type, const InternalName& value) override;
  using OMAccess::insertProp;
  // "->", "*->" and arithmetic only; a new "->" path is checked with the
  // path object as its value.
  int insertPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                 MethodType type, InternalName& result) override;
  // A new membership of a url object, or a new subclass of url, checks the
  // url objects concerned for stored active facts.
  int insert(const InternalName& x, const InternalName& c, InheritanceType kind) override;
  using OMAccess::insert;
  // Merges the pending equalities one at a time, checking every merged url
  // object; nonzero when something was merged.
  int makeEqual() override;
  using OMAccess::makeEqual;

  // No argument: the web trace on or off (null and a report with any).
  OMAccess* debugOn(ArgList* arguments) override;
  virtual OMAccess* debugOff(ArgList* arguments);
  using OMAccess::debugOff;

  // 1 and the temporary file of a fetched document; 0 (name untouched) for
  // anything else.
  int getFilename(const InternalName& document, std::string& name) override;

  // ---- Fetching and the DTD mapping (filled by the fetch and the mapping).
  // Fetches the document `url` names for `doc` as `spec` says, once per
  // document object; 0 when nothing was started.
  virtual int accessWeb(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc);
  // The steps every layer's fetch starts with: the temporary copy, the
  // record of the document, the load and the error facts. 0 or 1 when the
  // fetch ends there (accessWeb's answer), -1 when `info`'s file holds the
  // document.
  int fetchDocument(const InternalName& url, const InternalName& doc, FileInfo& info);
  // doc : docClass (and docClass :: webdoc), then the DTD mapping (mode 2)
  // or the parse of `info`'s file, whose messages name `info`'s url.
  void storeDocument(const InternalName& doc, const InternalName& docClass, const ParseModeSpec& spec,
                     const FileInfo& info);
  // Maps the DTD in `file` to class signatures with method prefix `prefix`.
  virtual void DTDParsing(const InternalName& doc, std::string& file, const InternalName& prefix);
  // Parses the DTD in `file` with the layer's DTD parser; the caller owns the
  // result (null when nothing was parsed).
  virtual InternalDTD* doParseDTD(std::string& file);
  // Splits and checks the URL text of `url` and loads the document into
  // `info`'s temporary file; 0 (with a report) when the URL is unusable.
  virtual int doAccessWeb(FSymbol& url, FileInfo& info);
  // Opens `file` afresh for `info`, makes the checks before loading and loads
  // `url`; 0 when the file cannot be written or the load failed on our side.
  virtual int loadUrlToFile(const char* url, UrlRequest* transfer, const char* file,
                            leda_list<std::string>& errors, std::string& scheme, FileInfo& info);
  // Takes the metadata from the HTTP header at the start of the file and
  // takes the header out of it.
  virtual void scanHttpHeader(FileInfo& info);
  // The string object of a text that the fetch keeps in its double quotes
  // (errors, metadata); what stands after the closing quote, such as the
  // blank behind "internal error while accessing", is no part of it.
  InternalName quotedTextObject(const std::string& text);
  // A file: url made from a link or document type of a remote document: its
  // fetch is refused, so no remote document makes tarno read a local file.
  void refuseLocalUrl(const InternalName& url);

  // The built-in objects of the Web, the parser handler and the DTD parser
  // (both made once per layer).
  virtual void initObjects();
  // Deletes every recorded temporary file and forgets the fetched documents.
  virtual void clearWebStuff();

  // ---- Active methods.
  // A "->" fact just inserted: hands a fact of an active pattern on to
  // exploreWebPath.
  virtual void checkActiveMethodCall(const InternalName& host, const InternalName& method, InternalName* args,
                                     int n, MethodType type, const InternalName& result);
  // An object that is now a url member: its stored active facts, in order.
  virtual void checkActiveMethods(const InternalName& x);
  // The parse mode of one active fact, then the fetch.
  virtual void exploreWebPath(const InternalName& host, const InternalName& method, InternalName* args, int n,
                              const InternalName& result);

  // ---- Settings, passed on to the parser handler unchecked.
  virtual void setDtdFile(std::string& publicId, std::string& file);
  virtual void setDclFile(std::string& file);
  virtual void setEntFile(std::string& publicId, std::string& file);
  virtual void setDocType(std::string& name, std::string& file);
  virtual void setTagFile(std::string& file);
  virtual void unsetTagFile();
  virtual void setSgmlErrFile(std::string& file);
  virtual void unsetSgmlErrFile();
  virtual OMAccess* rootFlagOn();
  virtual OMAccess* rootFlagOff();
  virtual void setTmpDir(std::string& dir);
  // Writes the temporary directory on systemChannel, no line end.
  virtual void showTmpDir();

  // ---- A document parse and the fetches it asks for. The parser handler
  // serves one document at a time: while `parse` runs, the fetches that the
  // facts it stores make active wait (DTDs excepted, which the parse itself
  // needs) and run after it, in the order asked.
  void runParse(const std::function<void()>& parse);
  // Fetches at once, or after the running parse (see runParse).
  void requestAccess(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc);

  void holdActiveMethods(bool held) override { activeMethodsHeld = held; }

  // What the shell and the tests read.
  int giveTraceWeb() const { return traceWeb; }
  int giveRootFlag() const { return rootFlag; }
  int giveFetchCount() const { return fetchCount; }
  const std::string& giveProcessTag() const { return processTag; }
  const std::string& giveTmpDir() const { return tmpDir; }
  const std::string& giveWorkingDir() const { return workingDir; }
  NsgmlHandler* giveSgmlHandler() const { return sgmlHandler; }
  DTDParser* giveDtdParser() const { return dtdParser; }
  const leda_dictionary<InternalName, std::string>& giveDocumentFiles() const { return documentFiles; }

 protected:
  static const Command<WebOMAccess> webCommands[];

  // x holds a stored "->" fact with method get or parse (any arity): only
  // then can x have an active method.
  bool holdsActiveCandidate(const InternalName& x);
  // Whether an insert that answered `answer` may have stored a new fact whose
  // active methods are to be acted on: while the store records deltas, a new
  // fact can answer 0, and an active fact must be acted on all the same (a
  // document already fetched is not fetched again); while active methods are
  // held, none is.
  bool mayHaveChanged(int answer) const {
    return !activeMethodsHeld && (answer > 0 || (om && om->isRecording()));
  }
  // See holdActiveMethods.
  bool activeMethodsHeld = false;

  int traceWeb = 0;
  int rootFlag = 0;
  // Document object -> its temporary file; an entry: fetched.
  leda_dictionary<InternalName, std::string> documentFiles;
  int fetchCount = 0;
  std::string processTag;
  // The URL parts of the latest fetch.
  std::string urlScheme;
  std::string urlHost;
  std::string urlPath;
  std::string tmpDir;
  std::string workingDir;
  // Method names of the metadata facts and the document classes.
  InternalName titleMethod;
  InternalName modifMethod;
  InternalName lengthMethod;
  InternalName typeMethod;
  InternalName hrefsMethod;
  InternalName errorMethod;
  InternalName addressMethod;
  InternalName fileMethod;
  InternalName webdocClass;
  InternalName sgmldocClass;
  InternalName xmldocClass;
  InternalName dtddocClass;
  NsgmlHandler* sgmlHandler = nullptr;
  DTDParser* dtdParser = nullptr;
  // The one transfer handle, reused for every fetch.
  std::unique_ptr<UrlRequest> request = std::make_unique<UrlRequest>();
  // file: urls that only a remote document named (emptied by clear).
  leda_dictionary<InternalName, int> refusedLocalUrls;

 private:
  struct PendingFetch {
    InternalName url;
    ParseModeSpec spec;
    InternalName doc;
  };
  // Document parses running (nested through DTDs) and the fetches waiting
  // for the outermost to end.
  int parseDepth = 0;
  bool runningPending = false;
  leda_list<PendingFetch> pendingFetches;
};

using WebOMAccessMeta = Meta<WebOMAccess>;

}  // namespace tarno
