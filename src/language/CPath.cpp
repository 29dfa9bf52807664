// Left-path handling shared by molecules and method steps.
#include "language/CPath.h"

#include "language/NodeHelpers.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Keeps one counted left path and answers questions about variables, order and relative start
// through it, so that derived classes only add their own parts.
const std::string CPath::CPathString = "CPath";

const Error CPath::CPathConstructor(3, 11, Error::Warning, "CPathConstructor",
                                    "Constructor of Class CPath had a NIL-Pointer as Argument", "CPath::CPath", "");

CPath::CPath(Path* leftPath) : leftPath(leftPath) {
  className = &CPathString;
  if (leftPath)
    MemoryManager::lock(leftPath);
  else
    CentralErrorHandler.Report(CPathConstructor);
}

CPath::CPath(const CPath& other) : Path(other), leftPath(other.leftPath ? other.leftPath->deepCopy() : nullptr) {}

CPath::~CPath() { MemoryManager::release(leftPath); }

int CPath::isA(const std::string& name) const { return name == "CPath" || Path::isA(name); }

void CPath::appendVars(leda_list<FSymbol>& vars) const {
  if (leftPath) leftPath->appendVars(vars);
}

// The cast is unchecked: other must be a CPath too.
int CPath::comp(const ParseTreeNode& other) const {
  return nodes::compNodes(leftPath, static_cast<const CPath&>(other).leftPath);
}

Relative CPath::giveRelative() const { return leftPath ? leftPath->giveRelative() : relative; }

void CPath::setBase(Path* base) {
  // With a left path of two steps the base is handed inwards; at length 1 or less, or with no left
  // path, base itself becomes the left path.
  if (leftPath && leftPath->giveLength() > 1)
    leftPath->setBase(base);
  else
    setLeftPath(base);
}

Path* CPath::giveLeftPath() const { return leftPath; }

void CPath::setLeftPath(Path* path) {
  // Locked first, since path may be the left path already held.
  if (path) MemoryManager::lock(path);
  MemoryManager::release(leftPath);
  leftPath = path;
}

}  // namespace tarno
