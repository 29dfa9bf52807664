// dtd_dump FILE: reads one DTD file with the DTD reader and prints the model
// it made as a listing, then "ok", or "syntax error" when the file was not a
// DTD the reader accepts. Exit status: 0 ok, 1 syntax error, 2 file not
// readable or bad usage.
// dtd_dump --web|--xml [--prefix F] FILE: maps the DTD as the web or the XML
// configuration does for parse@(dtd) (parse@(dtd, F) with a prefix) into a
// fresh object base and prints the object base's F-Logic dump.
// Errors are shown on standard error as tarno shows them, warnings too when
// mapping.
#include <iostream>
#include <string>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/ManagedRef.h"
#include "runtime/OutputChannel.h"
#include "xml/documents/DTDMappingDump.h"
#include "xml/dtd/DTDListing.h"
#include "xml/dtd/DTDParser.h"
#include "xml/dtd/InternalDTD.h"

using namespace tarno;

namespace {

const char* const usage = "usage: dtd_dump [--web|--xml [--prefix F]] FILE\n";

int listing(const std::string& file) {
  ManagedRef<DTDParser> parser = ManagedRef<DTDParser>::adopt(new DTDParser());
  if (!parser->open(file)) return 2;
  int ok = 0;
  ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(parser->parse(&ok));
  if (dtd) writeDTDListing(std::cout, *dtd);
  std::cout << (ok == 1 ? "ok" : "syntax error") << std::endl;
  return ok == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file, prefix, mode;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--web" || arg == "--xml") && mode.empty()) {
      mode = arg;
    } else if (arg == "--prefix" && i + 1 < argc && prefix.empty()) {
      prefix = argv[++i];
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  if (file.empty() || (mode.empty() && !prefix.empty())) {
    std::cerr << usage;
    return 2;
  }
  Error::SetOutputFilter(2);
  CentralErrorHandler.SetOutputFilter(mode.empty() ? 4 : 6);
  auto* standardError = new FLSysOStreamImpl<std::ostream>(std::cerr, 0);
  errorChannel.setStream(standardError);
  MemoryManager::release(standardError);

  int status = 0;
  if (mode.empty())
    status = listing(file);
  else
    dumpDTDMapping(mode == "--web" ? DTDConfiguration::Web : DTDConfiguration::XML, file, prefix, std::cout);
  errorChannel.releaseStreams();
  return status;
}
