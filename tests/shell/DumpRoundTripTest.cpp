// An F-Logic dump reads back: parsed with the F-Logic parser, it states
// exactly the facts that were put into the store.
#include <set>
#include <sstream>

#include "access/DumpFormatters.h"
#include "language/parser/FLogicParser.h"
#include "language/FMolecule.h"
#include "language/FRule.h"
#include "language/FTermList.h"
#include "language/MSpec.h"
#include "language/SSpec.h"
#include "language/vocabulary/SymTab.h"
#include "objectbase/ObjectBaseTestSupport.h"
#include "runtime/OutputChannel.h"
#include "support/ShellTestSupport.h"

namespace tarno {

namespace {

// The test puts facts into the store, dumps them in F-Logic form to the captured debug channel and
// compares the result with a text written by hand. Both texts go through atomicFacts, which parses
// them and splits each statement into single facts, so order, grouping and layout do not matter.
// How often a fact is stated does matter, because the facts are kept in multisets. The function
// below turns a parse tree node into text through a channel of its own and gives an empty string
// for a null node.
std::string printed(const ParseTreeNode* node, SymTab* symbols) {
  std::ostringstream text;
  OutputChannel* channel = new OutputChannel();
  auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
  channel->setStream(stream);
  MemoryManager::release(stream);
  if (node) node->print(*channel, symbols, nullptr);
  MemoryManager::release(channel);
  return text.str();
}

// Breaks every statement of a text into one line per atomic fact: "o : c",
// "o :: c", "o[m@(args) <arrow code> v]" per value, and predicate facts as
// they print. Statements that fail to parse are reported as such.
std::multiset<std::string> atomicFacts(const std::string& source) {
  std::multiset<std::string> facts;
  // Each text gets its own symbol table and parser, so nothing read from the dump can influence
  // how the expected text is read.
  SymTab* symbols = new SymTab();
  symbols->initObjects();
  FLogicParser* parser = new FLogicParser();
  parser->openLine(source);
  while (!parser->eof()) {
    // Set again for each statement, so that one error does not mark the statements after it.
    int ok = 1;
    FRule* rule = parser->parse(symbols, &ok);
    // Noted before the test for a null rule, or a failure that yields no rule would go unseen.
    if (!ok) facts.insert("<parse error>");
    if (!rule) continue;
    // The statement is still split up below, so its parts appear beside this note.
    if (rule->analyze() != FRule::Fact) facts.insert("<not a fact: " + printed(rule, symbols) + ">");
    FTermList* head = rule->giveHead();
    for (auto it = head->first(); it; it = head->succ(it)) {
      FTerm* term = head->contents(it);
      if (!term->isA("FMolecule")) {
        facts.insert(printed(term, symbols));
        continue;
      }
      auto* molecule = static_cast<FMolecule*>(term);
      std::string host = printed(molecule->giveLeftPath(), symbols);
      // A molecule may state a class and properties together; each becomes a fact of its own.
      if (Path* cls = molecule->giveSuperclass())
        facts.insert(host + (molecule->giveInheritance() == InhMember ? " : " : " :: ") + printed(cls, symbols));
      leda_list<Spec*>* specs = molecule->giveProperties();
      if (!specs) continue;
      for (Spec* spec : *specs) {
        std::string slot = host + "[" + printed(spec->giveMethod(), symbols);
        // The arguments belong to the slot, which keeps the salary for 1999 apart from the one for
        // 2000.
        if (leda_list<Path*>* args = spec->giveArguments(); args && !args->empty()) {
          slot += "@(";
          const char* comma = "";
          for (Path* a : *args) {
            slot += comma + printed(a, symbols);
            comma = ",";
          }
          slot += ")";
        }
        // The type code stands in for the arrow, so a value and a signature of the same method
        // stay different facts.
        slot += " " + std::to_string(spec->giveTypeOfMethod()) + " ";
        if (spec->isA("SSpec")) {
          facts.insert(slot + printed(static_cast<SSpec*>(spec)->giveValue(), symbols) + "]");
        } else if (spec->isA("MSpec")) {
          // One fact per value: peter[kids ->> {bob, mary}] gives the same two facts as two
          // statements with one value each. An empty set gets a fact too, or it would vanish from
          // the comparison.
          leda_list<Path*>* values = static_cast<MSpec*>(spec)->giveValues();
          if (!values || values->empty()) facts.insert(slot + "{}]");
          if (values)
            for (Path* v : *values) facts.insert(slot + printed(v, symbols) + "]");
        }
      }
    }
    // The terms above were reached through the rule, so it is released only after their text has
    // been taken.
    MemoryManager::release(rule);
  }
  parser->close();
  MemoryManager::release(parser);
  MemoryManager::release(symbols);
  return facts;
}

}  // namespace

class ObjectBaseDumpRoundTrip : public StoreTest {
 protected:
  ObjectBaseDumpRoundTrip() { installDumpFormatters(); }
  // In place before the test body runs, so the whole dump is collected here.
  testing::Capture debug{debugChannel};
};

TEST_F(ObjectBaseDumpRoundTrip, FLogicDumpStatesTheInsertedFacts) {
  InternalName peter = obj("peter"), person = obj("person");
  om->addIsaInfo(peter, person, InhMember);
  om->addIsaInfo(person, obj("being"), InhSubclass);
  om->addIsaInfo(peter, obj("employee"), InhMember);
  om->addProperty(peter, obj("age"), nullptr, 0, MtFunc, integer(-30));
  om->addProperty(peter, obj("height"), nullptr, 0, MtFunc, real(1.5f));
  om->addProperty(peter, obj("weight"), nullptr, 0, MtFunc, real(0.1f));
  // Quotes, backslash and line end must each be escaped in the dump for this to read back as one
  // string.
  om->addProperty(peter, obj("name"), nullptr, 0, MtFunc, str("Peter \"the\" \\ Great\n"));
  InternalName year = integer(1999);
  om->addProperty(peter, obj("salary"), &year, 1, MtFunc, integer(5000));
  InternalName year2 = integer(2000);
  om->addProperty(peter, obj("salary"), &year2, 1, MtFunc, integer(6000));
  // Arguments are passed as an array with its length; x and y share this pair and so belong to one
  // set.
  InternalName pair[] = {obj("a"), str("b")};
  om->addProperty(peter, obj("rel"), pair, 2, MtSet, obj("x"));
  om->addProperty(peter, obj("rel"), pair, 2, MtSet, obj("y"));
  om->addProperty(peter, obj("kids"), nullptr, 0, MtSet, obj("bob"));
  om->addProperty(peter, obj("kids"), nullptr, 0, MtSet, obj("mary"));
  om->addProperty(person, obj("legs"), nullptr, 0, MtFuncInherit, integer(2));
  om->addProperty(person, obj("likes"), nullptr, 0, MtSetInherit, obj("food"));
  om->addProperty(person, obj("age"), nullptr, 0, MtFuncSig, obj("integer"));
  om->addProperty(person, obj("kids"), nullptr, 0, MtSetSig, person);
  om->addProperty(person, obj("kids"), nullptr, 0, MtSetSig, obj("being"));
  InternalName row[] = {peter, str("anna"), integer(7)};
  om->addPredicate(pred("married", 3), row, 3);
  InternalName row2[] = {obj("paul"), str(""), real(-2.25f)};
  om->addPredicate(pred("married", 3), row2, 3);
  om->addPredicate(pred("ok", 0), nullptr, 0);
  // A predicate with two arguments but no row: the expected text has no fact for it, while ok,
  // which takes no arguments, is a fact by itself.
  om->addPredicate(pred("never", 2), nullptr, 0);

  const char* expected =
      "peter : person. peter : employee. person :: being.\n"
      "peter[age -> -30]. peter[height -> #1.5]. peter[weight -> #0.1].\n"
      "peter[name -> \"Peter \\\"the\\\" \\\\ Great\\n\"].\n"
      "peter[salary@(1999) -> 5000]. peter[salary@(2000) -> 6000].\n"
      "peter[rel@(a, \"b\") ->> {x, y}]. peter[kids ->> {bob, mary}].\n"
      "person[legs *-> 2]. person[likes *->> {food}].\n"
      "person[age => (integer)]. person[kids =>> (person, being)].\n"
      "married(peter, \"anna\", 7). married(paul, \"\", #-2.25). ok.\n";
  om->dump(FLogicOutput);
  EXPECT_EQ(atomicFacts(debug.text()), atomicFacts(expected)) << debug.text();
}

}  // namespace tarno
