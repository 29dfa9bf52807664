#include "xml/sgml/NsgmlHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <memory>
#include <vector>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputFile.h"
#include "xml/web/FileInfo.h"

#ifndef TARNO_SGML_DATADIR
#define TARNO_SGML_DATADIR "data/sgml"
#endif

namespace tarno {

namespace {

// The handler's reports: origin 5, empty hint; the subject (a path or file
// name) follows the text.
struct Report {
  int number;
  Error::SeriousnessGroup seriousness;
  const char* id;
  const char* text;
  const char* place;
};
const Report CantWrite{100, Error::RealError, "CantWrite", "can't write to file : ", "NSgmlHandler"};
const Report CantRead{100, Error::RealError, "CantWrite", "can't read file : ", "NSgmlHandler"};
const Report InvalidOutput{2, Error::Warning, "SGMLWarning", "sgml parser has generated invalid output for file ",
                           "NsgmlHandler::parseWebdoc"};
const Report DocumentTooLarge{101, Error::RealError, "DocumentTooLarge",
                              "document too large after entity expansion: ", "NsgmlHandler::parseWebdoc"};
const Report DocumentTooDeep{102, Error::RealError, "DocumentTooDeep", "document nested too deeply: ",
                             "NsgmlHandler::parseWebdoc"};
const Report TooManyAttributes{103, Error::RealError, "TooManyAttributes", "too many attributes in one tag: ",
                               "NsgmlHandler::parseWebdoc"};

void report(const Report& what, const std::string& subject) {
  CentralErrorHandler.Report(Error(5, what.number, what.seriousness, what.id, what.text + subject, what.place, ""));
}

// Codes of lines the reader passes over ("L" lines carry line numbers).
bool skippedCode(char code) {
  switch (code) {
    case '#':
    case '&':
    case 'C':
    case 'D':
    case 'E':
    case 'I':
    case 'N':
    case 'S':
    case 'T':
    case 'a':
    case 'e':
    case 'f':
    case 'i':
    case '{':
    case '}':
    case 'L':
      return true;
    default:
      return false;
  }
}

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::vector<char> buffer(PATH_MAX);
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return path;
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data()) + "/" + path;
}

std::string realPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return "";
  std::string result(real);
  std::free(real);
  return result;
}

std::string unquoted(const std::string& text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

// Splits off the text up to the first blank (and the blank); without a blank
// the whole text is the word and nothing remains.
std::string takeWord(std::string& rest) {
  std::string::size_type blank = rest.find(' ');
  std::string word = rest.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  return word;
}

}  // namespace

NsgmlHandler::NsgmlHandler() : esisFile(".nsgmltmpfile" + std::to_string(::getpid())) {}

NsgmlHandler::~NsgmlHandler() {
  dropIgnoreTable();
  ::unlink(giveEsisPath().c_str());
}

void NsgmlHandler::setDtdFile(const std::string& publicId, const std::string& file) {
  dtdEntry = "PUBLIC " + publicId + " " + file;
  entryFiles[1] = file;
  recreateCatalog();
}

void NsgmlHandler::setDclFile(const std::string& file) {
  dclEntry = "SGMLDECL " + file;
  entryFiles[0] = file;
  recreateCatalog();
}

void NsgmlHandler::setEntFile(const std::string& publicId, const std::string& file) {
  entEntry = "PUBLIC " + publicId + " " + file;
  entryFiles[2] = file;
  recreateCatalog();
}

void NsgmlHandler::setDocType(const std::string& name, const std::string& file) {
  docTypeEntry = "DOCTYPE " + name + " " + file;
  entryFiles[3] = file;
  recreateCatalog();
}

void NsgmlHandler::setTagFile(const std::string& file) { tagFile = file; }
void NsgmlHandler::setTmpDir(const std::string& dir) { tmpDir = dir; }
std::string NsgmlHandler::giveEsisPath() const { return pathInFolder(tmpDir, esisFile); }
void NsgmlHandler::setSgmlErrFile(const std::string& file) { errorFile = file; }

// A failing write is not reported: the parser then simply finds fewer entries.
// The catalog is made afresh beside the old one, so nothing planted under its
// name is written through.
void NsgmlHandler::recreateCatalog() {
  std::unique_ptr<OutputFile> catalog = OutputFile::replacing(catalogFile);
  if (!catalog) return;
  *catalog << dclEntry << "\n" << dtdEntry << "\n" << entEntry << "\n" << docTypeEntry << "\n";
  catalog->close();
}

std::string NsgmlHandler::sgmlDataDir() {
  const char* configured = std::getenv("TARNO_DATADIR");
  return absolute(configured && *configured ? configured : TARNO_SGML_DATADIR);
}

std::set<std::string> NsgmlHandler::remoteAllowList(const std::string& file) const {
  std::string dataDir = sgmlDataDir();
  std::vector<std::string> names{file, dataDir + "/xml.dcl", dataDir + "/xml.soc", catalogFile};
  for (const std::string& entry : entryFiles)
    if (!entry.empty()) names.push_back(unquoted(entry));
  std::set<std::string> allowed;
  for (const std::string& name : names) {
    std::string real = realPath(name);
    if (!real.empty()) allowed.insert(real);
  }
  return allowed;
}

// One linear pass: counts "=" outside quotes between "<" and ">".
bool NsgmlHandler::tooManyAttributes(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return false;
  }
  bool inTag = false;
  char quote = 0;
  unsigned assignments = 0;
  bool tooMany = false;
  std::vector<char> buffer(1 << 16);
  ssize_t n;
  while (!tooMany && (n = ::read(fd, buffer.data(), buffer.size())) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      char c = buffer[static_cast<std::size_t>(i)];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '<') {
        inTag = true;
        assignments = 0;
      } else if (!inTag) {
        continue;
      } else if (c == '>') {
        inTag = false;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '=' && ++assignments > MaxAttributes) {
        tooMany = true;
        break;
      }
    }
  }
  ::close(fd);
  return tooMany;
}

std::vector<std::string> NsgmlHandler::argumentVector(const std::string& file, bool html) const {
  std::vector<std::string> vector{"  ", "-f" + (errorFile.empty() ? std::string("/dev/null") : errorFile), "-E0"};
  if (html)
    vector.insert(vector.end(), {"-c", "-c", "-c", catalogFile});
  else
    vector.insert(vector.end(), {"-c" + sgmlDataDir() + "/xml.soc", "-oid", "-wxml", "-c" + catalogFile});
  vector.push_back(file);
  return vector;
}

void NsgmlHandler::parseWebdoc(const InternalName& doc, std::string& file, const ParseModeSpec& spec,
                               std::string& scheme, std::string& host, std::string& path) {
  setDocument(doc, scheme, host, path);
  dropIgnoreTable();
  if (!tagFile.empty() && spec.mode != 0) {
    loadIgnoreTable(tagFile.c_str());
  } else {
    SGMLTreeElem::set_others('+');
    SGMLTreeAttr::set_others('+');
  }
  // A file: document's copy is parsed as if it stood where the document does.
  const bool local = scheme == "file:";
  // The reader may store the root's children as it reads them when nothing
  // between reading and storing needs the whole tree: no tag table, and no
  // DTD to fetch first or signatures to read.
  // A parse that starts while another document is being stored this way
  // (a fetch its facts ask for) reads its whole tree first.
  const bool mayStream = spec.mode == 6 && omAccess && !ignoreTable &&
                         (spec.signatureSource == InternalName::nilsym || spec.signatureSource == InternalName()) &&
                         !rootInStore.active;
  streamSpec = mayStream ? &spec : nullptr;
  // Whatever ends the read, a later parse starts afresh.
  struct StreamEnd {
    NsgmlHandler& handler;
    bool mine;
    ~StreamEnd() {
      handler.streamSpec = nullptr;
      if (mine) handler.rootInStore.active = false;
    }
  } streamEnd{*this, mayStream};
  SGMLTreeElem* root = parseDocument(file, !local, false, local ? localPathOf(host, path) : "");
  streamSpec = nullptr;
  const bool streamed = mayStream && rootInStore.active;
  if (!root) {
    // The parser could not run: reported, and nothing is stored.
    documentName.clear();
    dropIgnoreTable();
    return;
  }
  if (htmlMode) do_special_html(root);
  if (ignoreTable) remove_ignores(root);
  auto* top = new SGMLTreeElem("help", "");
  top->add_child(root);
  // The name is taken now: fetching the DTD may parse another document.
  const std::string shown = shownName(file);
  documentName.clear();
  if (spec.signatureSource == InternalName::dtd && !accessDTD(documentObject, spec))
    CentralErrorHandler.Report(Error(5, 1, Error::RealError, "FileError", shown + ": No DTD available ",
                                     "NsgmlHandler::parseWebdoc", ""));
  if (streamed)
    finishStoringRoot(root);
  else
    storeDocument(top, spec);
  dropIgnoreTable();
  MemoryManager::release(top);
}

SGMLTreeElem* NsgmlHandler::parseDocument(const std::string& file, bool remote, bool html,
                                         const std::string& origin) {
  outputInvalid = false;
  htmlMode = false;
  html = html || file.find(".htm") != std::string::npos;
  if (html) htmlMode = true;

  if (tooManyAttributes(file)) {
    report(TooManyAttributes, shownName(file));
    return nullptr;
  }

  std::vector<std::string> vector = argumentVector(file, html);

  // The ESIS file is made anew, never through a link someone left in its place.
  std::string path = giveEsisPath();
  ::unlink(path.c_str());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    report(CantWrite, path);
    return nullptr;
  }
  struct stat status;
  std::uint64_t size = ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)
                           ? static_cast<std::uint64_t>(status.st_size) : 0;
  wrapper.setBounds(16 * size + (1u << 20), MaxDepth);
  wrapper.setReadPolicy(remote, remote ? remoteAllowList(file) : std::set<std::string>());
  wrapper.setDocument(file, remote ? std::string() : origin, documentName);
  wrapper.setHtmlForm(html);
  wrapper.setFileDes(fd);
  std::vector<char*> argv;
  for (std::string& entry : vector) argv.push_back(entry.data());
  argv.push_back(nullptr);
  wrapper.run(static_cast<int>(vector.size()), argv.data());
  ::close(fd);
  if (wrapper.giveCancelReason() == EsisCancel::TooLarge) report(DocumentTooLarge, shownName(file));
  if (wrapper.giveCancelReason() == EsisCancel::TooDeep) report(DocumentTooDeep, shownName(file));

  int readFd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (readFd < 0) {
    report(CantRead, path);
    return nullptr;
  }
  __gnu_cxx::stdio_filebuf<char> buffer(readFd, std::ios::in, 1 << 16);
  std::istream in(&buffer);
  SGMLTreeElem* root = readEsis(in);
  if (outputInvalid) report(InvalidOutput, shownName(file));
  return root;
}

SGMLTreeElem* NsgmlHandler::readEsis(std::istream& in) {
  outputInvalid = false;
  atEnd = false;
  currentLine.clear();
  init_get_line(in);
  return parseStream(in);
}

void NsgmlHandler::getline(std::istream& in, std::string& line, char delimiter) {
  line.clear();
  std::getline(in, line, delimiter);
}

void NsgmlHandler::init_get_line(std::istream& in) {
  for (;;) {
    if (!in.good()) {
      atEnd = true;
      currentLine.assign(1, '\n');
      return;
    }
    getline(in, currentLine, '\n');
    if (!currentLine.empty() && skippedCode(currentLine[0])) currentLine.clear();
    if (!currentLine.empty()) return;
  }
}

void NsgmlHandler::get_next_line(std::istream& in, char& code, std::string& rest) {
  code = currentLine.empty() ? '\n' : currentLine[0];
  if (currentLine.empty())
    rest.clear();
  else
    rest.assign(currentLine, 1, std::string::npos);
  init_get_line(in);
}

bool NsgmlHandler::seek_next(char& code) const {
  if (atEnd) return false;
  code = currentLine[0];
  return true;
}

bool NsgmlHandler::seek_next_ok(char code) const { return !currentLine.empty() && currentLine[0] == code; }

// Past the depth bound the reader stops: the look-ahead becomes the end of
// input, so every open level ends at once.
void NsgmlHandler::skipToEnd() {
  outputInvalid = true;
  atEnd = true;
  currentLine.assign(1, '\n');
}

SGMLTreeElem* NsgmlHandler::parseStream(std::istream& in) { return parseStream(in, 1); }

SGMLTreeElem* NsgmlHandler::parseStream(std::istream& in, unsigned depth) {
  auto* node = new SGMLTreeElem("error", "");
  char code;
  std::string rest;
  while (seek_next_ok('?')) {
    get_next_line(in, code, rest);
    std::string target, text;
    parse_processing_instruction(target, text, rest);
  }
  // Document type identifiers ("s "/"p " lines); entity and notation
  // definition lines (no blank after the code) are passed over.
  std::string systemId, publicId;
  while (seek_next_ok('p') || seek_next_ok('s')) {
    get_next_line(in, code, rest);
    if (rest.empty() || rest[0] != ' ') continue;
    parse_externalID(code == 's' ? systemId : publicId, rest);
  }
  if (seek_next_ok('!')) {
    get_next_line(in, code, rest);
    std::string name;
    parse_dtd_decl(name, rest);
    storeDocTypeFacts(name, systemId, publicId);
    if (st_make_lowercase(name) == "html") htmlMode = true;
  }
  while (seek_next_ok('A') || seek_next_ok('p') || seek_next_ok('s')) {
    get_next_line(in, code, rest);
    if (code != 'A') continue;
    std::string name, type, value;
    parse_attribute(name, type, value, rest);
    if (!value.empty()) node->add_attribute(name, type, value);
  }
  if (!seek_next_ok('(')) {
    outputInvalid = true;
    return node;
  }
  get_next_line(in, code, rest);
  node->set_name(rest);
  if (node->get_name() == "html") htmlMode = true;
  const bool storing = depth == 1 && streamSpec && beginStoringRoot(node);
  for (;;) {
    if (seek_next_ok('(') || seek_next_ok('A')) {
      if (depth >= MaxDepth) {
        skipToEnd();
        break;
      }
      node->add_child(parseStream(in, depth + 1));
      if (storing) storeRootChild(node);
    } else if (seek_next_ok('-')) {
      get_next_line(in, code, rest);
      node->add_string(rest);
      if (storing) storeRootChild(node);
    } else if (seek_next_ok('?') || seek_next_ok('p') || seek_next_ok('s')) {
      get_next_line(in, code, rest);
    } else {
      break;
    }
  }
  get_next_line(in, code, rest);
  if (code != ')') outputInvalid = true;
  return node;
}

bool NsgmlHandler::scanRootContent(const std::string& path, RootContent& content) const {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // Follows parseStream line by line, looking only at the first byte of a
  // line except for the root's texts. `depth` counts the open elements as
  // parseStream does: 0 before the root, 1 in the root. `attributes`: an
  // element's attribute lines have begun and its start line must follow.
  // The scan ends at the root's end line, or where the reader would find
  // the stream invalid.
  unsigned depth = 0;
  bool attributes = false;
  bool clean = false;
  bool done = false;
  std::string line;        // the line read so far, when it is one of the root's texts
  bool lineStart = true;   // the next byte starts a line
  bool keepLine = false;   // the bytes up to the line's end belong to a root text
  std::vector<char> block(1 << 20);
  for (ssize_t got; !done && (got = ::read(fd, block.data(), block.size())) > 0;) {
    const char* at = block.data();
    const char* const end = at + got;
    while (at < end && !done) {
      const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      const char* lineEnd = newline ? newline : end;
      if (lineStart && at < lineEnd) {
        const char code = *at;
        keepLine = false;
        if (skippedCode(code)) {
          // passed over, as by the reader
        } else if (depth == 0) {
          // The reader has read the lines before the root and found them sound.
          if (code == '(') depth = 1;
        } else if (attributes) {
          if (code == '(') {
            attributes = false;
            if (depth == 1) content.elementChild = true;
            ++depth;
          } else if (code != 'A' && code != 'p' && code != 's') {
            done = true;
          }
        } else if (code == '(' || code == 'A') {
          if (depth >= MaxDepth) {
            done = true;
          } else if (code == 'A') {
            attributes = true;
          } else {
            if (depth == 1) content.elementChild = true;
            ++depth;
          }
        } else if (code == '-') {
          keepLine = depth == 1;
          if (keepLine) line.assign(at + 1, lineEnd);
        } else if (code == ')') {
          clean = --depth == 0;
          done = clean;
        } else if (code != '?' && code != 'p' && code != 's') {
          done = true;
        }
      } else if (!lineStart && keepLine) {
        line.append(at, lineEnd);
      }
      if (newline) {
        if (keepLine) content.texts.push_back(line);
        keepLine = false;
        lineStart = true;
        at = newline + 1;
      } else {
        // The line goes on in the next block.
        if (at < end) lineStart = false;
        at = end;
      }
    }
  }
  ::close(fd);
  return clean;
}

void NsgmlHandler::parse_attribute(std::string& name, std::string& type, std::string& value, std::string& rest) {
  name = takeWord(rest);
  type = takeWord(rest);
  value = type == "IMPLIED" ? std::string() : rest;
  rest.clear();
}

void NsgmlHandler::parse_processing_instruction(std::string& target, std::string& text, std::string& rest) {
  target = takeWord(rest);
  text = rest.substr(0, rest.find('?'));
  rest.clear();
}

void NsgmlHandler::parse_dtd_decl(std::string& name, std::string& rest) {
  takeWord(rest);
  name = takeWord(rest);
}

void NsgmlHandler::parse_externalID(std::string& id, std::string& rest) {
  takeWord(rest);
  id = rest;
  rest.clear();
}

}  // namespace tarno
