// Parser factories: the shell keeps one per configuration and asks it for a
// fresh parser object whenever it reads a file, standard input or a line.
#pragma once

#include "runtime/ManagedObject.h"

namespace tarno {

class FParser;

// The base factory hands out F-Logic parsers; the caller owns the result.
class FParserFactory : public ManagedObject {
 public:
  ~FParserFactory() override = default;
  virtual FParser* giveParser();
};

class FLogicParserFactory : public FParserFactory {
 public:
  FParser* giveParser() override;
};

// The factory of the XML configuration: hands out WexaParser objects.
class WexaParserFactory : public FParserFactory {
 public:
  FParser* giveParser() override;
};

}  // namespace tarno
