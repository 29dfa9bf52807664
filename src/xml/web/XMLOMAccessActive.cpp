// Active methods of the document configuration:
//
//   U[parse@(xml) -> D]       mode 6 (references, named children, parent links)
//   U[parse@(xml, F) -> D]    mode 6, prefix F
//   U[parse@(dtd) -> D]       mode 2
//   U[parse@(dtd, F) -> D]    mode 2, prefix F
//   U[parse@(prolog) -> D]    mode 1, only for a fact stored before U : url
//   X[export@(A, F) -> R]     X : node and F a string: X written into file F
//
// U must be a url; a fact stored before U became one is acted on when it
// does, except parse@(xml, F).
#include <vector>

#include "access/export/TarnoExportHandler.h"
#include "objectbase/Iterator.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "xml/web/XMLOMAccess.h"

namespace tarno {

void XMLOMAccess::checkActiveMethodCall(const InternalName& host, const InternalName& method, InternalName* args,
                                        int n, MethodType, const InternalName& result) {
  if (n == 2 && args[1].getType() == InternalName::StringValue && isarelation(host, InternalName::SGMLnode, InhMember)) {
    std::string name;
    makeString(method, name, 0, 0);
    if (name == "export") {
      exportNode(host, args[0], args[1]);
      return;
    }
  }
  if (method == InternalName::parse && (n == 1 || n == 2) &&
      (args[0] == InternalName::dtd || args[0] == InternalName::xml) &&
      isarelation(host, InternalName::url, InhMember))
    exploreWebPath(host, method, args, n, result);
}

void XMLOMAccess::checkActiveMethods(const InternalName& x) {
  // The rows of a stored "->" pattern, read before anything is fetched: the
  // fetches store facts.
  auto stored = [this](InternalName* pattern, int width) {
    std::vector<std::vector<InternalName>> found;
    Iterator* rows = match(MtFunc, pattern, width, nullptr);
    if (rows)
      for (int more = rows->first(); more; more = rows->next()) {
        std::vector<InternalName> row;
        for (int column = 1; column <= width; ++column) row.push_back(rows->atColumn(column));
        found.push_back(std::move(row));
      }
    MemoryManager::release(rows);
    return found;
  };
  const InternalName free = InternalName::UndefinedObject;
  InternalName one[4] = {x, InternalName::parse, free, free};
  for (const std::vector<InternalName>& row : stored(one, 4)) {
    InternalName argument = row[2];
    if (argument == InternalName::prolog || argument == InternalName::dtd || argument == InternalName::xml)
      exploreWebPath(x, InternalName::parse, &argument, 1, row[3]);
  }
  InternalName two[5] = {x, InternalName::parse, InternalName::dtd, free, free};
  for (const std::vector<InternalName>& row : stored(two, 5)) {
    InternalName arguments[2] = {InternalName::dtd, row[3]};
    exploreWebPath(x, InternalName::parse, arguments, 2, row[4]);
  }
}

void XMLOMAccess::exploreWebPath(const InternalName& host, const InternalName&, InternalName* args, int n,
                                 const InternalName& result) {
  ParseModeSpec spec;
  if (n != 1 && n != 2) return;
  if (n == 2) spec.prefix = args[1];
  if (args[0] == InternalName::xml) {
    spec.mode = 6;
    spec.references = 1;
    spec.named = 1;
    spec.parentLink = 1;
  } else if (args[0] == InternalName::dtd) {
    spec.mode = 2;
  } else if (n == 1 && args[0] == InternalName::prolog) {
    spec.mode = 1;
  } else {
    return;
  }
  requestAccess(host, spec, result);
}

void XMLOMAccess::exportNode(const InternalName& node, const InternalName& docType, const InternalName& file) {
  std::string target, type;
  makeString(file, target, 0, 0);
  makeString(docType, type, 0, 0);
  ExportDetails details;
  details.mode = ElementOutput;
  // The target without the quotes of its string.
  details.fileName = target.size() >= 2 ? target.substr(1, target.size() - 2) : std::string();
  details.rootName = type;
  details.object = node;
  auto handler = ManagedRef<ExportHandler>::adopt(new TarnoExportHandler(this));
  handler->exportOM(details);
}

}  // namespace tarno
