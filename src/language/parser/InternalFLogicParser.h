// The driver of the generated F-Logic parser over one input: owns the
// scanner, turns token texts into the values the grammar uses, keeps the
// state of the statement being parsed and composes the parse-error messages.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "language/parser/FLogicScanner.h"
#include "language/parser/ParserDriver.h"
#include "runtime/Error.h"

namespace tarno {

class InternalFLogicParser : public ParserDriver<FLogicScanner> {
 public:
  // Token numbers of the grammar (0 is end of input).
  enum Token : int {
    END_OF_RULE = 258,
    IMPL,
    QUERY,
    COMMA,
    SEMICOLON,
    NOT,
    COLON,
    AT,
    LEFT_PARENTHESIS,
    RIGHT_PARENTHESIS,
    LEFT_BRACKET,
    RIGHT_BRACKET,
    LEFT_BRACE,
    RIGHT_BRACE,
    VBAR,
    DOT,
    METH_ARROW_1,
    METH_ARROW_2,
    METH_ARROW_3,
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

  // The value of the token just read: a code (":" and "::", the step
  // operators, the arrows) or a copy of its text (names, numbers, strings,
  // operators) that lives until the next statement starts.
  union Value {
    long code;
    char* text;
  };

  explicit InternalFLogicParser(std::istream& in);

  int yyparse(FRule*& rule) override;

  // The next token, skipping (and failing the statement on) illegal
  // characters; its value is left in yylval.
  virtual int yylex();
  // What a token does to the nesting depth of the statement.
  static NestingGauge::Kind nestingKind(int token);

  // Read by the grammar's actions.
  Value yylval;

  static const Error NoSymTab;

 private:
  void startStatement() override;

  // Copies of the token texts of one statement, made in large blocks so that
  // reading a long file does not allocate and free every name on its own.
  char* keepText(const char* text);
  std::vector<std::unique_ptr<char[]>> textBlocks;
  std::size_t textBlockUsed;
  std::vector<std::unique_ptr<char[]>> longTexts;
};

}  // namespace tarno
