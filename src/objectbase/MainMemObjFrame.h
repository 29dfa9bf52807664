// The in-memory object frame: the identifiers of an object's class,
// superclass and parent set frames, and one value per method entry keyed by
// arrow kind, arity and method. Object frames are pooled by the frame manager.
#pragma once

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

 private:
  InternalName classInfo;
  InternalName superClassInfo;
  InternalName parentInfo;
  Methods methods;
};

}  // namespace tarno
