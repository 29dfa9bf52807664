// The method keys stored for objects, as the built-in "describe" and the
// exports read them: one row (host, method, arity, arrow) per key of a
// host's frame, the arity an integer object, the arrow the predefined arrow
// object. A bound method, an arity other than -1 and an arrow other than
// MtAny restrict the rows.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"
#include "runtime/Error.h"

namespace tarno {

class OMAccess;

class DescIter : public Iterator {
 public:
  static constexpr const char* ClassName = "DescIter";

  ~DescIter() override;

  InternalName atColumn(int i) override;
  int width() const override { return 4; }
  // The kinds answer to the family's name only.
  bool isA(const std::string& name) const override { return name == ClassName; }

  // The current key agrees with the method, arity and arrow asked for.
  virtual int matchIsOk();
  // New inputs; the walk starts again with first().
  virtual void reinitialize(const InternalName& host, const InternalName& method, int arity, MethodType type,
                            OMAccess* access);

  static const Error InvalidInit;
  static const Error InvalidUse;

 protected:
  // Takes a reference to the access layer.
  DescIter(const InternalName& host, const InternalName& method, int arity, MethodType type, OMAccess* access);
  // Replaces the key iterator by the one of the current host.
  bool openProperties();

  InternalName host;
  InternalName method;
  int arity;
  MethodType methodType;
  OMAccess* access;
  int rowCurrent = 0;
  Iterator* properties = nullptr;
};

// The keys of one bound host, in the order of its frame.
class HostSpecDescIter : public DescIter {
 public:
  HostSpecDescIter(const InternalName& host, const InternalName& method, int arity, MethodType type,
                   OMAccess* access);

  // A free host is reported as an invalid initialisation.
  int first() override;
  int next() override;
  virtual int nextMatch();
};

// The keys of every object with a frame, grouped by host in identifier order.
class UnSpecDescIter : public DescIter {
 public:
  UnSpecDescIter(const InternalName& host, const InternalName& method, int arity, MethodType type,
                 OMAccess* access);
  ~UnSpecDescIter() override;

  int first() override;
  int next() override;
  virtual int nextMatch();
  // The next object that has keys becomes the host.
  virtual int nextNonEmptyPropsIter();

 private:
  Iterator* objects = nullptr;
};

}  // namespace tarno
