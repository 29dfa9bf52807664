// The in-memory set frame: an ordered set of identifiers, the members of a
// set-valued method result or of one object's classes, superclasses or
// parents. Set frames are pooled by the frame manager.
#pragma once

#include "objectbase/Frame.h"
#include "objectbase/NameSet.h"

namespace tarno {

class MainMemSetFrame : public SetFrame {
 public:
  MainMemSetFrame();
  MainMemSetFrame(const MainMemSetFrame&) = delete;
  MainMemSetFrame& operator=(const MainMemSetFrame&) = delete;
  ~MainMemSetFrame() override;

  // A SetIterator over the elements in identifier order.
  Iterator* getIterator(Iterator* previous) override;
  int size() override;
  void clear() override;
  void print(OutputChannel& channel) override;

  int appears(const InternalName& element) override;

  // 1 when element was new, 0 when it was an element already.
  virtual int insert(const InternalName& element);
  // 0 when oldName is no element; otherwise oldName gives way to newName
  // (which may be an element already) and the answer is 1.
  virtual int replace(const InternalName& oldName, const InternalName& newName);
  // 1 when element was an element and is gone, 0 otherwise.
  int remove(const InternalName& element);
  const NameSet& members() const { return elements; }
  // Writes elements as a frame of them prints: "{e1,e2}" and a line end.
  static void print(const NameSet& elements, OutputChannel& channel);

 private:
  NameSet elements;
};

}  // namespace tarno
