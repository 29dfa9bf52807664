// Bounds what entity references may expand to, before the parser expands
// them. The parser builds an attribute value (and a default or entity value
// in the DTD) whole before it reports anything, so the writer's bound on its
// output comes too late for references there: a few hundred bytes of nested
// entities fill gigabytes. The guard learns each entity as it is declared,
// knows the size of an internal entity's expansion before a reference to it
// is expanded (its replacement text plus the expansions of the general
// entities that text references, memoised) and is asked at every reference.
// A reference in a replacement text to a name that is not declared expands
// to nothing, but each time it is met the parser writes messages about it to
// its error file: it counts as the characters of those messages, so that
// nested entities cannot multiply them without bound either.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "xml/sgml/SpIncludes.h"

namespace tarno {

class EntityExpansionGuard {
 public:
  // `maxChars` 0: every reference is admitted.
  explicit EntityExpansionGuard(std::uint64_t maxChars = 0) : maxChars(maxChars) {}

  // An entity declaration; `ignored` when an earlier declaration of the name
  // stays in force.
  void declare(const OpenSP::ConstPtr<OpenSP::Entity>& entity, bool ignored);

  // Whether a reference to `entity` may be expanded: false when its
  // expansion would take the characters that references have produced past
  // the bound. An admitted reference counts the characters it adds itself.
  bool admit(const OpenSP::Entity& entity);

  // Makes `entity`, if it was declared in this document, expand to nothing
  // from now on: once a parse is cancelled, the references that stand in
  // values still being built cost nothing.
  void silence(const OpenSP::Entity& entity);

 private:
  // The characters an expansion of `entity` produces, nested references
  // included (saturated, never wrapping).
  std::uint64_t expansionSize(const OpenSP::Entity& entity);
  // The general entities the replacement text of `entity` references, each
  // with the number of its references; names not yet declared are noted,
  // and their references counted in `unresolved`.
  std::unordered_map<const OpenSP::Entity*, std::uint64_t> references(const OpenSP::Entity& entity,
                                                                       std::uint64_t& unresolved);
  // What one expansion of `entity` costs itself, nested expansions aside:
  // its replacement text and the messages of its unresolved references.
  std::uint64_t ownCost(const OpenSP::Entity& entity);

  std::uint64_t maxChars;
  std::uint64_t produced = 0;
  // The declarations in force, by name, and every entity declared.
  std::unordered_map<std::u32string, const OpenSP::Entity*> generalEntities;
  std::unordered_map<const OpenSP::Entity*, OpenSP::ConstPtr<OpenSP::Entity>> declared;
  // Expansion sizes and own costs, valid until a name that was referenced
  // undeclared is declared.
  std::unordered_map<const OpenSP::Entity*, std::uint64_t> sizes;
  std::unordered_map<const OpenSP::Entity*, std::uint64_t> ownCosts;
  std::unordered_set<std::u32string> undeclared;
};

}  // namespace tarno
