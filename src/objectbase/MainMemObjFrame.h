// The in-memory object frame: the identifiers of an object's class,
// superclass and parent set frames, and one value per method entry keyed by
// arrow kind, arity and method. Object frames are pooled by the frame manager.
// Most objects have one method entry and set frames of the object base's own
// numbering, so a frame keeps those numbers alone and its one entry in
// itself, in 48 bytes; a second entry moves the entries to a sorted array,
// and a set identifier of another form keeps all three identifiers whole.
#pragma once

#include <cstdint>

#include "objectbase/Frame.h"
#include "objectbase/MethodKey.h"

namespace tarno {

class MainMemObjFrame : public ObjectFrame {
 public:
  using Methods = leda_dictionary<MethodKey, InternalName>;

  MainMemObjFrame();
  MainMemObjFrame(const MainMemObjFrame&) = delete;
  MainMemObjFrame& operator=(const MainMemObjFrame&) = delete;
  ~MainMemObjFrame() override;

  // An object frame has no generic row view: `previous` comes back unchanged.
  Iterator* getIterator(Iterator* previous) override;
  // The number of method entries.
  int size() override;
  // Removes every method entry; the class, superclass and parent information stay.
  void clear() override;
  void print(OutputChannel& channel) override;

  int belongsTo(const InternalName& method, MethodType type, int arity, InternalName& value) override;
  Iterator* getIterator(MethodType type, Iterator* previous) override;
  Iterator* getIterator(MethodType type, int arity, Iterator* previous) override;
  InternalName getClassInfo() override;
  InternalName getSuperClassInfo() override;
  InternalName getParentInfo() override;

  // Enters (type, arity, method) -> value; 1 when the key was new, 0 when it
  // exists (its value stays).
  virtual int insert(const InternalName& method, const InternalName& value, MethodType type, int arity);
  virtual void changeClassInfo(const InternalName& setName);
  virtual void changeSuperClassInfo(const InternalName& setName);
  virtual void changeParentInfo(const InternalName& setName);
  // Puts newName wherever oldName stands, as a method or as a value. A
  // re-keyed entry that meets an existing key leaves that entry alone and
  // files (displaced value, kept value) in `merges`. 1 when oldName occurred.
  virtual int replace(const InternalName& oldName, const InternalName& newName,
                      leda_dictionary<InternalName, InternalName>& merges);

  // For readers that step through the entries by key: the first entry (from
  // null) or the first whose key is not below *from (above it when `after`);
  // false when there is none.
  bool entryFrom(const MethodKey* from, bool after, MethodKey& key) const;
  // The value of the entry of key; false when there is none.
  bool valueOf(const MethodKey& key, InternalName& value) const;

 private:
  enum Info { ClassInfo, SuperClassInfo, ParentInfo };
  enum State : std::uint32_t { Single = 1, Wide = 2 };
  struct One {
    MethodKey key;
    InternalName value;
  };
  struct Many {
    Methods entries;
    // The three identifiers whole, once one of them could not be kept as a number.
    InternalName* wide = nullptr;
  };

  bool single() const { return (state & Single) != 0; }
  InternalName info(Info which) const;
  void changeInfo(Info which, const InternalName& name);
  // The one entry moves into a sorted array.
  void toMany();
  template <class Visit>
  void forEachEntry(Visit visit);

  // The keys of the class, superclass and parent set identifiers, 0 for none.
  std::int32_t infoKeys[3] = {0, 0, 0};
  std::uint32_t state = 0;
  union {
    One one;
    Many many;
  };
};

}  // namespace tarno
