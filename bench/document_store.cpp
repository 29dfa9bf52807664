// Speed of the document store on a generated library of 10^5 books (about
// 8 MB; another count may be given), each with an ID, two IDREFS, a title and
// an author, under an internal DTD: the document stored as doc_dump --mode 6
// --refs --named --parent stores it, step by step:
//   parse      the in-process parser writing the ESIS file,
//   read-back  the ESIS file read into an element tree,
//   store      the tree stored in a fresh object base,
//   resolution the 2 x 10^5 IDREF tokens resolved against the 10^5 IDs,
// with the facts stored per second and the peak memory; a tag table of 1,000
// entries is loaded and applied to the tree read back. xmllint --noout (installed
// with apt-get when missing) parses the same file, without and with its DTD.
// Times are processor seconds of this process (wall seconds for xmllint).
// Usage: bench_document_store [books]
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <ext/stdio_filebuf.h>

#include "LibraryDocument.h"
#include "ProgramRuns.h"
#include "objectbase/MainMemOM.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "xml/sgml/NsgmlHandler.h"
#include "xml/web/XMLOMAccess.h"

using namespace tarno;
namespace fs = std::filesystem;

namespace {

// Processor time of this process, in seconds: what the figures give, as
// other work on the machine stretches the wall time.
double cpuNow() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double peakMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

long fileSize(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The document configuration's layer, counting the facts that are new.
class CountingAccess : public XMLOMAccess {
 public:
  using XMLOMAccess::XMLOMAccess;
  using XMLOMAccess::insert;
  using XMLOMAccess::insertProp;

  int insertProp(const InternalName& host, const InternalName& method, InternalName* args, int n, MethodType type,
                 const InternalName& value) override {
    const int added = XMLOMAccess::insertProp(host, method, args, n, type, value);
    if (added > 0) ++facts;
    return added;
  }
  int insert(const InternalName& x, const InternalName& c, InheritanceType kind) override {
    const int added = XMLOMAccess::insert(x, c, kind);
    if (added > 0) ++facts;
    return added;
  }

  long facts = 0;
};

struct Stored {
  double storeSeconds, resolutionSeconds;
  long storeFacts, resolutionFacts;
};

// The tree under `top` stored for the document d of a fresh object base as a
// document parse stores it, the store and the resolution timed apart.
Stored store(SGMLTreeElem* top, const std::string& dir) {
  auto om = ManagedRef<MainMemOM>::adopt(new MainMemOM());
  auto access = ManagedRef<CountingAccess>::adopt(new CountingAccess(om.get()));
  NsgmlHandler* handler = access->giveSgmlHandler();
  handler->setTmpDir(dir + "/");
  InternalName doc = access->mapStrToObj("d", InternalName::FunctionSym);
  handler->setDocument(doc, "file:", "", dir + "/library.xml");
  ParseModeSpec spec;
  spec.mode = 6;
  spec.references = 1;
  spec.named = 1;
  spec.parentLink = 1;
  Stored stored{};
  int counter = 0;
  double start = cpuNow();
  handler->storeSGMLTreeIntoOM(doc, InternalName(), top, spec, counter);
  stored.storeSeconds = cpuNow() - start;
  stored.storeFacts = access->facts;
  start = cpuNow();
  handler->resolveReferences(spec);
  stored.resolutionSeconds = cpuNow() - start;
  stored.resolutionFacts = access->facts - stored.storeFacts;
  // What a parse does last: d below root, the ID records released.
  auto* empty = new SGMLTreeElem("help", "");
  handler->storeDocument(empty, spec);
  MemoryManager::release(empty);
  return stored;
}

}  // namespace

int main(int argc, char** argv) {
  const long books = argc > 1 ? std::atol(argv[1]) : 100000;
  char pattern[] = "/tmp/tarno_document_store_XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string dir = pattern;
  fs::current_path(dir);
  bench::writeLibrary("library.xml", 0, books, false);
  const double documentMB = fileSize("library.xml") / 1048576.0;
  std::printf("library: %ld books (%ld IDs, %ld IDREF tokens), %.1f MB\n", books, books, 2 * books, documentMB);

  // The peers first: a child's peak memory counts that of this process at
  // the time it starts.
  if (!bench::haveXmllint()) {
    std::printf("xmllint could not be installed: left out of this run\n");
  } else {
    const bench::Run bare = bench::runProgram({"xmllint", "--noout", "library.xml"}, "", "peer.out");
    const bench::Run valid = bench::runProgram({"xmllint", "--noout", "--valid", "library.xml"}, "", "peer.out");
    std::printf("xmllint --noout:          %6.2f s  peak %7.1f MiB\n", bare.seconds, bare.peakMiB);
    std::printf("xmllint --noout --valid:  %6.2f s  peak %7.1f MiB\n", valid.seconds, valid.peakMiB);
  }
  auto om = ManagedRef<MainMemOM>::adopt(new MainMemOM());
  auto access = ManagedRef<XMLOMAccess>::adopt(new XMLOMAccess(om.get()));
  NsgmlHandler* handler = access->giveSgmlHandler();
  handler->setTmpDir(dir + "/");

  // The parse and the read-back as one document parse runs them, then the
  // read-back again on its own.
  double start = cpuNow();
  SGMLTreeElem* root = handler->parseDocument("library.xml", false);
  const double parseAndRead = cpuNow() - start;
  std::printf("peak after the tree:   %7.1f MiB\n", peakMiB());
  {
    std::ifstream esis(handler->giveEsisPath(), std::ios::binary);
    start = cpuNow();
    SGMLTreeElem* again = handler->readEsis(esis);
    const double readBack = cpuNow() - start;
    std::printf("parse:       %6.2f s  %6.1f MB/s\n", parseAndRead - readBack, documentMB / (parseAndRead - readBack));
    std::printf("read-back:   %6.2f s  (ESIS %.1f MB)\n", readBack, fileSize(handler->giveEsisPath()) / 1048576.0);
    // A tag table of 1,000 entries, most for elements the library lacks,
    // applied to the tree read back.
    {
      std::ofstream tags("tags.txt");
      tags << "# a long table\n-author\n!book:refs\n";
      for (int i = 0; i < 997; ++i) tags << (i % 2 ? "+x" : "!y:z") << i << "\n";
      tags << "+title\n";
    }
    start = cpuNow();
    handler->loadIgnoreTable("tags.txt");
    const double load = cpuNow() - start;
    start = cpuNow();
    handler->remove_ignores(again);
    std::printf("tag table of 1,000 entries: load %.4f s, applied to the tree %.3f s\n", load, cpuNow() - start);
    handler->dropIgnoreTable();
    MemoryManager::release(again);
  }
  auto* top = new SGMLTreeElem("help", "");
  top->add_child(root);

  const Stored stored = store(top, dir);
  std::printf("store:       %6.2f s  %ld facts, %.0f facts/s\n", stored.storeSeconds, stored.storeFacts,
              stored.storeFacts / stored.storeSeconds);
  std::printf("resolution:  %6.2f s  %ld facts from %ld IDREF tokens\n", stored.resolutionSeconds,
              stored.resolutionFacts, 2 * books);
  std::printf("peak after storing:    %7.1f MiB\n", peakMiB());

  MemoryManager::release(top);

  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
