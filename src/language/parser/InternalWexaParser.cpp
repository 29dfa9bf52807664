// The Wexa driver: one scanner per input, one generated parse per statement,
// and the messages of syntax errors.
#include "language/parser/InternalWexaParser.h"

#include "language/vocabulary/LanguageEnums.h"

#include "WexaGrammar.tab.hpp"
#include "language/parser/ParserSupport.h"

namespace tarno {

static_assert(int(InternalWexaParser::END_OF_RULE) == int(WEXA_END_OF_RULE) &&
                  int(InternalWexaParser::MULTBINOP) == int(WEXA_MULTBINOP),
              "the driver's token numbers are the grammar's");

const Error InternalWexaParser::NoSymTab(3, 3, Error::RealError, "NoSymTab",
                                         "Call to InternalWexaParser without a symbol table (SymTab).",
                                         "InternalWexaParser::...", "");

InternalWexaParser::InternalWexaParser(std::istream& in) : ParserDriver(in, NoSymTab, END_OF_RULE) { yylval.text = nullptr; }

void InternalWexaParser::startStatement() { finalDotSeen = false; }

int InternalWexaParser::yyparse(FRule*& rule) { return wexaparse(*this, rule); }

NestingGauge::Kind InternalWexaParser::nestingKind(int token) {
  switch (token) {
    case LEFT_PARENTHESIS:
    case LEFT_BRACE:
    case LEFT_BRACKET:
      return NestingGauge::Open;
    case RIGHT_PARENTHESIS:
    case RIGHT_BRACKET:
    case RIGHT_BRACE:
      return NestingGauge::Close;
    case DOT:
    case DOUBLEDOT:
    case EXCL:
    case DOUBLEEXCL:
    case SLASH:
    case DOUBLESLASH:
    case VBAR:
      return NestingGauge::Chain;
    case COMMA:
    case ADDBINOP:
    case MULTBINOP:
    case SEMICOLON:
    case IMPL:
    case QUERY:
    case METH_ARROW_2:
    case SPEC_PRED:
    case COLON:
    case AND:
    case SUBCL:
      return NestingGauge::Separator;
    case END_OF_RULE:
    case 0:
      return NestingGauge::End;
    default:
      return NestingGauge::Other;
  }
}

int InternalWexaParser::yylex() {
  int token = scanToken(QUERY);
  while (token == ILLEGAL_CHAR) {
    ok = 0;
    token = scanToken(QUERY);
  }
  token = gaugeDepth(token, nestingKind(token));
  // Error recovery that discards the final dot of the input would otherwise
  // be handed that dot again forever: the second time it is the end.
  if (token == END_OF_RULE && scanner->endedAfterDot()) {
    if (finalDotSeen) return 0;
    finalDotSeen = true;
  }
  const char* text = scanner->YYText();
  switch (token) {
    case SUBCL:
      yylval.code = text[0] == 'i' ? 1 : 2;
      break;
    case AXIS:
      for (int axis = ChildAxis; axis <= AttributeAxis; ++axis)
        if (axisName(axis) == text) yylval.code = axis;
      break;
    case METH_ARROW_2:
      // Every arrow of the Wexa syntax denotes the set-valued kind.
      yylval.code = text[0] == '-' ? 1 : text[0] == '*' ? 4 : 7;
      break;
    case IDENTIFIER:
    case VARIABLE:
    case CHAR_STRING:
    case INTEGER:
    case FLOAT:
    case SPEC_PRED:
    case ADDBINOP:
    case MULTBINOP:
      yylval.text = copyTokenText(text);
      break;
    default:
      // Punctuation carries no value the grammar reads.
      yylval.text = nullptr;
  }
  return token;
}

std::string InternalWexaParser::giveFileName() const { return scanner->getFileName(); }

int InternalWexaParser::giveLineNumber() const { return scanner->getLineNumber(); }

}  // namespace tarno
