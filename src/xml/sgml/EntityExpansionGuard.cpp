#include "xml/sgml/EntityExpansionGuard.h"

#include <limits>
#include <utility>
#include <vector>

namespace tarno {

using namespace OpenSP;

namespace {

constexpr std::uint64_t Saturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t plus(std::uint64_t a, std::uint64_t b) { return a > Saturated - b ? Saturated : a + b; }

std::uint64_t times(std::uint64_t a, std::uint64_t b) { return b != 0 && a > Saturated / b ? Saturated : a * b; }

// The replacement text of an internal entity, which the library keeps
// protected, reached through a member pointer named in a derived class.
struct ReplacementText : InternalEntity {
  static Text& of(const InternalEntity& entity) {
    return const_cast<InternalEntity&>(entity).*(&ReplacementText::text_);
  }
};

bool nameStart(Char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 128; }

bool nameChar(Char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

std::u32string key(const Char* p, size_t n) { return std::u32string(p, p + n); }

// The entities XML defines itself: the parser knows them without a
// declaration.
bool predefined(const std::u32string& name) {
  return name == U"amp" || name == U"lt" || name == U"gt" || name == U"apos" || name == U"quot";
}

// Only the replacement text of an internal general text entity is parsed
// again when it is expanded; other texts are taken as they stand.
bool rescanned(const Entity& entity) {
  return entity.asInternalEntity() && entity.declType() == EntityDecl::generalEntity &&
         entity.dataType() == EntityDecl::sgmlText;
}

std::uint64_t ownSize(const Entity& entity) {
  const InternalEntity* internal = entity.asInternalEntity();
  return internal ? internal->string().size() : 0;
}

// About the characters the parser writes to its error file for a reference
// it cannot resolve (an error and a warning, with their places).
constexpr std::uint64_t UnresolvedReferenceChars = 256;

std::uint64_t costOf(const Entity& entity, std::uint64_t unresolved) {
  return plus(ownSize(entity), times(unresolved, UnresolvedReferenceChars));
}

}  // namespace

void EntityExpansionGuard::declare(const ConstPtr<Entity>& entity, bool ignored) {
  if (entity.isNull()) return;
  declared.emplace(entity.pointer(), entity);
  if (ignored || entity->declType() != EntityDecl::generalEntity) return;
  const StringC& name = entity->name();
  std::u32string named = key(name.data(), name.size());
  generalEntities[named] = entity.pointer();
  if (undeclared.erase(named)) {
    sizes.clear();
    ownCosts.clear();
  }
}

std::unordered_map<const Entity*, std::uint64_t> EntityExpansionGuard::references(const Entity& entity,
                                                                                  std::uint64_t& unresolved) {
  std::unordered_map<const Entity*, std::uint64_t> found;
  unresolved = 0;
  if (!rescanned(entity)) return found;
  const StringC& text = entity.asInternalEntity()->string();
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&' || !nameStart(text[i + 1])) continue;
    size_t end = i + 2;
    while (end < text.size() && nameChar(text[end])) ++end;
    std::u32string name = key(text.data() + i + 1, end - i - 1);
    auto named = generalEntities.find(name);
    if (named != generalEntities.end()) {
      ++found[named->second];
    } else if (!predefined(name)) {
      undeclared.insert(name);
      ++unresolved;
    }
    i = end - 1;
  }
  return found;
}

std::uint64_t EntityExpansionGuard::ownCost(const Entity& entity) {
  if (auto known = ownCosts.find(&entity); known != ownCosts.end()) return known->second;
  std::uint64_t unresolved = 0;
  references(entity, unresolved);
  return ownCosts[&entity] = costOf(entity, unresolved);
}

// Depth first with a stack of its own: a chain of entities may be longer
// than the call stack is deep. An entity met again while it is being
// measured adds nothing (the parser refuses the recursion).
std::uint64_t EntityExpansionGuard::expansionSize(const Entity& root) {
  if (auto known = sizes.find(&root); known != sizes.end()) return known->second;
  struct Frame {
    const Entity* entity;
    std::vector<std::pair<const Entity*, std::uint64_t>> references;
    size_t next = 0;
    std::uint64_t size;
  };
  std::unordered_map<const Entity*, bool> measuring;
  auto open = [&](const Entity* entity) {
    measuring[entity] = true;
    std::uint64_t unresolved = 0;
    auto found = references(*entity, unresolved);
    ownCosts[entity] = costOf(*entity, unresolved);
    return Frame{entity, {found.begin(), found.end()}, 0, ownCosts[entity]};
  };
  std::vector<Frame> stack;
  stack.push_back(open(&root));
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next < frame.references.size()) {
      auto [referenced, count] = frame.references[frame.next++];
      if (auto known = sizes.find(referenced); known != sizes.end())
        frame.size = plus(frame.size, times(known->second, count));
      else if (!measuring[referenced])
        stack.push_back(open(referenced));
      continue;
    }
    const Entity* done = frame.entity;
    std::uint64_t size = frame.size;
    sizes[done] = size;
    measuring[done] = false;
    stack.pop_back();
    if (!stack.empty()) {
      Frame& parent = stack.back();
      parent.size = plus(parent.size, times(size, parent.references[parent.next - 1].second));
    }
  }
  return sizes[&root];
}

bool EntityExpansionGuard::admit(const Entity& entity) {
  if (maxChars == 0) return true;
  std::uint64_t size = expansionSize(entity);
  if (size > maxChars || produced > maxChars - size) return false;
  produced += ownCost(entity);
  return true;
}

void EntityExpansionGuard::silence(const Entity& entity) {
  if (!declared.count(&entity)) return;
  if (const InternalEntity* internal = entity.asInternalEntity()) ReplacementText::of(*internal).clear();
}

}  // namespace tarno
