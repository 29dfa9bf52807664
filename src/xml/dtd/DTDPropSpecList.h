// An ordered list of sub-element or attribute specs that owns its specs, with
// the two merges that fold the branches of a content model into one list:
// a sequence adds the cardinalities of a name, a choice takes their widest
// range. An index by name beside the list keeps folding a group of many
// names linear; short lists, the usual case, are searched without one.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/Containers.h"
#include "runtime/ManagedObject.h"

namespace tarno {

class DTDPropSpec;

class DTDPropSpecList : public ManagedObject {
 public:
  DTDPropSpecList();
  DTDPropSpecList(const DTDPropSpecList&) = delete;
  DTDPropSpecList& operator=(const DTDPropSpecList&) = delete;
  // Releases every spec of the list.
  ~DTDPropSpecList() override;

  // Empties the list, releasing its specs.
  virtual void clear();
  // Takes over the caller's reference to `spec` and puts it last.
  virtual void append(DTDPropSpec* spec);
  // Takes over the caller's reference to `spec` and puts it first.
  virtual void prepend(DTDPropSpec* spec);
  // The first spec of the list named exactly `name`, or null.
  virtual DTDPropSpec* find(const std::string& name) const;
  virtual void setMaxCard(int max);
  virtual void setMinCard(int min);
  // Both merges consume `other`: its specs either move here or, when this
  // list already names them, combine with the entry found and are released.
  // "|": the smaller minimum and the larger maximum.
  virtual void mergeOR(DTDPropSpecList* other);
  // "," and "&": minimums and maximums add up, without a cap.
  virtual void mergeAND(DTDPropSpecList* other);
  virtual const leda_list<DTDPropSpec*>* getList() const;

 private:
  using Index = std::unordered_map<std::string, DTDPropSpec*>;

  template <class Combine>
  void merge(DTDPropSpecList* other, Combine combine);
  // Called after `spec` joined the list; builds the index once the list is long.
  void indexSpec(DTDPropSpec* spec, bool first);

  leda_list<DTDPropSpec*>* list;
  // The first spec of each name; only for lists longer than indexFrom.
  Index* firstByName = nullptr;
};

}  // namespace tarno
