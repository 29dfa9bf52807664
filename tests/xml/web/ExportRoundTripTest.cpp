// A stored document exported by a node and parsed again gives the same tree:
// the same elements, attribute values and words of text. The export must be
// well-formed XML too, which the parser alone does not tell (it reads
// attributes without a blank between them).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "access/XMLDumpFormatter.h"
#include "xml/web/XMLTestSupport.h"

namespace tarno {
namespace {

namespace fs = std::filesystem;

// "" when `text` is a well-formed document as the export writes one (prolog,
// document type, one element with attributes in quotes, character data and
// references), else what is wrong and where.
std::string wellFormedness(const std::string& text) {
  std::size_t at = 0;
  auto fail = [&](const std::string& what) { return what + " at offset " + std::to_string(at); };
  auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; };
  auto blanks = [&] {
    std::size_t from = at;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at > from;
  };
  auto name = [&] {
    std::size_t from = at;
    while (at < text.size() && isName(text[at])) ++at;
    return text.substr(from, at - from);
  };
  // A reference after "&": a named one of XML or a character reference.
  auto reference = [&] {
    std::size_t end = text.find(';', at);
    if (end == std::string::npos) return false;
    const std::string ref = text.substr(at + 1, end - at - 1);
    static const char* const named[] = {"amp", "lt", "gt", "apos", "quot"};
    bool ok = std::find(std::begin(named), std::end(named), ref) != std::end(named) ||
              (ref.size() > 1 && ref[0] == '#' &&
               std::all_of(ref.begin() + 1, ref.end(), [](char c) { return c >= '0' && c <= '9'; }));
    at = end + 1;
    return ok;
  };
  for (const char* head : {"<?xml", "<!DOCTYPE"}) {
    blanks();
    if (text.compare(at, std::string(head).size(), head) != 0) return fail(std::string("no ") + head);
    at = text.find('>', at);
    if (at++ == std::string::npos) return fail(std::string(head) + " not closed");
  }
  std::vector<std::string> open;
  blanks();
  do {
    if (text.compare(at, 2, "</") == 0) {
      at += 2;
      if (open.empty() || name() != open.back()) return fail("end tag without its start tag");
      open.pop_back();
      blanks();
      if (text[at++] != '>') return fail("end tag not closed");
    } else if (text[at] == '<') {
      ++at;
      const std::string element = name();
      if (element.empty()) return fail("element without a name");
      std::vector<std::string> seen;
      for (;;) {
        const bool separated = blanks();
        if (text.compare(at, 2, "/>") == 0 || text[at] == '>') break;
        if (!separated) return fail("attribute not separated from the one before");
        const std::string attribute = name();
        if (attribute.empty()) return fail("attribute without a name");
        if (std::find(seen.begin(), seen.end(), attribute) != seen.end()) return fail("attribute twice");
        seen.push_back(attribute);
        blanks();
        if (text[at++] != '=') return fail("attribute without =");
        blanks();
        const char quote = text[at++];
        if (quote != '\'' && quote != '"') return fail("value without quotes");
        while (at < text.size() && text[at] != quote) {
          if (text[at] == '<') return fail("< in a value");
          if (text[at] == '&' ? !reference() : (++at, false)) return fail("bad reference in a value");
        }
        if (at++ >= text.size()) return fail("value not closed");
      }
      if (text[at] == '>') open.push_back(element);
      at += text[at] == '>' ? 1 : 2;
    } else {
      if (open.empty()) return fail("text outside the document element");
      if (text[at] == '&' ? !reference() : (++at, false)) return fail("bad reference in text");
    }
    if (open.empty()) blanks();
  } while (!open.empty() && at < text.size());
  if (!open.empty()) return fail("element " + open.back() + " not closed");
  return at == text.size() ? "" : fail("more after the document element");
}

class ExportRoundTrip : public XMLFetchTest {
 protected:
  // The characters a stored value stands for.
  std::string characters(const InternalName& v) {
    const InternalName literal = xml->resolveAnnotatedLiteral(v);
    std::string out;
    xml->makeString(literal, out, 0, 0);
    if (literal.getType() == InternalName::StringValue && out.size() >= 2) out = out.substr(1, out.size() - 2);
    return out;
  }
  // host[method arrow {...}] for every method, as method -> members.
  std::map<std::string, std::vector<InternalName>> byMethod(const InternalName& x, MethodType type) {
    std::map<std::string, std::vector<InternalName>> found;
    InternalName pattern[3] = {x, InternalName::UndefinedObject, InternalName::UndefinedObject};
    Iterator* rows = xml->matchBasic(type, pattern, 3, nullptr);
    for (int more = rows ? rows->first() : 0; more; more = rows->next()) {
      const InternalName method = rows->atColumn(2);
      if (type == MtSet && method != InternalName::textMethod &&
          !xml->isarelation(method, InternalName::SGMLtag, InhMember))
        continue;
      auto& members = found[method == InternalName::textMethod ? "#text" : text(method, 0)];
      for (const InternalName& v : values(x, method, type)) members.push_back(v);
    }
    MemoryManager::release(rows);
    return found;
  }
  // The element x as one text: its id (the id attribute, else its name),
  // its other attributes by name, the words of its text, its children by
  // element name in stored order.
  std::string tree(const InternalName& x, const std::string& indent = "") {
    std::string id = text(x, 0), out;
    for (auto& [name, members] : byMethod(x, MtAttr)) {
      std::string value;
      for (const InternalName& v : members) value += (value.empty() ? "" : " ") + characters(v);
      if (name == "id")
        id = value;
      else
        out += indent + "  @" + name + "='" + value + "'\n";
    }
    elements.push_back(x);
    auto children = byMethod(x, MtSet);
    std::string words;
    for (const InternalName& piece : children["#text"]) words += " " + characters(piece);
    // The store keeps line ends and tabs of a text as the escapes it reads
    // them in (and takes them for white space): the layout of the export
    // adds such white space.
    for (const char* escape : {"\\n", "\\011", "\\012", "\\015"})
      for (std::size_t at; (at = words.find(escape)) != std::string::npos;) words.replace(at, std::strlen(escape), " ");
    std::istringstream split(words);
    std::string word, joined;
    while (split >> word) joined += (joined.empty() ? "" : " ") + word;
    out = indent + "<" + id + ">\n" + out + (joined.empty() ? "" : indent + "  text " + joined + "\n");
    children.erase("#text");
    for (auto& [name, members] : children)
      for (const InternalName& c : members) out += indent + "  " + name + ":\n" + tree(c, indent + "    ");
    return out;
  }
  // The elements tree() has walked.
  std::vector<InternalName> elements;
};

TEST_F(ExportRoundTrip, LongValuesAndMixedContentReadBack) {
  // A value past 80 columns, as written in the document and as stored.
  const std::string written =
      "a value of more than eighty columns, with blanks, 'quotes', &quot;double quotes&quot;, a \\ "
      "backslash, &amp; &lt;markup&gt; and an accent: \xc3\xa9t\xc3\xa9";
  const std::string stored =
      "a value of more than eighty columns, with blanks, 'quotes', \"double quotes\", a \\ "
      "backslash, & <markup> and an accent: \xc3\xa9t\xc3\xa9";
  testing::Capture quiet(debugChannel), reports(errorChannel);
  request(file("d.dtd",
               "<!ELEMENT doc (p, q+)>\n"
               "<!ELEMENT p (#PCDATA|b|i)*>\n<!ATTLIST p x CDATA #IMPLIED y CDATA #IMPLIED z CDATA #IMPLIED>\n"
               "<!ELEMENT b (#PCDATA)>\n<!ELEMENT i (#PCDATA)>\n<!ATTLIST i k CDATA #IMPLIED>\n"
               "<!ELEMENT q EMPTY>\n<!ATTLIST q long CDATA #IMPLIED short CDATA #IMPLIED id CDATA #IMPLIED>\n"),
          {InternalName::dtd}, obj("dd"));
  request(file("a.xml", "<doc><p x=\"1\" y=\"two words\" z=\"" + written +
                            "\">Some <b>bold</b> text &amp; \"quoted\" \\ <i k=\"v\">more</i> tail.</p>"
                            "<q long=\"" + written + "\" short=\"s\"/><q id=\"q2\" short=\"t\"/></doc>"),
          {InternalName::xml}, obj("d1"));
  const std::vector<InternalName> roots = values(obj("d1"), obj("doc"), MtSet);
  ASSERT_EQ(roots.size(), 1u);
  const std::string before = tree(roots[0]);
  // What the comparison below compares is there.
  for (const std::string& part : {"@z='" + stored + "'", "@long='" + stored + "'",
                                  std::string("text Some text & \"quoted\" \\ tail."), std::string("<q2>")})
    EXPECT_NE(before.find(part), std::string::npos) << part << " in\n" << before;

  const fs::path out = fs::path(directory.dir) / "out.xml";
  InternalName args[2] = {obj("doc"), str(out.string())};
  xml->insertProp(roots[0], obj("export"), args, 2, MtFunc, obj("r"));
  const std::string exported = readFile(out);
  EXPECT_EQ(wellFormedness(exported), "") << exported;

  request(str("file:" + out.string()), {InternalName::xml}, obj("d2"));
  const std::vector<InternalName> again = values(obj("d2"), obj("doc"), MtSet);
  ASSERT_EQ(again.size(), 1u);
  const std::vector<InternalName> first = elements;
  elements.clear();
  EXPECT_EQ(tree(again[0]), before) << exported;
  // Elements of their own, not those of the first document again.
  for (const InternalName& x : elements)
    EXPECT_EQ(std::find(first.begin(), first.end(), x), first.end()) << text(x);
}

// What xmllint writes, and its exit status, for a file read without its
// bound on depth.
std::string xmllint(const std::vector<std::string>& args, const fs::path& file) {
  std::string command = "xmllint --huge";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " '" + file.string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    out += "[status " + std::to_string(::pclose(pipe)) + "]";
  }
  return out;
}

bool haveXmllint() { return std::system("xmllint --version >/dev/null 2>&1") == 0; }

// Documents whose every stored value must come back: the tree as stored
// (texts to the character, numbers with what the document wrote, links by
// the ID of their target) is the same after the export is parsed again, and
// xmllint reads the export as well-formed, with the texts of the document.
class ExactRoundTrip : public ExportRoundTrip {
 protected:
  // A stored value: a literal as stored, with the text the document wrote
  // for a number; an element by the ID it carries.
  std::string valueListing(const InternalName& host, const InternalName& method, const InternalName& v) {
    if (v.getType() == InternalName::StringValue || v.getType() == InternalName::IntegerValue ||
        v.getType() == InternalName::FloatValue) {
      const std::string* written = xml->writtenNumber(host, method, v);
      return text(v) + (written ? " as " + *written : "");
    }
    const std::vector<InternalName> ids = values(v, obj("xml_id"), MtSet);
    return ids.empty() ? "element without ID" : "#" + text(ids[0]);
  }
  // The element x named `name`: its attributes by name, its texts, its
  // children, each in a canonical order (the store keeps no order). The
  // export writes an element without an id attribute of its own with its
  // identifier as id: read back, such an id attribute names an element of
  // `written`, and is left out.
  std::string listing(const InternalName& x, const std::string& name, const std::string& indent = "") {
    written.insert(XMLDumpFormatter(om).XMLValue(x));
    std::string out = indent + "<" + name + ">";
    for (auto& [method, members] : byMethod(x, MtAttr)) {
      if (method == "id" && members.size() == 1 && written.count(characters(members[0]))) continue;
      std::vector<std::string> parts;
      for (const InternalName& v : members) parts.push_back(valueListing(x, obj(method), v));
      std::sort(parts.begin(), parts.end());
      out += " @" + method + "=";
      for (const std::string& part : parts) out += "[" + part + "]";
    }
    out += "\n";
    std::vector<std::string> parts;
    auto children = byMethod(x, MtSet);
    for (const InternalName& piece : children["#text"])
      parts.push_back(indent + "  text " + valueListing(x, InternalName::textMethod, piece) + "\n");
    children.erase("#text");
    for (auto& [method, members] : children)
      for (const InternalName& c : members) parts.push_back(listing(c, method, indent + "  "));
    std::sort(parts.begin(), parts.end());
    for (const std::string& part : parts) out += part;
    return out;
  }
  std::set<std::string> written;
  // The top element of a document.
  InternalName topOf(const InternalName& doc, const std::string& name) {
    const std::vector<InternalName> tops = values(doc, obj(name), MtSet);
    return tops.size() == 1 ? tops[0] : InternalName::UndefinedObject;
  }
};

TEST_F(ExactRoundTrip, DocumentsReadBackToTheSameTree) {
  struct Case {
    const char* what;
    std::string dtd;
    std::string body;  // the top element a and all in it
    std::vector<std::string> texts;  // XPath expressions whose strings xmllint must read alike
  };
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<a" + std::string(i ? "" : " n=\"0\"") + ">";
  deep += "leaf";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  const std::vector<Case> cases = {
      {"300 levels deep", "<!ELEMENT a (#PCDATA|a)*>\n<!ATTLIST a n CDATA #IMPLIED>\n", deep,
       {"count(//a)", "string(//a[not(a)])"}},
      {"references by IDREF and IDREFS, to IDs named id and otherwise",
       "<!ELEMENT a (e*)>\n<!ELEMENT e (#PCDATA)>\n"
       "<!ATTLIST e key ID #IMPLIED id ID #IMPLIED to IDREF #IMPLIED all IDREFS #IMPLIED>\n",
       "<a><e key=\"k1\" to=\"k2\" all=\"k1 k2 i3\">E1</e><e key=\"k2\" to=\"i3\">E2</e>"
       "<e id=\"i3\" to=\"k1\" all=\"i3\"/></a>",
       {"string(//e[@to='k2']/@all)", "string(//e[@id='i3']/@to)", "count(//e[@key])"}},
      {"texts with tabs, line ends and markup characters, in elements and attributes",
       "<!ELEMENT a (#PCDATA|b)*>\n<!ATTLIST a v CDATA #IMPLIED>\n<!ELEMENT b (#PCDATA)>\n",
       "<a v=\"one&#10;two&#9;three &amp; &lt;four&gt; 'five'\">line one\n\tline two\nthree<b> b\n</b>"
       "and &amp; &lt;b&gt;<b>\t</b>\n  end \\ \n</a>",
       {"string(/a/@v)", "string(/a/text()[1])", "string(/a/text()[3])", "string(/a)"}},
      {"big, negative and zero-padded numbers in texts and attributes",
       "<!ELEMENT a (n*)>\n<!ELEMENT n (#PCDATA)>\n<!ATTLIST n v CDATA #IMPLIED>\n",
       "<a><n v=\"007\">123456789012</n><n v=\"-1.50\">-42</n><n v=\"1e3\">-0.000001</n><n>00</n></a>",
       {"string(//n[1])", "string(//n[2]/@v)", "string(//n[3])", "string(//n[4])"}},
  };
  testing::Capture quiet(debugChannel), reports(errorChannel);
  const bool lint = haveXmllint();
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each document in a folder of its own, beside its DTD d.dtd.
    const std::string n = std::to_string(++number), folder = "c" + n + "/";
    fs::create_directory(fs::path(directory.dir) / folder);
    request(file(folder + "d.dtd", c.dtd), {InternalName::dtd}, obj("dtd" + n));
    request(file(folder + "in.xml", "<!DOCTYPE a SYSTEM \"d.dtd\">\n" + c.body), {InternalName::xml}, obj("in" + n));
    const InternalName top = topOf(obj("in" + n), "a");
    ASSERT_NE(top, InternalName::UndefinedObject);
    const std::string before = listing(top, "a");

    // The export names the DTD, so that its IDs and references are known
    // when it is read again.
    xml->insertProp(obj("a"), obj("system"), nullptr, 0, MtFunc, str("d.dtd"));
    const fs::path out = fs::path(directory.dir) / folder / "out.xml";
    InternalName args[2] = {obj("a"), str(out.string())};
    xml->insertProp(top, obj("export"), args, 2, MtFunc, obj("r"));
    const std::string exported = readFile(out);

    request(str("file:" + out.string()), {InternalName::xml}, obj("again" + n));
    const InternalName again = topOf(obj("again" + n), "a");
    ASSERT_NE(again, InternalName::UndefinedObject) << exported;
    EXPECT_EQ(listing(again, "a"), before) << exported;
    EXPECT_EQ(reports.text(), "");
    if (!lint) continue;
    EXPECT_EQ(xmllint({"--noout"}, out), "[status 0]") << exported;
    for (const std::string& path : c.texts)
      EXPECT_EQ(xmllint({"--xpath", path}, out), xmllint({"--xpath", path}, fs::path(directory.dir) / folder / "in.xml"))
          << path << "\n" << exported;
  }
}

// The checker itself refuses what the export used to write.
TEST(WellFormedness, RefusesWhatTheExportMustNotWrite) {
  const std::string prolog = "<?xml version=\"1.0\"?>\n<!DOCTYPE e>\n";
  EXPECT_EQ(wellFormedness(prolog + "<e id='1' a='x &amp; &#10;'>t &lt; u<k/></e>\n"), "");
  for (const char* bad : {"<e id='1' y='2'x='1'/>", "<e a='1' a='2'/>", "<e a='<'/>", "<e>a & b</e>",
                          "<e><k></e></k>", "<e a='x/>", "<e/><e/>", "<e>"})
    EXPECT_NE(wellFormedness(prolog + bad), "") << bad;
}

}  // namespace
}  // namespace tarno
