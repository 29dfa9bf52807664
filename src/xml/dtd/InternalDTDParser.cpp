// The DTD driver: token filter, start-condition stack, merge steps and error
// reports of one parse.
#include "xml/dtd/InternalDTDParser.h"

#include <cstring>
#include <iostream>
#include <unordered_map>

#include "DTDGrammar.tab.hpp"
#include "runtime/Error.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryManager.h"
#include "xml/dtd/DTDElemSpec.h"
#include "xml/dtd/DTDScanner.h"
#include "xml/dtd/InternalDTD.h"

namespace tarno {

InternalDTDParser::InternalDTDParser(std::istream& in, std::ostream* out) : scanner(new DTDScanner(&in, out)) {}

InternalDTDParser::~InternalDTDParser() {
  delete[] tokenText;
  delete scanner;
}

void InternalDTDParser::yyerror(const char*) {}

void InternalDTDParser::reportError(const char* text) {
  if (errorReported) return;
  CentralErrorHandler.Report(Error(3, 1, Error::RealError, "ParseError", text, "FParser::yyparse()", ""));
  errorReported = true;
}

void InternalDTDParser::reset(const std::string& name) {
  scanner->setLineNumber(1);
  scanner->setFileName(name);
}

// Clearing the member passes ownership on; otherwise the next yylex() would delete the text under
// its new owner.
char* InternalDTDParser::takeText() {
  char* text = tokenText;
  tokenText = nullptr;
  return text;
}

void InternalDTDParser::reportNameGroup() { std::cerr << "SYNTAX ERROR\n"; }

int InternalDTDParser::yylex() {
  // A text nobody took is freed here, so the grammar has to call takeText() before it asks for
  // another token.
  delete[] tokenText;
  tokenText = nullptr;
  int token;
  try {
    token = scanner->yylex();
  } catch (const DTDScanner::Failure& failure) {
    reportScannerFailure(failure);
    return DTD_DTDerror;
  }
  switch (token) {
    case DTD_NAME:
    case DTD_LITERAL:
    case DTD_STRING: {
      // The copy is needed because the scanner's text buffer is reused by its next scan.
      std::size_t length = std::strlen(scanner->YYText());
      tokenText = new char[length + 1];
      std::memcpy(tokenText, scanner->YYText(), length + 1);
      break;
    }
    case DTD_MDDOCTYPE:
    case DTD_MDELEMENT:
    case DTD_MDATTLIST:
    case DTD_MDSUBCLASS:
    case DTD_MDENTITY:
    case DTD_MDNOTATION:
      lexbegin(DTDScanner::Decl);
      break;
    case DTD_MDC:
      lexend(DTDScanner::Decl);
      break;
    case DTD_DSO:
      lexbegin(DTDScanner::Subset);
      break;
    case DTD_DSC:
      lexend(DTDScanner::Subset);
      break;
    case DTD_GRPO:
    case DTD_PLUSGRP:
    case DTD_MINUSGRP:
      lexbegin(DTDScanner::Group);
      break;
    case DTD_GRPC:
    case DTD_GRPOPT:
    case DTD_GRPPLUS:
    case DTD_GRPREP:
      lexend(DTDScanner::Group);
      break;
    // A comment counts as a declaration that opens with a comment, hence two entries. From
    // Initial, Subset the stack grows to Initial, Subset, Decl, Comment; the closing DTD_COM
    // removes Comment, and DTD_MDC then removes Decl.
    case DTD_MDOCOM:
      lexbegin(DTDScanner::Decl);
      lexbegin(DTDScanner::Comment);
      break;
    case DTD_COM:
      // Checked first because the test below reads the entry under stateTop. Returning 0 tells the
      // grammar that the input has ended.
      if (stateTop == 0) {
        reportError("Lex state stack underflow");
        failed = true;
        return 0;
      }
      // The same token opens and closes a comment, so only the top of the stack tells which one it
      // is.
      if (stateStack[stateTop - 1] == DTDScanner::Comment)
        lexend(DTDScanner::Comment);
      else
        lexbegin(DTDScanner::Comment);
      break;
    case DTD_PIO:
      lexbegin(DTDScanner::ProcInst);
      break;
    case DTD_PIC:
      lexend(DTDScanner::ProcInst);
      break;
    default:
      break;
  }
  return token;
}

void InternalDTDParser::pushstack(int condition) {
  // When all 100 entries are in use the condition is not recorded, though lexbegin still switches
  // the scanner. The two then disagree, which is why the parse is marked as failed.
  if (stateTop == stateStackSize) {
    reportError("Lex state stack  overflow");
    failed = true;
    return;
  }
  stateStack[stateTop++] = condition;
}

bool InternalDTDParser::popstack(int& condition) {
  if (stateTop == 0) {
    reportError("Lex state stack underflow");
    failed = true;
    return false;
  }
  condition = stateStack[--stateTop];
  return true;
}

// Records the condition on the driver's stack and then enters it in the scanner. lexend comes
// through here as well, so the scanner's own stack grows with each switch, even when the driver's
// shrinks.
void InternalDTDParser::lexbegin(int condition) {
  pushstack(condition);
  try {
    scanner->yy_push_state(condition);
  } catch (const DTDScanner::Failure& failure) {
    reportScannerFailure(failure);
  }
}

void InternalDTDParser::reportScannerFailure(const std::runtime_error& failure) {
  std::string name = scanner->getFileName();
  reportError((name.empty() ? std::string(failure.what()) : name + ": " + failure.what()).c_str());
  failed = true;
}

// Pops up to and including the nearest `condition`, discarding entries left open above it, then
// re-enters the one below. With Initial, Subset, Decl, Group, closing Decl drops Group and Decl,
// pops Subset and pushes it again, leaving Initial, Subset. A condition of 0 matches whatever is
// on top, so just one entry is closed.
void InternalDTDParser::lexend(int condition) {
  int state;
  do {
    if (!popstack(state)) return;
  } while (condition != 0 && state != condition);
  // The closed condition must have another beneath it to return to; closing the bottom entry fails
  // the parse.
  if (!popstack(state)) return;
  lexbegin(state);
}

void InternalDTDParser::mergeDeclarations(InternalDTD* dtd) {
  // The first element declaration of each name receives what is declared for it.
  std::unordered_map<std::string, DTDElemSpec*> elements;
  for (DTDElemSpec* element : *dtd->getElementSpecs()) elements.try_emplace(element->giveName(), element);

  InternalDTD::ElemSpecs* attributeLists = dtd->getAttributeLists();
  for (DTDElemSpec* declaration : *attributeLists) {
    auto found = elements.find(declaration->giveName());
    // Declarations that name no known element are released without effect. Running after the whole
    // element list is known lets a declaration precede its element in the DTD.
    if (found != elements.end()) found->second->setAttrSpecs(declaration->takeAttrSpecs());
    MemoryManager::release(declaration);
  }
  // The entries have just been released, so the list must be emptied or the destructor of
  // InternalDTD would release them a second time.
  attributeLists->clear();

  InternalDTD::ElemSpecs* subclassSpecs = dtd->getSubclassSpecs();
  for (DTDElemSpec* declaration : *subclassSpecs) {
    auto found = elements.find(declaration->giveName());
    if (found != elements.end()) found->second->addSubclasses(declaration->getSubclasses());
    MemoryManager::release(declaration);
  }
  subclassSpecs->clear();
}

InternalDTD* InternalDTDParser::parse(int* ok) {
  InternalDTD* dtd = nullptr;
  if (!parsed) {
    parsed = true;
    // Initial lies at the bottom so that closing Subset still finds a condition to re-enter;
    // scanning itself starts in Subset.
    lexbegin(DTDScanner::Initial);
    lexbegin(DTDScanner::Subset);
    if (dtdparse(*this, dtd) != 0) dtd = nullptr;
  }
  // A parse whose start conditions went astray or whose scanner failed
  // proves nothing, even when the grammar accepted what it was given.
  if (failed) {
    // The grammar may have delivered a model despite the failure. The caller gets null and could
    // not free it, so it is released here.
    MemoryManager::release(dtd);
    dtd = nullptr;
  }
  if (ok) *ok = dtd ? 1 : 0;
  return dtd;
}

}  // namespace tarno
