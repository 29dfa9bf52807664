// Reading a fetched DTD, and the web configuration's mapping of it to class
// signatures.
#include <iostream>

#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"
#include "xml/documents/DTDMapper.h"
#include "xml/dtd/DTDListing.h"
#include "xml/dtd/DTDParser.h"
#include "xml/dtd/InternalDTD.h"
#include "xml/web/WebOMAccess.h"

namespace tarno {

// Failures are reported but not thrown: the caller receives whatever the parser returned, which
// may be null.
InternalDTD* WebOMAccess::doParseDTD(std::string& file) {
  debugChannel << "\n parse DTD: " << file << "\n";
  int ok = dtdParser->open(file);
  if (ok)
    debugChannel << "successfully opened " << file << std::endl;
  else
    CentralErrorHandler.Report(Error(5, 50, Error::RealError, "NoDTDFile", "Cannot access DTD File " + file,
                                     "WebOMAccess::doParseDTD", ""));
  // The flag set by open is handed on by address and read again afterwards as the parser's own
  // result, where only 1 counts as success.
  InternalDTD* dtd = dtdParser->parse(&ok);
  if (ok != 1) std::cerr << "Error parsing the DTD...\n";
  if (traceWeb && dtd) writeDTDListing(std::cout, *dtd);
  return dtd;
}

// The object argument is ignored; webDTDMapping is what sets this mapping apart from the one in
// XMLOMAccess.
void WebOMAccess::DTDParsing(const InternalName&, std::string& file, const InternalName& prefix) {
  DTDMapper::mapFile(*this, file, prefix, webDTDMapping);
}

}  // namespace tarno
