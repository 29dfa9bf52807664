// Reads the method entries of an object frame, filtered by arrow kind and
// arity. A row is (method, value); columns 3 and 4 also give the entry's
// arity and the marker object of its arrow, which the describe built-in reads.
// It reads a sorted dictionary of entries, or an object frame by key: every
// step of a frame's reader asks the frame for the entry after the one read
// last, so it goes on over entries inserted meanwhile however the frame keeps them.
#pragma once

#include "language/vocabulary/LanguageEnums.h"
#include "objectbase/Iterator.h"
#include "objectbase/MethodKey.h"
#include "platform/Containers.h"

namespace tarno {

class MainMemObjFrame;

class OFrameIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "OFrameIterator";
  using Methods = leda_dictionary<MethodKey, InternalName>;
  // The frame whose entries are read.
  struct OfFrame {
    MainMemObjFrame* frame;
  };

  // Type filter MtAny means every arrow kind, arity -1 every arity.
  OFrameIterator(Methods* methods, MethodType type, int arity);
  OFrameIterator(Methods* methods, MethodType type);
  explicit OFrameIterator(Methods* methods);
  void reinitialize(Methods* methods, MethodType type, int arity);
  void reinitialize(Methods* methods, MethodType type);
  void reinitialize(Methods* methods);
  OFrameIterator(OfFrame frame, MethodType type, int arity);
  void reinitialize(OfFrame frame, MethodType type, int arity);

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
  // The same for a frame read by key, from the entry after currentKey (from
  // the start of the filters' range when `fromStart`).
  int settleInFrame(bool fromStart);
  // The lowest key of the filters' range.
  MethodKey rangeStart() const;

  Methods* methods;
  MainMemObjFrame* frame = nullptr;
  int arityFilter;
  int typeFilter;
  Methods::item position;
  int current;
  MethodKey currentKey;
};

}  // namespace tarno
