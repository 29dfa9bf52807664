/*
 * Holds what head inserters share: a reference to the access layer, locked at construction and
 * released at destruction, and the error reported for a head that is neither a term nor a list of
 * terms.
 */
#include "evaluation/insertion/Creator.h"

#include "access/OMAccess.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error Creator::NoInsert(6, 3, Error::RealError, "NoInsert",
                              "Only FTerm* or list<FTerm*>* are valid parameter for insert. Creator::create() ", "",
                              "");

Creator::Creator(OMAccess* access) : access(MemoryManager::lock(access)) {}

Creator::~Creator() { MemoryManager::release(access); }

void Creator::print(OutputChannel& channel) const { channel << "aCreator"; }

int Creator::isA(const std::string& className) const {
  return className == "Creator" ? 1 : PtnScanner::isA(className);
}

}  // namespace tarno
