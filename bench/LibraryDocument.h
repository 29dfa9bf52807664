// Shared by the benchmarks of the document side: a generated library of books
// as an XML file with an internal DTD.
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

namespace tarno::bench {

// The element and attribute declarations of the library (see writeLibrary).
inline std::string libraryDeclarations(bool rich) {
  std::string text = "<!ELEMENT library (book*)>\n";
  if (rich)
    text += "<!ELEMENT book (title, author+, note?)>\n"
            "<!ATTLIST book id ID #REQUIRED refs IDREFS #IMPLIED year CDATA #IMPLIED lang NMTOKEN \"en\">\n"
            "<!ELEMENT title (#PCDATA)>\n<!ELEMENT author (#PCDATA)>\n<!ELEMENT note (#PCDATA|em)*>\n"
            "<!ELEMENT em (#PCDATA)>\n<!ENTITY pub \"Published by the House of Books\">\n";
  else
    text += "<!ELEMENT book (title, author)>\n<!ATTLIST book id ID #REQUIRED refs IDREFS #IMPLIED>\n"
            "<!ELEMENT title (#PCDATA)>\n<!ELEMENT author (#PCDATA)>\n";
  return text;
}

// Writes the library to `name`: books b0, b1, ... each with an ID, two IDREFS
// (to the books i/2 and i/3), a title and an author. A rich library also gives
// every book a year, a second author with a non-ASCII letter and a note with
// an entity reference, markup and a tab. Writing stops once the file holds
// `bytes` bytes or `books` books, whichever comes first (0: no such bound).
inline void writeLibrary(const std::string& name, std::size_t bytes, long books, bool rich) {
  std::ofstream out(name, std::ios::binary);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE library [\n" << libraryDeclarations(rich);
  out << "]>\n<library>\n";
  std::size_t written = 0;
  for (long i = 0; (bytes == 0 || written < bytes) && (books == 0 || i < books); ++i) {
    std::ostringstream text;
    text << "<book id=\"b" << i << "\" refs=\"b" << i / 2 << " b" << i / 3 << "\"";
    if (rich)
      text << " year=\"" << 1900 + i % 120 << "\">\n  <title>Title " << i << " &amp; more</title>\n  <author>Author "
           << i % 977 << "</author>\n  <author>Caf\xc3\xa9 " << i % 31
           << "</author>\n  <note>&pub;, <em>first</em> edition\twith notes</note>\n</book>\n";
    else
      text << "><title>Title " << i << "</title><author>Author " << i % 977 << "</author></book>\n";
    const std::string book = text.str();
    out << book;
    written += book.size();
  }
  out << "</library>\n";
}

// Writes a library without a DTD whose books carry three attributes (an id,
// two book references and a year) and four child elements (a title, two
// authors, one with a non-ASCII letter, and a note with markup and a tab),
// until the file holds `bytes` bytes or `books` books (0: no such bound).
inline void writeAttributeLibrary(const std::string& name, std::size_t bytes, long books) {
  std::ofstream out(name, std::ios::binary);
  out << "<?xml version=\"1.0\"?>\n<library>\n";
  std::size_t written = 0;
  for (long i = 0; (bytes == 0 || written < bytes) && (books == 0 || i < books); ++i) {
    std::ostringstream text;
    text << "<book id=\"b" << i << "\" refs=\"b" << i / 2 << " b" << i / 3 << "\" year=\"" << 1900 + i % 120
         << "\">\n  <title>Title " << i << " &amp; more</title>\n  <author>Author " << i % 977
         << "</author>\n  <author>Caf\xc3\xa9 " << i % 31 << "</author>\n  <note><em>First</em> edition</note>\n</book>\n";
    const std::string book = text.str();
    out << book;
    written += book.size();
  }
  out << "</library>\n";
}

}  // namespace tarno::bench
