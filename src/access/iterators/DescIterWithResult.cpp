// Listing the values of the method applications of objects.
#include "access/iterators/DescIterWithResult.h"

#include <cmath>
#include <vector>

#include "access/OMAccess.h"
#include "access/iterators/DescIter.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"

namespace tarno {

// Expands each described key into its result values through three nested walks: described gives
// the keys, applications the matches of one key, members the elements of a set value. Whenever an
// inner walk runs out, the next outer one advances and the inner is opened again. The
// nextParameters and nextProperty steps stop on a value without checking it; nextMatch and first
// apply matchIsOk to it afterwards.
const Error DescIterWithResult::InvalidInit(6, 9, Error::RealError, "InvalidInit",
                                            "Invalid initalisation of desc iterator", "Subclass of DescIter", "");
const Error DescIterWithResult::InvalidUse(
    6, 6, Error::RealError, "InvalidUse",
    "Invalid use of DescIterWithResult::atColumn(int), the result is an undefined object ", "::atColumn(int) ", "");

DescIterWithResult::DescIterWithResult(const InternalName& host, const InternalName& method,
                                       const InternalName& result, int arity, MethodType type, OMAccess* access)
    : access(MemoryManager::lock(access)), result(result) {
  // The undefined object as host means a free host. DescIter filters by method, arity and arrow;
  // the result is compared only here.
  if (host != InternalName::UndefinedObject)
    described = new HostSpecDescIter(host, method, arity, type, access);
  else
    described = new UnSpecDescIter(host, method, arity, type, access);
}

DescIterWithResult::~DescIterWithResult() {
  MemoryManager::release(members);
  MemoryManager::release(applications);
  MemoryManager::release(described);
  MemoryManager::release(access);
}

bool DescIterWithResult::openApplications() {
  const float arity = std::trunc(described->atColumn(3).asNumber());
  // Host, method and result make up the 3 extra columns: a key of arity 2 is matched with a
  // pattern of width 5.
  applicationWidth = static_cast<int>(arity) + 3;
  currentType = access->InternalName2ArrowType(described->atColumn(4));
  // Arguments and result stay undefined, hence free. A bound result is left out of the pattern
  // too, since matchIsOk compares it with the members of a set rather than with the set itself.
  std::vector<InternalName> pattern(static_cast<std::size_t>(applicationWidth), InternalName::UndefinedObject);
  pattern[0] = described->atColumn(1);
  pattern[1] = described->atColumn(2);
  // The main match always answers a fresh iterator.
  MemoryManager::release(applications);
  applications = access->match(currentType, pattern.data(), applicationWidth, nullptr);
  return applications && applications->first();
}

bool DescIterWithResult::openValue() {
  const InternalName value = applications->atColumn(applicationWidth);
  valueIsSet = value.getType() == InternalName::SetFrameName;
  // A plain value is a row by itself. A set without members makes this method answer false, and
  // the callers then pass over that application.
  if (!valueIsSet) return true;
  members = access->getSetIterator(value, members);
  return members && members->first();
}

InternalName DescIterWithResult::currentValue() {
  return valueIsSet ? members->atColumn(1) : applications->atColumn(applicationWidth);
}

int DescIterWithResult::nextParameters() {
  while (applications->next())
    if (openValue()) return 1;
  return 0;
}

int DescIterWithResult::nextProperty() {
  while (described->next())
    if (openApplications() && (openValue() || nextParameters())) return 1;
  return 0;
}

int DescIterWithResult::matchIsOk() { return result == InternalName::UndefinedObject || currentValue() == result; }

int DescIterWithResult::nextMatch() {
  for (;;) {
    // The valueIsSet test must come first: members may still hold the iterator of an earlier set
    // while the current value is a plain one.
    if (valueIsSet && members->next()) {
      if (matchIsOk()) return 1;
      continue;
    }
    // Applications of the same key are used up before the next key is taken. Either call lands on
    // a fresh value that still has to be tested below.
    if (!nextParameters() && !nextProperty()) return 0;
    if (matchIsOk()) return 1;
  }
}

int DescIterWithResult::first() {
  rowCurrent = 0;
  if (!access) {
    CentralErrorHandler.Report(InvalidInit);
    return 0;
  }
  if (!described->first()) return 0;
  const bool opened = openApplications() && (openValue() || nextParameters());
  // The first key may have no value at all, so later keys are tried before giving up.
  if (!opened && !nextProperty()) return 0;
  return rowCurrent = matchIsOk() || nextMatch();
}

int DescIterWithResult::next() {
  if (!rowCurrent) return 0;
  return rowCurrent = nextMatch();
}

InternalName DescIterWithResult::atColumn(int i) {
  if (!rowCurrent || i < 1 || i > 5) {
    CentralErrorHandler.Report(InvalidUse);
    return InternalName::UndefinedObject;
  }
  return i <= 4 ? described->atColumn(i) : currentValue();
}

}  // namespace tarno
