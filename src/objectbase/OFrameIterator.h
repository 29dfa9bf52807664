// Reads the method entries of an object frame, filtered by arrow kind and
// arity. A row is (method, value); columns 3 and 4 also give the entry's
// arity and the marker object of its arrow, which the describe built-in reads.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"
#include "objectbase/MethodKey.h"
#include "platform/Containers.h"

namespace tarno {

class OFrameIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "OFrameIterator";
  using Methods = leda_dictionary<MethodKey, InternalName>;

  // Type filter MtAny means every arrow kind, arity -1 every arity.
  OFrameIterator(Methods* methods, MethodType type, int arity);
  OFrameIterator(Methods* methods, MethodType type);
  explicit OFrameIterator(Methods* methods);
  void reinitialize(Methods* methods, MethodType type, int arity);
  void reinitialize(Methods* methods, MethodType type);
  void reinitialize(Methods* methods);

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  // Two columns for generic row copies, although four can be read.
  int width() const override { return 2; }
  bool isA(const std::string& name) const override { return name == ClassName; }

  // The marker object of an arrow kind; UndefinedObject for other codes.
  static InternalName arrowMarker(int type);

  static const Error InvalidUse;

 private:
  bool passes(const MethodKey& key) const;
  // Beyond the range of the type and arity filters.
  bool pastRange(const MethodKey& key) const;
  // From `position` onwards, the first entry that passes the filters.
  int settle();

  Methods* methods;
  int arityFilter;
  int typeFilter;
  Methods::item position;
  int current;
  MethodKey currentKey;
};

}  // namespace tarno
