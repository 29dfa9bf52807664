// The F-Logic facts writer.
#include "access/FLDumpFormatter.h"

#include <ostream>

#include "runtime/OutputChannel.h"

namespace tarno {

// Facts stand alone with no prolog or enclosing root, so these three steps of a dump write
// nothing.
void FLDumpFormatter::printProlog(const std::string&, const std::string&, const std::string&) {}
void FLDumpFormatter::startOutput(const std::string&) {}
void FLDumpFormatter::endOutput(const std::string&) {}

void FLDumpFormatter::printSubclass(const InternalName& x, const InternalName& c) {
  debugChannel << printedForm(x) << " :: " << classForm(c) << "." << std::endl;
}

void FLDumpFormatter::printIsa(const InternalName& x, const InternalName& c) {
  debugChannel << printedForm(x) << " : " << classForm(c) << "." << std::endl;
}

// Leaves the molecule open: its slots follow on the same line, and finishObject ends it. The class
// is ignored here, since printIsa writes memberships as lines of their own.
void FLDumpFormatter::startObject(const InternalName& x, const InternalName&) {
  debugChannel << printedForm(x) << " [";
}

void FLDumpFormatter::startObjectBody() {}

void FLDumpFormatter::finishObject(const InternalName&, const InternalName&) { debugChannel << "]." << std::endl; }

// Goes between two slots: ends the line and indents the next slot by two blanks.
void FLDumpFormatter::printPropertySeparator() { debugChannel << ";" << std::endl << "  "; }

std::string FLDumpFormatter::startParams() { return "@("; }

// Arguments count from 1, and each one after the first brings its own comma: startParams, addParam
// for a and b, and closeParam together give "@(a,b)".
std::string FLDumpFormatter::addParam(int i, const InternalName& a) {
  return (i > 1 ? "," : "") + printedForm(a);
}

std::string FLDumpFormatter::addParam(const InternalName&, int, const InternalName&) { return ""; }

std::string FLDumpFormatter::closeParam() { return ")"; }

std::string FLDumpFormatter::printArrow(MethodType k) { return dumpedArrow(k); }

// A method text such as a.b becomes (a.b), while colour stays as it is.
std::string FLDumpFormatter::methodText(const std::string& method) {
  if (method.find_first_of(".!") != std::string::npos) return "(" + method + ")";
  return method;
}

// Only the method's own text may get parentheses; rest and open go out exactly as passed in.
void FLDumpFormatter::openSetSlot(const std::string& method, const std::string& rest, const std::string& open) {
  debugChannel << methodText(method) << rest << open;
}

void FLDumpFormatter::closeBracket(const std::string& close) { debugChannel << close; }

void FLDumpFormatter::outputScalarSlot(const std::string& method, const std::string& rest, const InternalName& v) {
  debugChannel << methodText(method) << rest << printedForm(v);
}

void FLDumpFormatter::startSFrame(const std::string&) {}
void FLDumpFormatter::printParams(const std::string&) {}

std::string FLDumpFormatter::outputElement(const InternalName&, const std::string&, const std::string&) { return ""; }

std::string FLDumpFormatter::outputElement(const InternalName&, const std::string&, const InternalName&) { return ""; }

// Ignores its arguments and hands back the closing text; unlike finishObject it writes nothing to
// the channel.
std::string FLDumpFormatter::outputObject(const InternalName&, const InternalName&, const std::string&,
                                          const std::string&, int, const std::string&) {
  return closeObject();
}

// Elements count from 1: each later one follows a comma on a new line, so the list has no trailing
// comma.
void FLDumpFormatter::outputElementOfResultSet(const std::string&, const std::string&, const InternalName& e, int i) {
  if (i > 1) debugChannel << ",\n    ";
  debugChannel << printedForm(e);
}

void FLDumpFormatter::outputElem(const std::string& text) { debugChannel << text; }

void FLDumpFormatter::startPredFrame(const std::string& name) { debugChannel << name << "("; }

void FLDumpFormatter::theComma() { debugChannel << ","; }

// Adds no comma and ignores the index, so theComma has to be called between two arguments to get
// p(a,b).
void FLDumpFormatter::thePredFrame(const InternalName& a, const std::string& text, int) {
  debugChannel << text << printedForm(a);
}

void FLDumpFormatter::closePredFrame() { debugChannel << ")." << std::endl; }

// A predicate without arguments is written as its name and a point, with no empty parentheses.
void FLDumpFormatter::noArgPred(const std::string& name) { debugChannel << name << "." << std::endl; }

std::string FLDumpFormatter::closeObject() { return "].\n"; }

}  // namespace tarno
