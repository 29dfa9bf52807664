// The XML writer of the object base.
#include "access/XMLDumpFormatter.h"

#include <ostream>

#include "objectbase/OM.h"
#include "runtime/OutputChannel.h"

namespace tarno {

// Produces XML in two ways: the calls for walking the object base write to debugChannel or collect
// child elements in body, while outputElement and outputObject only return strings. An object
// needs startObject, startObjectBody and finishObject in that order; slots written in between wait
// in body until finishObject prints them. Identifiers used as values are escaped on the way, but
// element names, attribute strings and ready-made content are inserted as they come.
std::string XMLDumpFormatter::escape(const std::string& text, bool inAttribute) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // This class puts its attribute values in single quotes, so an apostrophe would end one
      // early, while a double quote can stay as it is.
      case '\'': out += "&apos;"; break;
      case '\t': out += inAttribute ? "&#9;" : "\t"; break;
      case '\n': out += inAttribute ? "&#10;" : "\n"; break;
      case '\r': out += "&#13;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string XMLDumpFormatter::storedCharacters(const std::string& text) {
  std::string::size_type backslash = text.find('\\');
  if (backslash == std::string::npos) return text;
  // The size test lets the digit checks below look past a backslash near the end of the text.
  auto octal = [&](std::string::size_type at) { return at < text.size() && text[at] >= '0' && text[at] <= '7'; };
  std::string out(text, 0, backslash);
  out.reserve(text.size());
  for (std::string::size_type i = backslash; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
    } else if (text.compare(i, 6, "\\n\\012") == 0) {
      out += '\n';
      // The sequence has six characters; the loop's own increment steps over the last one.
      i += 5;
    } else if (text.compare(i, 8, "\\n\\n\\012") == 0) {
      // A carriage return and line feed, read in content that a DTD
      // declares mixed: one line end.
      out += '\n';
      i += 7;
    } else if (text[i + 1] == '0' && octal(i + 2) && text[i + 2] <= '3' && octal(i + 3)) {
      // With the first digit at most 3, the result stays within 0 to 31. For "\011" it is 1 * 8 +
      // 1 = 9, a tab.
      out += static_cast<char>((text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      i += 3;
    } else {
      // Only the backslash is copied here. The next character gets its own pass, so a sequence
      // that starts right after a lone "\n" is still recognised.
      out += text[i];
    }
  }
  return out;
}

std::string XMLDumpFormatter::XMLValue(const InternalName& x) { return escape(InternalName2XMLID(x)); }

std::string XMLDumpFormatter::XMLText(const InternalName& x, bool inAttribute) {
  if (x.getType() != InternalName::StringValue || !om) return XMLValue(x);
  std::string stored;
  om->makeString(x, stored, 0, 0);
  // The length test keeps a single quotation mark from counting as both the opening and the
  // closing one.
  if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"') stored = stored.substr(1, stored.size() - 2);
  // Decoding has to come before escaping: a tab or line feed it produces must still become a
  // character reference in an attribute value.
  return escape(storedCharacters(stored), inAttribute);
}

void XMLDumpFormatter::printProlog(const std::string& root, const std::string& idKind, const std::string& idText) {
  debugChannel << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (root.empty()) return;
  debugChannel << "<!DOCTYPE " << root;
  // idText is written unchanged, so it has to bring its own quotation marks.
  if (!idText.empty()) debugChannel << " " << idKind << " " << idText;
  debugChannel << ">\n";
}

void XMLDumpFormatter::startOutput(const std::string& root) {
  if (!root.empty()) debugChannel << "<" << root << ">\n";
}

void XMLDumpFormatter::endOutput(const std::string& root) {
  if (!root.empty()) debugChannel << "</" << root << ">\n";
}

// These two write nothing; an object's class shows as the name of its element instead.
void XMLDumpFormatter::printSubclass(const InternalName&, const InternalName&) {}
void XMLDumpFormatter::printIsa(const InternalName&, const InternalName&) {}

void XMLDumpFormatter::startObject(const InternalName& x, const InternalName& cls) {
  body.clear();
  // The start tag stays open here and gets its ">" from startObjectBody. finishObject must receive
  // the same cls, or the end tag will not match.
  debugChannel << "<" << printedForm(cls) << " id='" << XMLValue(x) << "'";
}

void XMLDumpFormatter::startObjectBody() { debugChannel << ">\n"; }

void XMLDumpFormatter::finishObject(const InternalName&, const InternalName& cls) {
  if (!body.empty()) debugChannel << body << std::endl;
  debugChannel << "</" << printedForm(cls) << ">" << std::endl;
}

void XMLDumpFormatter::printPropertySeparator() { body += "\n  "; }

std::string XMLDumpFormatter::startParams() { return ""; }

std::string XMLDumpFormatter::addParam(int i, const InternalName& a) {
  return " par" + std::to_string(i) + "='" + XMLValue(a) + "'";
}

// The number is left out when i is 0: a name color gives " color='...'" for 0 and " color3='...'"
// for 3. The leading blank lets results be joined directly after a tag name.
std::string XMLDumpFormatter::addParam(const InternalName& name, int i, const InternalName& a) {
  std::string text = " " + InternalName2XMLID(name);
  if (i != 0) text += std::to_string(i);
  return text + "='" + XMLValue(a) + "'";
}

std::string XMLDumpFormatter::closeParam() { return ""; }

std::string XMLDumpFormatter::printArrow(MethodType) { return ""; }

void XMLDumpFormatter::openSetSlot(const std::string&, const std::string&, const std::string&) {}
void XMLDumpFormatter::closeBracket(const std::string&) {}

void XMLDumpFormatter::outputScalarSlot(const std::string& method, const std::string& rest, const InternalName& v) {
  // A single value is written like the first member of a set, so no line break precedes it.
  outputElementOfResultSet(method, rest, v, 1);
}

void XMLDumpFormatter::startSFrame(const std::string& text) { body += "<" + text; }

void XMLDumpFormatter::printParams(const std::string& text) { body += text; }

// attrs must start with its own blank, and content must already be escaped. Empty content gives
// the short form "<name/>".
std::string XMLDumpFormatter::outputElement(const InternalName& x, const std::string& attrs,
                                            const std::string& content) {
  std::string name = InternalName2XMLID(x);
  std::string text = "<" + name + attrs;
  if (content.empty())
    text += "/>";
  else
    text += ">" + content + "</" + name + ">";
  return text + "\n";
}

std::string XMLDumpFormatter::outputElement(const InternalName& x, const std::string& attrs, const InternalName& y) {
  // An undefined y becomes empty content and so an element without an end tag.
  return outputElement(x, attrs, y == InternalName::UndefinedObject ? std::string() : XMLValue(y));
}

// Unlike in outputElement, attrs comes without a leading blank, which is added here. The id is
// written only when withId is exactly 1. Unless x is an annotated literal, content should end with
// a line feed, since the indent of the end tag follows it directly.
std::string XMLDumpFormatter::outputObject(const InternalName& x, const InternalName& cls, const std::string& attrs,
                                           const std::string& content, int withId, const std::string& indent) {
  std::string name = InternalName2XMLID(cls);
  std::string text = indent + "<" + name;
  if (withId == 1) text += " id='" + XMLValue(x) + "'";
  if (!attrs.empty()) text += " " + attrs;
  if (content.empty()) return text + "/>\n";
  // The text of an annotated literal stands in its element without line breaks.
  const bool literal = x.isAnnotatedLiteral();
  text += ">";
  if (!literal) text += "\n";
  text += content;
  if (!literal) text += indent;
  return text + "</" + name + ">\n";
}

// Strings and numbers become element content; anything else becomes a ref attribute, whose text
// matches the id that startObject writes for the same identifier. i counts from 1, and the line
// break is put only between members.
void XMLDumpFormatter::outputElementOfResultSet(const std::string& method, const std::string& rest,
                                                const InternalName& e, int i) {
  if (i > 1) body += "\n";
  body += "<" + method + rest;
  switch (e.getType()) {
    case InternalName::StringValue:
    case InternalName::IntegerValue:
    case InternalName::FloatValue:
      body += ">" + XMLValue(e) + "</" + method + ">";
      break;
    default:
      body += " ref='" + XMLValue(e) + "'/>";
      break;
  }
}

void XMLDumpFormatter::outputElem(const std::string&) {}

// A predicate tuple bypasses body and goes straight to the channel. The tag stays open while
// thePredFrame adds attributes, until closePredFrame ends it: p with two arguments numbered 1 and
// 2 gives "<p attr1='...' attr2='...'/>".
void XMLDumpFormatter::startPredFrame(const std::string& name) { debugChannel << "<" << name; }

// No comma is needed, since each attribute brings its own leading blank.
void XMLDumpFormatter::theComma() {}

void XMLDumpFormatter::thePredFrame(const InternalName& a, const std::string&, int i) {
  debugChannel << " attr" << i << "='" << XMLValue(a) << "'";
}

void XMLDumpFormatter::closePredFrame() { debugChannel << "/>" << std::endl; }

void XMLDumpFormatter::noArgPred(const std::string&) {}

}  // namespace tarno
