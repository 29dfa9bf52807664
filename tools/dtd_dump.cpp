// dtd_dump FILE: reads one DTD file with the DTD reader and prints the model
// it made as a listing, then "ok", or "syntax error" when the file was not a
// DTD the reader accepts. Errors are shown on standard error as tarno shows
// them. Exit status: 0 ok, 1 syntax error, 2 file not readable or bad usage.
#include <iostream>

#include "shell/runtime/Error.h"
#include "shell/runtime/ErrorHandler.h"
#include "shell/runtime/FLSysOStream.h"
#include "shell/runtime/ManagedRef.h"
#include "shell/runtime/OutputChannel.h"
#include "xml/dtd/DTDListing.h"
#include "xml/dtd/DTDParser.h"
#include "xml/dtd/InternalDTD.h"

using namespace tarno;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dtd_dump FILE\n";
    return 2;
  }
  Error::SetOutputFilter(2);
  CentralErrorHandler.SetOutputFilter(4);
  auto* standardError = new FLSysOStreamImpl<std::ostream>(std::cerr, 0);
  errorChannel.setStream(standardError);
  MemoryManager::release(standardError);

  int status = 2;
  {
    ManagedRef<DTDParser> parser = ManagedRef<DTDParser>::adopt(new DTDParser());
    if (parser->open(argv[1])) {
      int ok = 0;
      ManagedRef<InternalDTD> dtd = ManagedRef<InternalDTD>::adopt(parser->parse(&ok));
      if (dtd) writeDTDListing(std::cout, *dtd);
      std::cout << (ok == 1 ? "ok" : "syntax error") << std::endl;
      status = ok == 1 ? 0 : 1;
    }
  }
  errorChannel.releaseStreams();
  return status;
}
