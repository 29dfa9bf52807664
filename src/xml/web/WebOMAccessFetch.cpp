// Fetching the document a url object names: the temporary copy, the checks,
// the load, the HTTP header scan, the error and metadata facts of the
// document object, and the hand-over to the parser or the DTD mapping.
#include "xml/web/WebOMAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include "language/vocabulary/SymTab.h"
#include "platform/url/Url.h"
#include "platform/url/UrlRequest.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/Flags.h"
#include "runtime/OutputChannel.h"
#include "xml/sgml/NsgmlHandler.h"
#include "xml/web/DocumentDecoding.h"
#include "xml/web/FileInfo.h"

namespace tarno {

namespace {

void reportUnable() {
  CentralErrorHandler.Report(
      Error(5, 50, Error::RealError, "Unable", "Unable to access Web", "WebOMAccess::accessWeb", ""));
}

void reportCantWrite(const std::string& file) {
  CentralErrorHandler.Report(
      Error(5, 100, Error::RealError, "CantWrite", "can't write to file : " + file, "WebOMAccess", ""));
}

// The double quotes belong to the constant, so quotedTextObject finds a closing quote and keeps
// the text as it stands.
const char* const RemoteFileUrl = "\"file: url of a remote document refused\"";

}  // namespace

// The stored 1 is only a marker: fetchDocument asks whether the url has an entry, before
// doAccessWeb looks at its text.
void WebOMAccess::refuseLocalUrl(const InternalName& url) { refusedLocalUrls.insert(url, 1); }

// Cuts the text after its last double quote. Text with no quote, or with its only one at the
// start, is wrapped instead: text/html becomes "text/html", and an empty text becomes a pair of
// quotes.
InternalName WebOMAccess::quotedTextObject(const std::string& text) {
  std::string::size_type close = text.rfind('"');
  std::string quoted = close == std::string::npos || close == 0 ? "\"" + text + "\"" : text.substr(0, close + 1);
  return mapStrToObj(quoted, InternalName::StringValue);
}

int WebOMAccess::fetchDocument(const InternalName& url, const InternalName& doc, FileInfo& info) {
  // Numbered with fetchCount before it is raised, so each counted fetch gets its own number.
  // doAccessWeb still appends a suffix, so the name is final only after that call.
  info.fileName = temporaryFileName(tmpDir, processTag, fetchCount, "");
  // The key is the document object, not the url: a second url with the same document object is not
  // loaded. An entry with an empty file name counts too, so a failed document is not tried again
  // while its entry stands.
  if (documentFiles.lookup(doc)) return 0;
  ++fetchCount;
  if (url.getType() != InternalName::StringValue) return 1;
  FSymbol symbol;
  if (!getFSymbol(url, symbol)) return 0;

  if (refusedLocalUrls.lookup(url)) {
    // A file: link of a remote document never reads the local file.
    documentFiles.insert(doc, "");
    insertProp(doc, errorMethod, nullptr, 0, MtSet, quotedTextObject(RemoteFileUrl));
    return 1;
  }
  // Nothing is recorded for an unusable URL, so a later request for the same document object gets
  // this far again.
  if (!doAccessWeb(symbol, info)) return 0;

  // Recorded before any fact is inserted, so an insertion that leads back to this document stops
  // at the lookup above.
  documentFiles.insert(doc, info.fileName);
  // Must come before the decoding, which would otherwise treat the header as document text and
  // lack the charset named by its content type.
  if (info.errors.empty() && info.length > 0 && info.scheme == "http:") scanHttpHeader(info);
  if (info.errors.empty() && info.length > 0 && info.fd >= 0) {
    // The parser reads UTF-8: a document in another encoding is decoded
    // first, one that cannot be decoded is refused.
    std::string refusal = decodeDocument(info.fd, info.fileName, charsetOfContentType(info.contentType));
    if (!refusal.empty()) info.errors.append(refusal);
  }
  // Closed on both outcomes: the file is removed by name below, or read by name in storeDocument.
  if (info.fd >= 0) {
    ::close(info.fd);
    info.fd = -1;
  }

  if (!info.errors.empty()) {
    // Recorded as fetched, but with no file: nothing planted under the
    // name later is read or removed for it.
    documentFiles.insert(doc, "");
    ::unlink(info.fileName.c_str());
    // A set-valued method, because one document can collect several errors; each becomes a
    // separate member.
    for (const std::string& error : info.errors)
      insertProp(doc, errorMethod, nullptr, 0, MtSet, quotedTextObject(error));
    if (traceWeb) debugChannel << " done " << std::endl;
    return 1;
  }
  return -1;
}

void WebOMAccess::storeDocument(const InternalName& doc, const InternalName& docClass, const ParseModeSpec& spec,
                                const FileInfo& info) {
  insert(doc, docClass, InhMember);
  // The test keeps webdocClass from being inserted as a subclass of itself, as modes 0 and 1 pass
  // that very class.
  if (docClass != webdocClass) insert(docClass, webdocClass, InhSubclass);
  // The parts of this URL: a nested fetch changes the members.
  std::string scheme = urlScheme, host = urlHost, path = urlPath, fileName = info.fileName;
  // Messages name the document by its url, its password hidden as in traces.
  std::string name = maskUrlPassword(info.url);
  if (spec.mode == 2)
    DTDParsing(doc, fileName, spec.prefix);
  else
    runParse([&] {
      sgmlHandler->setDocumentName(name);
      sgmlHandler->parseWebdoc(doc, fileName, spec, scheme, host, path);
    });
}

int WebOMAccess::accessWeb(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc) {
  FileInfo info;
  if (const int ended = fetchDocument(url, doc, info); ended >= 0) return ended;

  // A relative file name is put behind workingDir: with /w as that directory, t/a.xml is stored as
  // "/w/t/a.xml", quotes included.
  std::string file = "\"" + (info.fileName.starts_with("/") ? info.fileName : workingDir + "/" + info.fileName) + "\"";
  insertProp(doc, InternalName::url, nullptr, 0, MtFunc, url);
  insertProp(doc, modifMethod, nullptr, 0, MtFunc, quotedTextObject(info.lastModified));
  insertProp(doc, lengthMethod, nullptr, 0, MtFunc, InternalName(info.length, InternalName::IntegerValue, 0));
  insertProp(doc, typeMethod, nullptr, 0, MtFunc, quotedTextObject(info.contentType));
  insertProp(doc, fileMethod, nullptr, 0, MtFunc, quotedTextObject(file));

  // The class of the document by its parse mode, then the parse.
  InternalName docClass;
  // A mode outside 0 to 5 leaves docClass undefined; the document then keeps its metadata facts
  // but is neither classed nor parsed.
  switch (spec.mode) {
    case 0:
    case 1: docClass = webdocClass; break;
    case 2: docClass = dtddocClass; break;
    case 3:
    case 4: docClass = sgmldocClass; break;
    case 5: docClass = xmldocClass; break;
    default: break;
  }
  if (docClass != InternalName()) storeDocument(doc, docClass, spec, info);
  if (traceWeb) debugChannel << " done " << std::endl;
  return 1;
}

int WebOMAccess::doAccessWeb(FSymbol& url, FileInfo& info) {
  std::string text = getSymTab()->getName(url);
  // Strips the first and last character, the quotes of the stored string; anything shorter than
  // two characters becomes empty.
  text = text.size() >= 2 ? text.substr(1, text.size() - 2) : "";
  info.url = text;
  if (request) request->clear();
  // The parts come from the text as written, while the load uses the simplified form. These
  // members are overwritten by the next fetch, hence the copies in storeDocument.
  urlScheme = parseUrl(text, UrlAccess | UrlPunctuation);
  urlHost = parseUrl(text, UrlHost | UrlPunctuation);
  urlPath = parseUrl(text, UrlPath | UrlPunctuation);
  std::string simplified = simplifyUrl(text);
  if (simplified.empty() || !isUsableUrlText(text) || !request || !request->ok()) {
    reportUnable();
    return 0;
  }
  if (traceWeb) debugChannel << "access  : " << maskUrlPassword(simplified) << " ... ";
  info.fileName += fileNameSuffix(urlPath);
  // A failed load does not end the method: it still returns 1, and the entry in info.errors makes
  // fetchDocument refuse the document. The blank after the closing quote is cut by
  // quotedTextObject.
  if (!loadUrlToFile(simplified.c_str(), request.get(), info.fileName.c_str(), info.errors, info.scheme, info))
    info.errors.append("\"internal error while accessing\" ");
  if (traceWeb) debugChannel << " done " << std::endl;

  struct stat st;
  // Measured before the header scan, so an HTTP header still counts here. No open file or a failed
  // fstat gives 0.
  info.length = (info.fd >= 0 && ::fstat(info.fd, &st) == 0 && st.st_size > 0) ? static_cast<int>(st.st_size) : 0;
  if (traceWeb) debugChannel << "process : " << maskUrlPassword(text) << "  (" << info.length << " bytes) ... ";
  // An empty result is an error for other schemes, but an existing empty file: document passes
  // with length 0.
  if (info.length == 0) {
    if (info.scheme != "file:")
      info.errors.append("\"connect failed\"");
    else if (!localFileExists(urlHost, urlPath))
      info.errors.append("\"no such file\"");
  }
  return 1;
}

// When doAccessWeb calls this, errors and scheme refer to fields of info, so what is written
// through them shows up there.
int WebOMAccess::loadUrlToFile(const char* url, UrlRequest* transfer, const char* file,
                               leda_list<std::string>& errors, std::string& scheme, FileInfo& info) {
  if (!url || !file || !transfer) return 0;
  info.fd = openTemporaryFile(file);
  if (info.fd < 0) {
    reportCantWrite(file);
    return 0;
  }
  checkUrlParts(urlScheme, urlHost, urlPath, errors, scheme);
  // Returns 1 although nothing was loaded: the errors already say why, and 0 would add the
  // internal error to them.
  if (!errors.empty()) return 1;
  // Set for each load, since doAccessWeb clears the reused handle first; a raised break or leave
  // flag cancels the transfer.
  transfer->setCancelCheck([] { return BreakFlag || LeaveFlag; });
  UrlLoad load = transfer->load(url, info.fd);
  if (!load.refusal.empty()) errors.append(load.refusal);
  info.headerBytes = load.headerBytes;
  return load.ran ? 1 : 0;
}

void WebOMAccess::scanHttpHeader(FileInfo& info) { scanHeaderOfFile(info); }

}  // namespace tarno
