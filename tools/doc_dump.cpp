// doc_dump: stores one local SGML, XML or HTML file in a fresh object base,
// as a fetched document is stored, and prints the object base as F-Logic
// facts, then the parent links and annotated literals as comments. Reports
// (warnings included) go to standard error as tarno shows them.
//
//   doc_dump [--mode N] [--refs] [--named] [--ordering] [--parent]
//            [--prefix F] [--dtd FILE] [--tags FILE] FILE
//
// The document object is d; FILE is taken as the url "file:" followed by its
// absolute path, against which links and document types are made absolute.
// --mode N    3: numbered paths below d.root; 4 and 5: texts under pcdata,
//             attributes with "->" and "->>"; 6 (the default): texts under
//             text(), attributes with "@->>", d below root
// --refs      ID and IDREF attributes recorded and the references resolved
// --named     elements and texts linked to their parents by name
// --ordering  elements and texts linked as child@(name, N)
// --parent    parent links
// --prefix F  every stored method m becomes F.m
// --dtd FILE  FILE's declarations become class signatures first (as the
//             web configuration maps a DTD, in mode 6 as the document
//             configuration does), and the document is stored by them
// --tags FILE the tag file that keeps, hides or drops elements and attributes
// Exit status: 0 stored, 2 bad usage or FILE not readable.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/ErrorHandler.h"
#include "runtime/FLSysOStream.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "xml/documents/DocumentDump.h"

using namespace tarno;

int main(int argc, char** argv) {
  auto* out = new FLSysOStreamImpl<std::ostream>(std::cout, 0);
  auto* errors = new FLSysOStreamImpl<std::ostream>(std::cerr, 0);
  debugChannel.setStream(out);
  errorChannel.setStream(errors);
  MemoryManager::release(out);
  MemoryManager::release(errors);
  Error::SetOutputFilter(2);
  CentralErrorHandler.SetOutputFilter(6);

  // The ESIS file goes to a private folder; the parser's messages nowhere.
  char scratch[] = "/tmp/doc_dump_XXXXXX";
  if (!::mkdtemp(scratch)) {
    std::perror("doc_dump");
    return 1;
  }
  const int status = docDump(std::vector<std::string>(argv + 1, argv + argc), std::string(scratch) + "/");
  ::rmdir(scratch);
  debugChannel.releaseStreams();
  errorChannel.releaseStreams();
  return status;
}
