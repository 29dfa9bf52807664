// The F-Logic driver: one scanner per input, one generated parse per
// statement, and the messages of syntax errors.
#include "language/parser/InternalFLogicParser.h"

#include <cstring>

namespace tarno {

// Feeds the generated grammar one token at a time, each with its value in yylval. Every token
// passes through scanToken, which may put a query token first, and then through gaugeDepth, which
// may replace it by the statement's end. Token texts are copied into storage owned by the driver,
// and startStatement reclaims it, so no text pointer may outlive its statement.
const Error InternalFLogicParser::NoSymTab(3, 3, Error::RealError, "NoSymTab",
                                           "Call to InternalFLogicParser without a symbol table (SymTab).",
                                           "InternalFLogicParser::...", "");

InternalFLogicParser::InternalFLogicParser(std::istream& in) : ParserDriver(in, NoSymTab, END_OF_RULE), textBlockUsed(0) {
  yylval.text = nullptr;
}

void InternalFLogicParser::startStatement() {
  // The texts of the previous statement are no longer referenced.
  if (textBlocks.size() > 1) textBlocks.resize(1);
  // The first block is kept for reuse and filled from its beginning again.
  textBlockUsed = 0;
  longTexts.clear();
}

NestingGauge::Kind InternalFLogicParser::nestingKind(int token) {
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
    case VBAR:
      return NestingGauge::Chain;
    case COMMA:
    case ADDBINOP:
    case MULTBINOP:
    case SEMICOLON:
    case IMPL:
    case QUERY:
    case METH_ARROW_1:
    case METH_ARROW_2:
    case METH_ARROW_3:
    case SPEC_PRED:
    case COLON:
      return NestingGauge::Separator;
    case END_OF_RULE:
    case 0:
      return NestingGauge::End;
    default:
      return NestingGauge::Other;
  }
}

int InternalFLogicParser::yylex() {
  int token = scanToken(QUERY);
  while (token == ILLEGAL_CHAR) {
    // The grammar never sees the illegal token; clearing ok is what marks the statement as failed.
    ok = 0;
    token = scanToken(QUERY);
  }
  token = gaugeDepth(token, nestingKind(token));
  // Fetched only after gaugeDepth, which may have scanned on to the statement's end and so changed
  // the scanner's text.
  const char* text = scanner->YYText();
  switch (token) {
    case COLON:
      yylval.code = text[1] == '\0' ? 1 : 2;
      break;
    case DOT:
      // Codes 0 and 1 stand for one or more characters starting with a dot, 3 and 4 for the same
      // lengths with another first character.
      if (text[0] == '.')
        yylval.code = text[1] == '\0' ? 0 : 1;
      else
        yylval.code = text[1] == '\0' ? 3 : 4;
      break;
    case METH_ARROW_1:
      yylval.code = text[0] == '-' ? 0 : 3;
      break;
    case METH_ARROW_2:
      yylval.code = text[0] == '-' ? 1 : 4;
      break;
    case METH_ARROW_3:
      yylval.code = text[2] == '\0' ? 6 : 7;
      break;
    case IDENTIFIER:
    case VARIABLE:
    case CHAR_STRING:
    case INTEGER:
    case FLOAT:
    case SPEC_PRED:
    case ADDBINOP:
    case MULTBINOP:
      yylval.text = keepText(text);
      break;
    default:
      // Punctuation carries no value the grammar reads.
      yylval.text = nullptr;
  }
  return token;
}

char* InternalFLogicParser::keepText(const char* text) {
  constexpr std::size_t blockSize = 4096;
  std::size_t size = std::strlen(text) + 1;
  char* copy;
  // The size includes the terminating zero, so a text of 4096 characters already gets an array of
  // its own.
  if (size > blockSize) {
    longTexts.emplace_back(new char[size]);
    copy = longTexts.back().get();
  } else {
    // With 4090 bytes used, a text needing 10 would reach 4100, so a new block starts. Filled
    // blocks are never moved or enlarged, which keeps earlier pointers valid.
    if (textBlocks.empty() || textBlockUsed + size > blockSize) {
      textBlocks.emplace_back(new char[blockSize]);
      textBlockUsed = 0;
    }
    copy = textBlocks.back().get() + textBlockUsed;
    textBlockUsed += size;
  }
  std::memcpy(copy, text, size);
  return copy;
}

}  // namespace tarno
