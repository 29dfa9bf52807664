// A path built on another path, its left path: the common base of molecules
// (whose left path is the host) and method steps (whose left path is the
// object the step starts from).
#pragma once

#include "language/Path.h"

namespace tarno {

class CPath : public Path {
 public:
  static const std::string CPathString;

  // Takes a reference to the left path; a null one is reported.
  explicit CPath(Path* leftPath);
  // Copies the left path deeply.
  CPath(const CPath&);
  ~CPath() override;

  CPath* deepCopy() const override = 0;
  int isA(const std::string& className) const override;
  void appendVars(leda_list<FSymbol>&) const override;
  // The left paths.
  int comp(const ParseTreeNode&) const override;
  Relative giveRelative() const override;
  // Replaces the innermost step: a left path longer than one step passes the
  // base on, a one-step left path is replaced by it.
  void setBase(Path*) override;

  virtual Path* giveLeftPath() const;
  // References the new left path, then releases the old one.
  void setLeftPath(Path*);

  static const Error CPathConstructor;

 protected:
  Path* leftPath;
};

}  // namespace tarno
