// Reads several iterators one after the other as one: the trigger search
// collects its results for many hosts in one of these.
#pragma once

#include "objectbase/Iterator.h"
#include "platform/Containers.h"

namespace tarno {

class BigIterator : public Iterator {
 public:
  static constexpr const char* ClassName = "BigIterator";

  BigIterator();
  // Releases every appended iterator.
  ~BigIterator() override;

  int first() override;
  int next() override;
  InternalName atColumn(int i) override;
  int width() const override;
  bool isA(const std::string& name) const override { return name == ClassName; }

  // Takes over `it` when it has a first row and nothing has been read yet
  // (answer 1); otherwise `it` stays with the caller (answer 0).
  virtual int append(Iterator* it);

 private:
  // From `position` on, the first iterator with a row becomes current.
  int settle();

  leda_list<Iterator*> iterators;
  int started;
  leda_list<Iterator*>::item position;
  Iterator* current;
};

}  // namespace tarno
