// Shared by the frame and frame-manager tests: identifiers by kind, the text
// a frame prints, and the ids of the errors reported, in order.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/vocabulary/InternalName.h"
#include "objectbase/Iterator.h"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"
#include "support/ChannelCapture.h"

namespace tarno::frametest {

using T = InternalName;

inline T o(int key) { return T(key, T::Object, 0); }
inline T i(int value) { return T(value, T::IntegerValue, 0); }
inline T s(int key) { return T(key, T::SetFrameName, 1); }
inline T p(int key, int columns) { return T(key, T::ParamFrameName, columns); }
inline T pr(int key, int arity) { return T(key, T::PredicateSym, arity); }
inline T annotated(T name) {
  name.makeAnnotatedLiteral();
  return name;
}

// A private channel that collects what is written on it.
class ChannelText {
 public:
  ChannelText() {
    FLSysOStream* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
    channel.setStream(stream);
    MemoryManager::release(stream);
  }
  OutputChannel& out() { return channel; }
  std::string str() const { return text.str(); }

 private:
  std::ostringstream text;
  OutputChannel channel;
};

// Shows every real error by its id on errorChannel, bound to a string for
// the lifetime of the log, and hands the ids back in reporting order.
class ReportLog {
 public:
  // The ids reported since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> ids;
    std::istringstream lines(capture.text());
    const std::string prefix = "*** ERROR : ";
    for (std::string line; std::getline(lines, line);)
      if (line.compare(0, prefix.size(), prefix) == 0) ids.push_back(line.substr(prefix.size()));
    capture.clear();
    return ids;
  }

 private:
  ErrorChannelCapture capture{1};
};

// Every row of an iterator, columns 1..columns.
inline std::vector<std::vector<T>> rowsOf(Iterator* it, int columns) {
  std::vector<std::vector<T>> rows;
  for (int more = it->first(); more; more = it->next()) {
    std::vector<T> row;
    for (int c = 1; c <= columns; ++c) row.push_back(it->atColumn(c));
    rows.push_back(row);
  }
  return rows;
}

// The names a frame table lists, and those of a model of it: an ordered map
// from names to frames.
inline bool less(const T& a, const T& b) { return compare(a, b) < 0; }
template <class Frame>
using TableModel = std::map<T, Frame*, decltype(&less)>;

template <class Table>
std::vector<T> namesOf(Table& table) {
  std::vector<T> names;
  for (auto it = table.first_item(); it; it = table.next_item(it)) names.push_back(table.key(it));
  return names;
}

template <class Frame>
std::vector<T> modelNames(const TableModel<Frame>& model) {
  std::vector<T> names;
  for (const auto& [name, frame] : model) names.push_back(name);
  return names;
}

}  // namespace tarno::frametest
