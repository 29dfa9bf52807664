// The web access layer as an object: construction with its built-in objects,
// clearing, the record of fetched documents, the parser settings, the shell
// commands and help, and its class object.
#include "xml/web/WebOMAccess.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "access/OMAccessMeta.h"
#include "language/vocabulary/FSymbol.h"
#include "objectbase/OM.h"
#include "runtime/FLSysString.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "xml/dtd/DTDParser.h"
#include "xml/sgml/NsgmlHandler.h"

namespace tarno {

namespace {

// The current directory, however long; "PWD" only when the system cannot say.
std::string currentDirectory() {
  // The buffer doubles as long as getcwd reports ERANGE, so a path of 300 bytes is tried with 128,
  // 256 and then 512 bytes.
  std::vector<char> buffer(128);
  while (true) {
    if (getcwd(buffer.data(), buffer.size())) return buffer.data();
    // Any error but a short buffer, such as a current directory that was removed, would recur at
    // every size, so the loop ends and the environment is asked.
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  const char* pwd = std::getenv("PWD");
  // getenv answers null for an unset variable, and a std::string must not be built from null.
  return pwd ? pwd : "";
}

// The predefined symbols bound to the predefined objects of the same names.
struct Binding {
  // Both members are references, so the table can be built before the symbols and objects it names
  // are initialised in other source files; their values are read only when initObjects walks the
  // table.
  const FSymbol& symbol;
  const InternalName& object;
};

const Binding webBindings[] = {
    {FSymbol::get, InternalName::get},
    {FSymbol::url, InternalName::url},
    {FSymbol::nilsym, InternalName::nilsym},
    {FSymbol::parse, InternalName::parse},
    {FSymbol::parseUnary, InternalName::parseUnary},
    {FSymbol::parseBinary, InternalName::parseBinary},
    {FSymbol::parseTernary, InternalName::parseTernary},
    {FSymbol::parseQuaternary, InternalName::parseQuaternary},
    {FSymbol::references, InternalName::references},
    {FSymbol::ordering, InternalName::ordering},
    {FSymbol::xml, InternalName::xml},
    {FSymbol::sgml, InternalName::sgml},
    {FSymbol::prolog, InternalName::prolog},
    {FSymbol::dtd, InternalName::dtd},
    {FSymbol::SGMLtag, InternalName::SGMLtag},
    {FSymbol::SGMLnode, InternalName::SGMLnode},
    {FSymbol::SGMLattr, InternalName::SGMLattr},
    {FSymbol::SGMLsubelem, InternalName::SGMLsubelem},
    {FSymbol::SGMLelemcontents, InternalName::SGMLelemcontents},
    {FSymbol::SGMLcard, InternalName::SGMLcard},
    {FSymbol::StringType, InternalName::StringType},
    {FSymbol::NumericType, InternalName::NumericType},
    {FSymbol::LiteralType, InternalName::LiteralType},
    {FSymbol::ObjectType, InternalName::ObjectType},
    {FSymbol::funcDataSym, InternalName::funcDataSym},
    {FSymbol::setDataSym, InternalName::setDataSym},
    {FSymbol::funcSignatureSym, InternalName::funcSignatureSym},
    {FSymbol::setSignatureSym, InternalName::setSignatureSym},
    {FSymbol::funcInheritSym, InternalName::funcInheritSym},
    {FSymbol::setInheritSym, InternalName::setInheritSym},
    {FSymbol::attrDataSym, InternalName::attrDataSym},
    {FSymbol::attrInheritSym, InternalName::attrInheritSym},
    {FSymbol::attrSignatureSym, InternalName::attrSignatureSym},
    {FSymbol::selfSym, InternalName::selfSym},
    {FSymbol::rootSym, InternalName::rootSym},
    {FSymbol::textMethod, InternalName::textMethod},
};

// Exactly `count` string arguments (none: no list or an empty one), read into
// `texts`; otherwise the invalid-argument report for the command.
bool stringArguments(WebOMAccess& self, CommandCall& call, int count, std::string* texts = nullptr) {
  // Stays false when the number of arguments differs from `count`: two strings given to setTagFile
  // match none of the branches below, so checkParams is not even asked.
  bool fit = false;
  FLSysObject *first = nullptr, *second = nullptr;
  if (count == 0)
    fit = noArguments(call.arguments);
  else if (call.count() == 1 && count == 1)
    fit = self.checkParams(call.arguments, "FLSysString", first, nullptr);
  else if (call.count() == 2 && count == 2)
    fit = self.checkParams(call.arguments, "FLSysString", first, "FLSysString", second, nullptr);
  if (!fit) {
    self.invalidMethodArgErr(call.name);
    return false;
  }
  // With a `count` of 0 both pointers are still null here, which is why callers without strings
  // may leave `texts` at its null default; otherwise it must have room for `count` strings.
  if (first) texts[0] = static_cast<FLSysString*>(first)->giveString();
  if (second) texts[1] = static_cast<FLSysString*>(second)->giveString();
  return true;
}

// A command without arguments that runs `act`.
template <void (*act)(WebOMAccess&)>
FLSysObject* noArgumentCommand(WebOMAccess& self, CommandCall& call) {
  if (!stringArguments(self, call, 0)) return nullptr;
  act(self);
  // A command that ran answers with the access layer itself, so the shell can tell it from refused
  // arguments, which answer nullptr.
  return MemoryManager::lock<FLSysObject>(&self);
}

// A command of one or two strings that runs `act` with them.
template <int count, void (*act)(WebOMAccess&, std::string*)>
FLSysObject* stringCommand(WebOMAccess& self, CommandCall& call) {
  // Two places serve both counts; with a count of 1 the second stays empty and `act` must read
  // only texts[0].
  std::string texts[2];
  if (!stringArguments(self, call, count, texts)) return nullptr;
  act(self, texts);
  return MemoryManager::lock<FLSysObject>(&self);
}

}  // namespace

// ---------------------------------------------------------------------------
// Life

WebOMAccess::WebOMAccess(OM* om) : OMAccess(om) {
  workingDir = currentDirectory();
  // Process id 4711 adds "_4711_"; temporaryFileName, given that tag and the count 3, builds a
  // name starting with ".wd_4711_3". The tag keeps processes that share a temporary directory from
  // using each other's files.
  processTag.append("_").append(std::to_string(getpid())).append("_");
  // The setters below use sgmlHandler without testing it, so the handlers have to exist before the
  // constructor returns.
  initObjects();
}

WebOMAccess::~WebOMAccess() {
  // Deletes the fetched documents' files from disk, which would otherwise outlive the process. The
  // qualified name fixes the call to this class's version, as derived parts are already gone.
  WebOMAccess::clearWebStuff();
  MemoryManager::release(sgmlHandler);
  MemoryManager::release(dtdParser);
}

// Runs at construction and again after every clear(), so each step must bear repetition.
void WebOMAccess::initObjects() {
  for (const Binding& binding : webBindings) initializeObject(binding.symbol, binding.object);
  insert(InternalName::StringType, InternalName::LiteralType, InhSubclass);
  insert(InternalName::NumericType, InternalName::LiteralType, InhSubclass);
  insert(InternalName::textMethod, InternalName::textMethod, InhMember);
  const std::pair<InternalName*, const char*> objects[] = {
      {&titleMethod, "title"},     {&modifMethod, "modif"},     {&lengthMethod, "length"},
      {&typeMethod, "type"},       {&hrefsMethod, "hrefs"},     {&errorMethod, "error"},
      {&addressMethod, "address"}, {&webdocClass, "webdoc"},    {&sgmldocClass, "sgmldoc"},
      {&xmldocClass, "xmldoc"},    {&dtddocClass, "dtddoc"},    {&fileMethod, "file"},
  };
  // These objects are looked up by text on each run and the members overwritten, so that nothing
  // mapped before a clear() stays in use.
  for (const auto& [object, text] : objects) {
    std::string name = text;
    *object = mapStringToObj(name, InternalName::FunctionSym);
  }
  // The handlers are made once and kept over a clear(), so the files and directories handed to
  // sgmlHandler by the setters are not lost with a new object.
  if (!sgmlHandler) sgmlHandler = new NsgmlHandler();
  sgmlHandler->setAccess(this);
  if (!dtdParser) dtdParser = new DTDParser();
}

// The order matters: the base empties its store first, and only then does initObjects put the
// built-in objects and their class links back. Run earlier, they would be wiped out again. The
// base's answer is passed on.
int WebOMAccess::clear() {
  const int answer = OMAccess::clear();
  clearWebStuff();
  initObjects();
  return answer;
}

void WebOMAccess::clearWebStuff() {
  // A document whose fetch failed is recorded without a file.
  for (auto item : documentFiles.items()) {
    // The files are removed before the table is cleared, because the table holds the only names
    // used here to find them.
    const std::string& file = documentFiles.inf(item);
    if (!file.empty()) std::remove(file.c_str());
  }
  documentFiles.clear();
  refusedLocalUrls.clear();
}

// Answers 0 both for a document that was never recorded and for one recorded without a file;
// `name` is then left as it was.
int WebOMAccess::getFilename(const InternalName& document, std::string& name) {
  auto item = documentFiles.lookup(document);
  if (!item || documentFiles.inf(item).empty()) return 0;
  name = documentFiles.inf(item);
  return 1;
}

// ---------------------------------------------------------------------------
// The DTD mapping fills this in.

void WebOMAccess::runParse(const std::function<void()>& parse) {
  // Counts nested parses. While it is above 0, requestAccess queues fetches instead of starting
  // them in the middle of a parse.
  ++parseDepth;
  parse();
  --parseDepth;
  // Two cases leave the queue alone: an inner parse that has ended while an outer one still runs,
  // and a parse started by the loop below. In the second case the depth is back at 0, but
  // runningPending is set, so the loop already running takes up whatever was added, without
  // recursion.
  if (parseDepth > 0 || runningPending) return;
  // The outermost parse has ended: the fetches its facts asked for run now,
  // and so do those that their own parses ask for, in the order asked.
  runningPending = true;
  while (!pendingFetches.empty()) {
    // The entry is taken out as a copy before the fetch, since accessWeb may parse and append
    // further entries to the same queue. With A and B waiting, a fetch C asked for by A runs after
    // B.
    const PendingFetch next = pendingFetches.pop();
    accessWeb(next.url, next.spec, next.doc);
  }
  runningPending = false;
}

void WebOMAccess::requestAccess(const InternalName& url, const ParseModeSpec& spec, const InternalName& doc) {
  // Mode 2, the DTD, is fetched at once even inside a parse, so its work is done when this call
  // returns; the caller cannot count on that for other modes, which may only be queued. Outside a
  // parse every mode runs directly.
  if (parseDepth > 0 && spec.mode != 2)
    pendingFetches.append(PendingFetch{url, spec, doc});
  else
    accessWeb(url, spec, doc);
}

// ---------------------------------------------------------------------------
// Settings

void WebOMAccess::setDtdFile(std::string& publicId, std::string& file) { sgmlHandler->setDtdFile(publicId, file); }

// Like its neighbours, this setting lives in sgmlHandler alone; no copy is kept here that would
// have to be brought into step.
void WebOMAccess::setDclFile(std::string& file) { sgmlHandler->setDclFile(file); }

void WebOMAccess::setEntFile(std::string& publicId, std::string& file) { sgmlHandler->setEntFile(publicId, file); }

void WebOMAccess::setDocType(std::string& name, std::string& file) { sgmlHandler->setDocType(name, file); }

void WebOMAccess::setTagFile(std::string& file) { sgmlHandler->setTagFile(file); }

void WebOMAccess::unsetTagFile() { sgmlHandler->setTagFile(""); }

void WebOMAccess::setSgmlErrFile(std::string& file) { sgmlHandler->setSgmlErrFile(file); }

void WebOMAccess::unsetSgmlErrFile() { sgmlHandler->setSgmlErrFile(""); }

OMAccess* WebOMAccess::rootFlagOn() {
  rootFlag = 1;
  return this;
}

OMAccess* WebOMAccess::rootFlagOff() {
  rootFlag = 0;
  return this;
}

// The directory is held twice, here and in the handler, and both must be changed together.
// initObjects does not hand it over again, which works because the handler survives a clear().
void WebOMAccess::setTmpDir(std::string& dir) {
  tmpDir = dir;
  sgmlHandler->setTmpDir(dir);
}

void WebOMAccess::showTmpDir() { systemChannel << tmpDir.c_str(); }

// Given any argument, it reports the error, answers nullptr and leaves the trace flag unchanged.
// The shell command has checked its arguments before and passes nullptr, which counts as no
// arguments.
OMAccess* WebOMAccess::debugOn(ArgList* arguments) {
  if (!noArguments(arguments)) {
    invalidMethodArgErr("debugOn");
    return nullptr;
  }
  traceWeb = 1;
  return this;
}

OMAccess* WebOMAccess::debugOff(ArgList* arguments) {
  if (!noArguments(arguments)) {
    invalidMethodArgErr("debugOff");
    return nullptr;
  }
  traceWeb = 0;
  return this;
}

// ---------------------------------------------------------------------------
// Shell side

const Command<WebOMAccess> WebOMAccess::webCommands[] = {
    {"debugOn", freeArgs(), noArgumentCommand<[](WebOMAccess& self) { self.debugOn(nullptr); }>},
    {"debugOff", freeArgs(), noArgumentCommand<[](WebOMAccess& self) { self.debugOff(nullptr); }>},
    {"unsetTagFile", freeArgs(), noArgumentCommand<[](WebOMAccess& self) { self.unsetTagFile(); }>},
    {"unsetSgmlErrFile", freeArgs(), noArgumentCommand<[](WebOMAccess& self) { self.unsetSgmlErrFile(); }>},
    {"rootFlagOn", freeArgs(), noArgumentCommand<[](WebOMAccess& self) { self.rootFlagOn(); }>},
    {"rootFlagOff", freeArgs(), noArgumentCommand<[](WebOMAccess& self) { self.rootFlagOff(); }>},
    {"setTagFile", freeArgs(), stringCommand<1, [](WebOMAccess& self, std::string* s) { self.setTagFile(s[0]); }>},
    {"setSgmlErrFile", freeArgs(),
     stringCommand<1, [](WebOMAccess& self, std::string* s) { self.setSgmlErrFile(s[0]); }>},
    {"setDclFile", freeArgs(), stringCommand<1, [](WebOMAccess& self, std::string* s) { self.setDclFile(s[0]); }>},
    {"setDtdFile", freeArgs(),
     stringCommand<2, [](WebOMAccess& self, std::string* s) { self.setDtdFile(s[0], s[1]); }>},
    {"setEntFile", freeArgs(),
     stringCommand<2, [](WebOMAccess& self, std::string* s) { self.setEntFile(s[0], s[1]); }>},
    {"setDocType", freeArgs(),
     stringCommand<2, [](WebOMAccess& self, std::string* s) { self.setDocType(s[0], s[1]); }>},
    {"setTmpDir", freeArgs(), stringCommand<1, [](WebOMAccess& self, std::string* s) { self.setTmpDir(s[0]); }>},
    {"showTmpDir", freeArgs(), noArgumentCommand<[](WebOMAccess& self) { self.showTmpDir(); }>},
};

// A name found in webCommands is settled here even when its answer is nullptr for refused
// arguments; only names the table lacks go on to OMAccess. An entry of the same name therefore
// hides the base's command.
FLSysObject* WebOMAccess::methodCall(const std::string& name, ArgList* arguments) {
  if (auto answer = runCommand<WebOMAccess>(webCommands, *this, name, arguments)) return *answer;
  return OMAccess::methodCall(name, arguments);
}

void WebOMAccess::print(OutputChannel& channel) const { channel << "aWebOMAccess"; }

// Each class tests its own name and passes others to its base, so an object answers 1 for its
// ancestors' names too.
int WebOMAccess::isA(const std::string& className) const {
  return className == "WebOMAccess" ? 1 : OMAccess::isA(className);
}

void WebOMAccess::help() const {
  OMAccess::help();
  // This text is kept by hand and not drawn from webCommands, so a command added there does not
  // show up in the help by itself.
  static const char* const lines[] = {
      "    - debugOn",
      "         trace Web access ",
      "    - debugOff",
      "    - setDtdFile(string, string)",
      "    - setDclFile(string)",
      "    - setEntFile(string, string)",
      "    - setDocType(string, string)",
      "    - setTagFile(string)",
      "    - unsetTagFile",
      "    - setSgmlErrFile(string)",
      "    - unsetSgmlErrFile",
  };
  for (const char* line : lines) helpChannel << line << "\n";
  helpChannel << "\n\n";
}

// ---------------------------------------------------------------------------
// The class object

std::span<const Command<FLSysObject>> WebOMAccess::classCommands() { return accessLayerClassCommands<WebOMAccess>(); }

}  // namespace tarno
