#include "xml/sgml/NsgmlsApp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "xml/sgml/MyOutputCharStream.h"

namespace tarno {

using namespace OpenSP;

namespace {

struct OutputOption {
  const char* name;
  unsigned flag;
};
const OutputOption outputOptions[] = {{"id", SgmlsEventHandler::outputId}};

}  // namespace

// The prolog's markup events bring the entity declarations to the writer,
// which bounds every expansion before the parser makes it.
NsgmlsApp::NsgmlsApp(bool xmlForm) : xmlForm(xmlForm) {
  registerOption('o', "output_option");
  options_.eventsWanted.addPrologMarkup();
}

NsgmlsApp::~NsgmlsApp() = default;

void NsgmlsApp::processOption(AppChar option, const AppChar* argument) {
  switch (option) {
    case 'o':
      for (const OutputOption& known : outputOptions)
        if (std::strcmp(argument, known.name) == 0) outputFlags |= known.flag;
      break;
    case 'c':
      // Kept here, not in the framework: its own entity manager (which can
      // open URLs and descriptors) must never see a catalog.
      catalogs.push_back(argument);
      break;
    default:
      ParserApp::processOption(option, argument);
      break;
  }
}

int NsgmlsApp::processArguments(int argc, AppChar** argv) { return EntityApp::processArguments(argc, argv); }

ErrorCountEventHandler* NsgmlsApp::makeEventHandler() {
  auto* writer = new SgmlsEventHandler(&parser(), new MyOutputCharStream(fileDes, xmlForm), this, outputFlags);
  cancelReason = EsisCancel::None;
  writer->setBounds(EsisBounds{maxChars, maxDepth, &cancelReason});
  writer->setStorage(guard);
  return writer;
}

void NsgmlsApp::allLinkTypesActivated() { ParserApp::allLinkTypesActivated(); }

void NsgmlsApp::setFileDes(int fd) { fileDes = fd; }

void NsgmlsApp::beginRun() {
  catalogs.clear();
  cancelReason = EsisCancel::None;
}

void NsgmlsApp::setBounds(std::uint64_t newMaxChars, unsigned newMaxDepth) {
  maxChars = newMaxChars;
  maxDepth = newMaxDepth;
}

void NsgmlsApp::setReadPolicy(bool newRestricted, const std::set<std::string>& newAllowed) {
  restricted = newRestricted;
  allowed = newAllowed;
}

void NsgmlsApp::setDocument(const std::string& file, const std::string& origin, const std::string& shown) {
  documentFile = file;
  documentOrigin = origin;
  documentShown = shown;
}

// A place in the document is written as the framework writes it (line and
// column), under the name the user knows the document by rather than the
// name of the temporary copy that was parsed.
void NsgmlsApp::printLocation(const ExternalInfo* info, Offset off) {
  StorageObjectLocation place;
  if (documentShown.empty() || !info || !ExtendEntityManager::externalize(info, off, place) ||
      place.actualStorageId != convertInput(documentFile.c_str()) || place.lineNumber == (unsigned long)-1) {
    MessageReporter::printLocation(info, off);
    return;
  }
  os() << convertInput(documentShown.c_str()) << ':' << place.lineNumber;
  if (place.columnNumber != 0 && place.columnNumber != (unsigned long)-1) os() << ':' << place.columnNumber - 1;
}

std::vector<NsgmlsApp::CatalogStamp> NsgmlsApp::stampCatalogs() const {
  std::vector<CatalogStamp> stamps;
  for (const std::string& name : catalogs) {
    CatalogStamp stamp;
    stamp.name = name;
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
      stamp.readable = true;
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(fd, buffer, sizeof buffer)) > 0) stamp.text.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd >= 0) ::close(fd);
    stamps.push_back(stamp);
  }
  return stamps;
}

// The entity manager (and with it the parsed catalogs) is kept from run to
// run until the vector names other catalogs or one of them changed on disk.
void NsgmlsApp::prepareEntityManager() {
  std::vector<CatalogStamp> stamps = stampCatalogs();
  if (ownEntityManager.isNull() || stamps != managerStamps) {
    guard = new GuardedStorageManager(&systemCharset(), codingSystem());
    ownEntityManager = ExtendEntityManager::make(guard, codingSystem(), inputCodingSystemKit(),
                                                 internalCharsetIsDocCharset_);
    ownEntityManager->registerStorageManager(new LiteralStorageManager("LITERAL"));
    Vector<StringC> sysids;
    for (const std::string& name : catalogs) sysids.push_back(convertInput(name.c_str()));
    ownEntityManager->setCatalogManager(
        SOCatalogManager::make(sysids, xmlForm && !catalogs.empty() ? 1 : 0, &systemCharset(), &systemCharset(), false));
    managerStamps = stamps;
  }
  guard->setReadPolicy(restricted, allowed);
  guard->setDocument(documentFile, documentOrigin.empty() ? StringC() : convertInput(documentOrigin.c_str()));
}

int NsgmlsApp::processSysid(const StringC& sysid) {
  prepareEntityManager();
  SgmlParser::Params params;
  params.sysid = sysid;
  params.entityManager = ownEntityManager.pointer();
  params.options = &options_;
  parser_.init(params);
  for (size_t i = 0; i < activeLinkTypes_.size(); ++i) parser_.activateLinkType(convertInput(activeLinkTypes_[i]));
  allLinkTypesActivated();
  return generateEvents(makeEventHandler());
}

}  // namespace tarno
