// The driver of the generated Wexa parser over one input: owns the Wexa
// scanner, turns token texts into the values the grammar uses, keeps the state
// of the statement being parsed and composes the parse-error messages.
#pragma once

#include <istream>
#include <string>

#include "language/parser/ParserDriver.h"
#include "language/parser/WexaScanner.h"
#include "runtime/Error.h"

namespace tarno {

class InternalWexaParser : public ParserDriver<WexaScanner> {
 public:
  // Token numbers of the grammar (0 is end of input).
  enum Token : int {
    END_OF_RULE = 258,
    IMPL,
    QUERY,
    COMMA,
    SEMICOLON,
    AND,
    NOT,
    SUBCL,
    COLON,
    DOUBLECOLON,
    AT,
    DOUBLESLASH,
    LEFT_PARENTHESIS,
    RIGHT_PARENTHESIS,
    LEFT_BRACKET,
    RIGHT_BRACKET,
    LEFT_BRACE,
    RIGHT_BRACE,
    VBAR,
    DOT,
    DOUBLEDOT,
    EXCL,
    DOUBLEEXCL,
    SLASH,
    METH_ARROW_1,
    METH_ARROW_2,
    METH_ARROW_3,
    AXIS,
    SPEC_PRED,
    IDENTIFIER,
    VARIABLE,
    CHAR_STRING,
    INTEGER,
    FLOAT,
    ILLEGAL_CHAR,
    ADDBINOP,
    MULTBINOP
  };

  // The value of the token just read: a code ("isa"/"subcl", the axis words,
  // the arrows) or a heap copy of its text (names, numbers, strings,
  // operators), which the grammar takes over.
  union Value {
    long code;
    char* text;
  };

  explicit InternalWexaParser(std::istream& in);

  int yyparse(FRule*& rule) override;

  // The next token, skipping (and failing the statement on) illegal
  // characters; its value is left in yylval.
  virtual int yylex();
  // What a token does to the nesting depth of the statement.
  static NestingGauge::Kind nestingKind(int token);

  // The Wexa file name and line number, where rules and messages take them.
  std::string giveFileName() const;
  int giveLineNumber() const;

  // Read by the grammar's actions.
  Value yylval;

  static const Error NoSymTab;

 private:
  void startStatement() override;

  // Whether this statement has had the END_OF_RULE of an input that ended
  // right after a dot; a repeat of it is the end of the input.
  bool finalDotSeen = false;
};

}  // namespace tarno
