/*
 * Turns query answers into text on answerChannel. The style and mode set by commands stay in force
 * for later answers; makeAddOutput writes the heading of a query, and makeOutput walks the rows of
 * its answer and passes each value through mapToString. Rendered texts are kept in stringCache,
 * which a mode change, clear() and the start of each answer empty. In the "instance" style
 * varNames carries the texts of the current row into the printing of the query body. BreakFlag,
 * which is shared with other code, can end a long answer early.
 */
#include "shell/PrettyPrinter.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "access/OMAccess.h"
#include "access/export/TarnoExportHandler.h"
#include "evaluation/algebra/Operand.h"
#include "language/FLiteralList.h"
#include "language/FRule.h"
#include "objectbase/Iterator.h"
#include "runtime/ErrorHandler.h"
#include "runtime/MemoryBound.h"
#include "runtime/HelpPage.h"
#include "runtime/ManagedRef.h"
#include "runtime/MemoryManager.h"
#include "runtime/OutputChannel.h"

namespace tarno {

const Error PrettyPrinter::WrongArgument(11, 2010, Error::RealError, "WrongArgument",
                                         "A method was called with an invalid argument. ", "FLSysObject::...", "");
const Error PrettyPrinter::NotAsResultSet(12, 13, Error::RealError, "NotAsResultSet",
                                          "Result cannot be printed as ResultSet", "PrettyPrinter(Impl)::makeOutput",
                                          "Only results of single-variable queries printed as result-sets. ");

namespace {

const HelpEntry printerHelp[] = {
    {"style@(string)",
     {"string: describes output style, possible arguments are: ",
      "     1. \"bound\"   : answers are printed in Prolog style",
      "     2. \"instance\": answers are printed in F-Logic syntax",
      "     3. \"html\"    : answers (in Prolog style) are written to an ",
      "                    html file that is displayed by netscape"}},
    {"mode@(string)",
     {"string: describes representation of objects, ", "        possible arguments are: ",
      "           1. \"poor\" : only OID's are printed ",
      "           2. \"const\": only strings of constants are printed ",
      "           3. \"first\": first string for object is printed",
      "           4. \"best\" : best string for object is printed"}},
    {"clear", {"remove stored information and clear html file of html style "}},
    {"annotatedLiterals@(string)",
     {"string: switches printing of annotatedLiterals (XML), ", "        possible arguments are: ",
      "           1. \"on\" : resolve annoatedLiterals when printing", "           2. \"off\": do not resolve"}},
};

}  // namespace

const Command<PrettyPrinter> PrettyPrinter::commands[] = {
    {"mode", args("FLSysString"),
     [](PrettyPrinter& self, CommandCall& call) -> FLSysObject* {
       self.mode(call.string(0));
       return self.lockedSelf();
     }},
    {"style", args("FLSysString"),
     [](PrettyPrinter& self, CommandCall& call) -> FLSysObject* {
       self.style(call.string(0));
       return self.lockedSelf();
     }},
    {"annotatedLiterals", args("FLSysString"),
     [](PrettyPrinter& self, CommandCall& call) -> FLSysObject* {
       self.setAnnotatedLiterals(call.string(0));
       return self.lockedSelf();
     }},
    {"help", quietArgs(),
     [](PrettyPrinter& self, CommandCall&) -> FLSysObject* {
       self.help();
       return self.lockedSelf();
     }},
    {"clear", quietArgs(),
     [](PrettyPrinter& self, CommandCall&) -> FLSysObject* {
       self.clear();
       return self.lockedSelf();
     }},
};

std::span<const Command<FLSysObject>> PrettyPrinter::classCommands() {
  // The table is static because the returned span only refers to it and must stay valid after the
  // call.
  static const Command<FLSysObject> table[] = {
      {"new", args("OMAccess"),
       [](FLSysObject&, CommandCall& call) -> FLSysObject* {
         // The cast relies on the "OMAccess" argument type declared for this command.
         return new PrettyPrinter(static_cast<OMAccess*>(call.checked[0]));
       }},
  };
  return table;
}

void installPrettyPrinter() {
  setPrinterMaker([](OMAccess* access) -> PPProtocol* { return new PrettyPrinter(access); });
}

// Without an access layer symTab stays null, and isOk() then answers 0.
PrettyPrinter::PrettyPrinter(OMAccess* access) : omAccess(access), varNames(new PPVarSymTab()) {
  MemoryManager::lock(omAccess);
  if (omAccess) symTab = MemoryManager::lock(omAccess->getSymTab());
}

PrettyPrinter::~PrettyPrinter() {
  MemoryManager::release(htmlStream);
  MemoryManager::release(varNames);
  // The symbol table was obtained from the access layer but locked on its own, so it needs its own
  // release.
  MemoryManager::release(symTab);
  MemoryManager::release(omAccess);
}

FLSysObject* PrettyPrinter::methodCall(const std::string& name, ArgList* arguments) {
  // The test is on the wrapper around the answer, so a command that answers null still counts as
  // handled; the base class is asked only when the wrapper is empty.
  if (auto answer = runCommand<PrettyPrinter>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

// makeOutput checks this before it touches rows; the plain "% true" and "% false" answers come
// earlier and do not depend on it.
int PrettyPrinter::isOk() { return omAccess && symTab ? 1 : 0; }

void PrettyPrinter::print(OutputChannel& channel) const { channel << "aPrettyPrinter"; }

int PrettyPrinter::isA(const std::string& className) const {
  return className == "PrettyPrinter" ? 1 : FLSysObject::isA(className);
}

FLSysObject* PrettyPrinter::help() const {
  writeHelp(helpChannel, {.className = "PrettyPrinter", .entries = printerHelp, .titleIndent = 21});
  return const_cast<PrettyPrinter*>(this);
}

void PrettyPrinter::display(std::ostream& stream) {
  stream << "This is a " << (isOk() ? "normal" : "corrupted") << " PrettyPrinter." << std::endl;
}

// ---- settings ----

void PrettyPrinter::mode(std::string m) {
  // The position of a word is its Mode value, so "best" at index 3 selects Best. The order here
  // must follow the enum.
  static const char* const names[] = {"poor", "const", "first", "best"};
  for (int i = 0; i < 4; ++i) {
    if (m == names[i]) {
      outputMode = i;
      // Cached texts were rendered under the previous mode and would otherwise be reused under the
      // new one.
      stringCache.clear();
      return;
    }
  }
  CentralErrorHandler.Report(WrongArgument);
}

void PrettyPrinter::style(std::string s) {
  // Handled apart from the other styles because it also needs the answer file.
  if (s == "html") {
    outputStyle = Html;
    openHtmlFile();
    return;
  }
  // As with the modes, the index is the Style value: "resultSet" at index 2 selects ResultSet.
  static const char* const names[] = {"bound", "instance", "resultSet"};
  for (int i = 0; i < 3; ++i) {
    if (s == names[i]) {
      outputStyle = i;
      // In the "html" style the channel writes into the answer file, so choosing another style has
      // to detach it.
      answerChannel.resetStream();
      return;
    }
  }
  // An unknown word leaves the current style and channel as they were.
  CentralErrorHandler.Report(WrongArgument);
}

void PrettyPrinter::setAnnotatedLiterals(std::string a) {
  if (a == "on")
    annotatedLiteralsOn = 1;
  else if (a == "off")
    annotatedLiteralsOn = 0;
  else
    CentralErrorHandler.Report(WrongArgument);
}

void PrettyPrinter::clear() {
  stringCache.clear();
  // The test is on the file, not on the current style; before "html" has been chosen there is
  // nothing to restart.
  if (htmlFile) restartHtmlFile();
}

// ---- answers ----

void PrettyPrinter::writeText(const std::string& text) {
  if (outputStyle != Html) {
    answerChannel << text.c_str();
    return;
  }
  std::string escaped;
  escaped.reserve(text.size());
  // Each input character is looked at once, so the ampersand of an entity just written is not
  // escaped again. The three characters a<b become six, because the middle one turns into a
  // four-character entity.
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  answerChannel << escaped.c_str();
}

void PrettyPrinter::makeAddOutput(FRule* query) {
  if (outputStyle == Html) answerChannel << "<BR> <BR> <H3>";
  answerChannel << std::endl << "% Answer to query : ";
  if (outputStyle == Html) {
    // The query echo is written as text, so its characters show as typed.
    std::ostringstream echo;
    // The query can only print itself to a channel, so a temporary one collects its text in echo,
    // from where writeText can escape it. echo is declared first and therefore outlives both
    // objects that write to it.
    auto text = ManagedRef<OutputChannel>::adopt(new OutputChannel());
    auto stream = ManagedRef<FLSysOStream>::adopt(new FLSysOStreamImpl<std::ostringstream>(echo, 0));
    text->setStream(stream.get());
    if (query) query->print(*text, symTab, nullptr);
    text->releaseStreams();
    std::string line = echo.str();
    // One line end of the query's own is dropped, since the heading adds its line end below.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    writeText(line);
    answerChannel << std::endl;
  } else if (query) {
    query->print(answerChannel, symTab, nullptr);
  }
  if (outputStyle == Html) answerChannel << "</H3>";
  answerChannel << std::endl;
}

// The argument is passed by reference and may be changed: with annotated literals on, the caller's
// variable holds the resolved value afterwards.
std::string PrettyPrinter::mapToString(InternalName& x) {
  if (x == InternalName::UndefinedObject) return "_";
  if (!stringCache.lookup(x)) {
    // Rendering may report: the answer lines written so far come first.
    answerChannel << std::flush;
  }
  if (!x.representsObject()) {
    errorMessage(x);
    return "???";
  }
  if (annotatedLiteralsOn && x.isAnnotatedLiteral() && omAccess) x = omAccess->resolveAnnotatedLiteral(x);
  // The lookup comes after the resolution, so the key is the identifier whose text is really
  // wanted, not the literal that led to it.
  if (auto item = stringCache.lookup(x)) return stringCache.inf(item);
  std::string text;
  // In mode "const" an identifier of arity 0 goes on to the access layer, while one of arity 2 is
  // written by asString(), as all are in mode "poor".
  if (outputMode == Poor || (outputMode == Const && x.getArity() != 0)) {
    text = x.asString();
  } else if (!omAccess || !omAccess->makeString(x, text, 1, 0)) {
    text = "???";
  }
  // A failed rendering is stored too, so the access layer is not asked again for the same
  // identifier within this answer.
  stringCache.insert(x, text);
  return text;
}

void PrettyPrinter::errorMessage(InternalName& x) {
  // The error number tells the kinds apart: 2 for a parameter frame, 3 for a set frame, 4 for
  // anything else.
  int number = x.getType() == InternalName::ParamFrameName ? 2 : x.getType() == InternalName::SetFrameName ? 3 : 4;
  Error cannotPrint(12, number, Error::RealError, "CannotPrint",
                    "An InternalName could not be converted into a string by the PrettyPrinter.",
                    "PrettyPrinter::makeString()", "The only description of the InternalName is : " + x.asString());
  CentralErrorHandler.Report(cannotPrint);
}

void PrettyPrinter::makeOutput(FRule* query, Operand& answer) {
  // Texts are rendered once per answer: identifiers of forgotten or merged
  // objects may stand for something else by the next one.
  stringCache.clear();
  // A null query does not end the call here: an answer without rows or columns is still reported,
  // and only the printing of rows needs the query's variables.
  if (!query) answerChannel << "(NULL ParseTreeNode)" << std::endl;
  leda_list<FSymbol>* columns = answer.getContextPattern();

  // An answer whose computation was cancelled is incomplete: it is neither
  // false nor true, and ends as cancelled printing does.
  const bool cutShort = BreakFlag != 0;
  if (answer.empty() && !cutShort) {
    answerChannel << "% false" << std::endl;
    if (outputStyle == Html) {
      answerChannel << "<BR>";
      browserHandling();
    }
    return;
  }
  // Rows without columns mean that the query held but had no variable to report.
  if ((!columns || columns->empty()) && !cutShort) {
    answerChannel << "% true" << std::endl;
    if (outputStyle == Html) {
      answerChannel << "<BR>";
      browserHandling();
    }
    return;
  }
  if (!isOk()) return;
  // A cancelled answer may get this far without a column pattern; the empty list lets the loops
  // below run without a null test.
  leda_list<FSymbol> noColumns;
  if (!columns) columns = &noColumns;

  Iterator* keys = answer.getOperandIterator(nullptr);
  SymTab* variables = query ? query->giveVariables() : nullptr;
  // This also covers a null query, so the code below may use query without testing it.
  if (!variables) {
    MemoryManager::release(keys);
    return;
  }
  // Only these two styles print a name beside each value, and the names are the same in every row,
  // so they are looked up once.
  std::vector<std::string> names;
  if (outputStyle == Bound || outputStyle == Html)
    for (const FSymbol& column : *columns) names.push_back(variables->getName(column));

  long count = 0;
  // Bindings of an earlier answer go away here, and variables that are no column of this answer
  // print under their own names.
  varNames->load(*variables);
  // Style "resultSet": each answer value is written as XML by one export
  // handler for the whole answer.
  ManagedRef<TarnoExportHandler> exporter;
  if (outputStyle == ResultSet) {
    exporter = ManagedRef<TarnoExportHandler>::adopt(new TarnoExportHandler(omAccess));
    answerChannel << "<result>" << std::endl;
  }

  // A line of the bound style goes to the channel in one piece; lines are
  // flushed before a value is rendered for the first time and at the end.
  std::string line;
  for (int more = keys ? keys->first() : 0; more; more = keys->next()) {
    if (stopRequested()) break;
    // The answer is read in two levels: keys gives the values of the first column, and rows the
    // full rows that share the current one.
    Iterator* rows = answer.getContextIterator(keys->atColumn(1), nullptr);
    if (!rows) continue;
    // A result set takes one value per row, so wider rows end the printing, with both iterators
    // released first.
    if (outputStyle == ResultSet && rows->width() != 1) {
      CentralErrorHandler.Report(NotAsResultSet);
      MemoryManager::release(rows);
      MemoryManager::release(keys);
      return;
    }
    // The cancel key and the memory bound are heeded between rows: one key
    // group may hold millions.
    for (int row = rows->first(); row && !stopRequested(); row = rows->next()) {
      ++count;
      // Iterator columns count from 1 and the names vector from 0, hence names[column - 1]. With
      // columns X and Y, a row of a and b becomes X/a, three blanks, Y/b, three blanks.
      int column = 1;
      line.clear();
      for (const FSymbol& variable : *columns) {
        InternalName value = rows->atColumn(column);
        // The "resultSet" style does not use the text, but the call still matters there: it may
        // replace value by the resolved literal, which is then exported.
        std::string text = mapToString(value);
        // A new row replaces the bindings of the one before, because each row binds the same
        // columns.
        if (outputStyle == Instance) varNames->bind(variable, text);
        switch (outputStyle) {
          case Bound:
            line.append(names[column - 1]).append("/").append(text.c_str()).append("   ");
            break;
          case Html:
            answerChannel << "<STRONG>";
            writeText(names[column - 1]);
            answerChannel << "/" << "</STRONG>";
            printAsLink(text);
            break;
          case ResultSet:
            exporter->outputObject(value, XMLOutput);
            break;
          default:
            break;
        }
        ++column;
      }
      switch (outputStyle) {
        case Instance:
          // The body is printed once per row, with varNames supplying the row's values in place of
          // the variables.
          if (FLiteralList* body = query->giveBody()) body->print(answerChannel, symTab, varNames);
          answerChannel << "." << std::endl;
          break;
        case Html:
          answerChannel << " <BR>" << std::endl;
          break;
        case Bound:
          line.push_back('\n');
          answerChannel << line.c_str();
          break;
        default:
          answerChannel << std::endl;
      }
    }
    MemoryManager::release(rows);
  }
  // Reached after a cancel as well, since the loops are left by break or by their condition and
  // not by a return.
  MemoryManager::release(keys);
  if (outputStyle == ResultSet) {
    // The export handler is let go before the closing tag is written.
    exporter = ManagedRef<TarnoExportHandler>();
    answerChannel << "</result>" << std::endl;
  }

  if (outputStyle == Html) answerChannel << "  <BR>";
  // After a cancel this counts just the rows begun before it.
  answerChannel << std::endl << "% " << static_cast<int>(count) << " output(s) printed " << std::endl;
  if (outputStyle == Html) answerChannel << "<BR>";
  if (BreakFlag) {
    if (outputStyle == Html) answerChannel << "  <BR>";
    answerChannel << std::endl << "Printing aborted" << std::endl;
    if (outputStyle == Html) answerChannel << "<BR>";
    if (cancelledByMemoryBound()) debugChannel << memoryBoundCancel << std::endl;
    // Cleared so that the cancel ends with this answer and does not cut the next one short.
    BreakFlag = 0;
  }
  // The browser is called last, when the count and any abort notice have been written.
  if (outputStyle == Html) browserHandling();
}

}  // namespace tarno
