// The abstract term; a bare term is an internal error when printed.
#include "language/FTerm.h"

#include "runtime/ErrorHandler.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const std::string FTerm::FTermString = "FTerm";

FTerm::FTerm() = default;
FTerm::FTerm(const FTerm& other) = default;
FTerm::~FTerm() = default;

void FTerm::print(OutputChannel& channel, SymTab*, SymTab*) const {
  CentralErrorHandler.Report(FTermPrintCalled);
  channel << "...";
}

int FTerm::isA(const std::string& name) const { return name == FTermString ? 1 : ParseTreeNode::isA(name); }

int FTerm::isBuiltInPred() const { return 0; }

}  // namespace tarno
