// The container layer: lists with stable items, ordered dictionaries and sets,
// a stack, and identity-keyed associations. Ordered containers keep their keys
// in the order of the key type's free `compare`, which fixes the order of every
// listing, answer and dump. Every loop fetches the next item before the body
// runs, so a body may delete the item it is standing on.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Sanitizers.h"

namespace tarno {

// Orders of the plain types; program types declare theirs beside the type.
inline int compare(const int& a, const int& b) { return a < b ? -1 : (a > b ? 1 : 0); }
inline int compare(const long& a, const long& b) { return a < b ? -1 : (a > b ? 1 : 0); }
inline int compare(const double& a, const double& b) { return a < b ? -1 : (a > b ? 1 : 0); }
inline int compare(const std::string& a, const std::string& b) { return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1); }
namespace detail {

// The order of a key type: its free `compare`, found by argument-dependent
// lookup; pointers without an order of their own compare by address.
template <class T>
int order(const T& a, const T& b) {
  if constexpr (requires { compare(a, b); }) {
    return compare(a, b);
  } else {
    static_assert(std::is_pointer_v<T>, "a key type needs a free compare(const T&, const T&)");
    std::less<const void*> less;
    return less(a, b) ? -1 : (less(b, a) ? 1 : 0);
  }
}

template <class T>
struct CompareLess {
  bool operator()(const T& a, const T& b) const { return order(a, b) < 0; }
};

// A range over item handles that reads the next handle before handing out the
// current one.
template <class C, class Item>
class ItemRange {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = const Item*;
    using reference = Item;
    iterator() = default;
    iterator(const C* c, Item cur) : c_(c), cur_(cur), next_(cur ? c->next_item(cur) : Item()) {}
    Item operator*() const { return cur_; }
    iterator& operator++() {
      cur_ = next_;
      next_ = cur_ ? c_->next_item(cur_) : Item();
      return *this;
    }
    bool operator==(const iterator& o) const { return cur_ == o.cur_; }

   private:
    const C* c_ = nullptr;
    Item cur_ = Item();
    Item next_ = Item();
  };
  explicit ItemRange(const C* c) : c_(c) {}
  iterator begin() const { return iterator(c_, c_->first_item()); }
  iterator end() const { return iterator(); }

 private:
  const C* c_;
};

// Element iteration on top of item handles, with the same look-ahead.
template <class C, class Item, class Ref>
class ElementIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_cvref_t<Ref>;
  using difference_type = std::ptrdiff_t;
  using pointer = std::remove_reference_t<Ref>*;
  using reference = Ref;
  ElementIterator() = default;
  ElementIterator(C* c, Item cur) : c_(c), cur_(cur), next_(cur ? c->next_item(cur) : Item()) {}
  Ref operator*() const { return c_->inf(cur_); }
  ElementIterator& operator++() {
    cur_ = next_;
    next_ = cur_ ? c_->next_item(cur_) : Item();
    return *this;
  }
  bool operator==(const ElementIterator& o) const { return cur_ == o.cur_; }

 private:
  C* c_ = nullptr;
  Item cur_ = Item();
  Item next_ = Item();
};

// Memory for the nodes of the ordered containers. Nodes of one size come
// from a free list fed by large slabs: no per-node allocator header, nodes of
// one container lie close together, and a freed node is the next one handed
// out. Slabs stay with the pool for reuse by later nodes of that size (the
// system is single-threaded, so the pools are plain globals).
// Under AddressSanitizer every node is its own heap block, so that a use of
// a node after its container let go of it is still caught.
inline constexpr bool poolNodes = !TARNO_ADDRESS_SANITIZER;

template <std::size_t Stride>
class NodePool {
 public:
  static void* take() {
    if constexpr (!poolNodes) return ::operator new(Stride);
    if (freeList_) {
      FreeNode* node = freeList_;
      freeList_ = node->next;
      return node;
    }
    if (next_ == end_) grow();
    void* node = next_;
    next_ += Stride;
    return node;
  }
  static void give(void* memory) {
    if constexpr (!poolNodes) {
      ::operator delete(memory);
      return;
    }
    auto* node = static_cast<FreeNode*>(memory);
    node->next = freeList_;
    freeList_ = node;
  }

 private:
  struct FreeNode {
    FreeNode* next;
  };
  static void grow() {
    // Slabs grow with use from a few nodes to 64 KiB.
    std::size_t count = slabNodes_;
    if (slabNodes_ * 2 * Stride <= 65536) slabNodes_ *= 2;
    next_ = static_cast<char*>(::operator new(count * Stride));
    end_ = next_ + count * Stride;
  }
  static inline FreeNode* freeList_ = nullptr;
  static inline char* next_ = nullptr;
  static inline char* end_ = nullptr;
  static inline std::size_t slabNodes_ = 16;
};

// The allocator of the ordered containers: single nodes from the pool of
// their size, anything else from the general heap.
template <class T>
struct NodeAllocator {
  using value_type = T;
  using is_always_equal = std::true_type;
  // A size is a multiple of its alignment, so nodes packed back to back in a
  // slab (aligned for any fundamental type) are all aligned.
  static constexpr std::size_t stride = sizeof(T) < sizeof(void*) ? sizeof(void*) : sizeof(T);
  static constexpr bool pooled = alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;

  NodeAllocator() = default;
  template <class U>
  NodeAllocator(const NodeAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (pooled && n == 1) return static_cast<T*>(NodePool<stride>::take());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (pooled && n == 1)
      NodePool<stride>::give(p);
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const NodeAllocator<U>&) const {
    return true;
  }
};

// A map iterator wrapped so that it can stand for "no item" and be tested
// against nullptr like a pointer.
template <class It>
class MapItem {
 public:
  MapItem() = default;
  MapItem(std::nullptr_t) {}
  explicit MapItem(It it) : it_(it), valid_(true) {}
  explicit operator bool() const { return valid_; }
  bool operator==(const MapItem& o) const { return valid_ == o.valid_ && (!valid_ || it_ == o.it_); }
  bool operator==(std::nullptr_t) const { return !valid_; }
  It get() const { return it_; }

 private:
  It it_{};
  bool valid_ = false;
};

}  // namespace detail

// ---------------------------------------------------------------------------
// leda_list: a doubly linked sequence whose items stay valid until deleted.
template <class T>
class leda_list {
  struct Node {
    T value;
    Node* prev = nullptr;
    Node* next = nullptr;
    explicit Node(const T& v) : value(v) {}
  };
  static_assert(alignof(Node) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "list nodes come from the node pools");
  using Pool = detail::NodePool<sizeof(Node)>;
  static void destroy(Node* n) {
    n->~Node();
    Pool::give(n);
  }

 public:
  using item = Node*;
  using value_type = T;

  leda_list() = default;
  explicit leda_list(const T& x) { append(x); }
  leda_list(const leda_list& o) {
    for (Node* n = o.head_; n; n = n->next) append(n->value);
  }
  leda_list& operator=(const leda_list& o) {
    if (this != &o) {
      clear();
      for (Node* n = o.head_; n; n = n->next) append(n->value);
    }
    return *this;
  }
  ~leda_list() { clear(); }

  item append(const T& x) { return insert(x, tail_, true); }
  item push(const T& x) { return insert(x, head_, false); }
  item push_back(const T& x) { return append(x); }
  item push_front(const T& x) { return push(x); }
  // Inserts x after (or before) the given item; a null item means the end
  // (or the front).
  item insert(const T& x, item at, bool after = true) {
    Node* n = new (Pool::take()) Node(x);
    if (!head_) {
      head_ = tail_ = n;
    } else if (after) {
      Node* a = at ? at : tail_;
      n->prev = a;
      n->next = a->next;
      (a->next ? a->next->prev : tail_) = n;
      a->next = n;
    } else {
      Node* b = at ? at : head_;
      n->next = b;
      n->prev = b->prev;
      (b->prev ? b->prev->next : head_) = n;
      b->prev = n;
    }
    ++size_;
    return n;
  }
  T pop() {
    T x = head_->value;
    del_item(head_);
    return x;
  }
  T Pop() {
    T x = tail_->value;
    del_item(tail_);
    return x;
  }
  const T& head() const { return head_->value; }
  const T& tail() const { return tail_->value; }
  const T& front() const { return head_->value; }
  const T& back() const { return tail_->value; }

  item first() const { return head_; }
  item last() const { return tail_; }
  item first_item() const { return head_; }
  item last_item() const { return tail_; }
  item succ(item it) const { return it ? it->next : nullptr; }
  item pred(item it) const { return it ? it->prev : nullptr; }
  item next_item(item it) const { return succ(it); }
  item cyclic_succ(item it) const { return it && it->next ? it->next : head_; }
  T& inf(item it) const { return it->value; }
  T& contents(item it) const { return it->value; }
  T& operator[](item it) const { return it->value; }
  void assign(item it, const T& x) { it->value = x; }

  void del_item(item it) {
    (it->prev ? it->prev->next : head_) = it->next;
    (it->next ? it->next->prev : tail_) = it->prev;
    destroy(it);
    --size_;
  }
  T del(item it) {
    T x = it->value;
    del_item(it);
    return x;
  }
  void clear() {
    Node* n = head_;
    while (n) {
      Node* next = n->next;
      destroy(n);
      n = next;
    }
    head_ = tail_ = nullptr;
    size_ = 0;
  }

  // The first item whose element is equal under `compare` (pointers: the
  // same pointer), or nullptr.
  item search(const T& x) const {
    for (Node* n = head_; n; n = n->next)
      if (equal(n->value, x)) return n;
    return nullptr;
  }
  // The 1-based position of the first equal element, 0 when absent.
  int rank(const T& x) const {
    int r = 1;
    for (Node* n = head_; n; n = n->next, ++r)
      if (equal(n->value, x)) return r;
    return 0;
  }

  int length() const { return size_; }
  int size() const { return size_; }
  bool empty() const { return size_ == 0; }

  using iterator = detail::ElementIterator<const leda_list, item, T&>;
  iterator begin() const { return iterator(this, head_); }
  iterator end() const { return iterator(); }
  detail::ItemRange<leda_list, item> items() const { return detail::ItemRange<leda_list, item>(this); }

 private:
  static bool equal(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>)
      return a == b;
    else
      return detail::order(a, b) == 0;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int size_ = 0;
};

// ---------------------------------------------------------------------------
// leda_dictionary: entries of key and information in ascending key order.
template <class K, class I>
class leda_dictionary {
  using Map = std::map<K, I, detail::CompareLess<K>, detail::NodeAllocator<std::pair<const K, I>>>;

 public:
  using item = detail::MapItem<typename Map::iterator>;

  item insert(const K& k, const I& i) {
    auto [it, inserted] = map_.try_emplace(k, i);
    if (!inserted) it->second = i;
    return item(it);
  }
  // The same for a key the caller gives away: a new entry takes it over.
  item insert(K&& k, const I& i) {
    auto [it, inserted] = map_.try_emplace(std::move(k), i);
    if (!inserted) it->second = i;
    return item(it);
  }
  item lookup(const K& k) const {
    auto it = const_cast<Map&>(map_).find(k);
    return it == map_.end() ? item() : item(it);
  }
  // The item of the smallest key not below k; null when there is none.
  item locate_succ(const K& k) const {
    auto it = const_cast<Map&>(map_).lower_bound(k);
    return it == map_.end() ? item() : item(it);
  }
  I& access(const K& k) { return map_.find(k)->second; }
  const I& access(const K& k) const { return map_.find(k)->second; }
  I& operator[](const K& k) { return map_[k]; }
  bool defined(const K& k) const { return map_.find(k) != map_.end(); }
  void del(const K& k) { map_.erase(k); }
  void del_item(item it) { map_.erase(it.get()); }
  void change_inf(item it, const I& i) { it.get()->second = i; }
  const K& key(item it) const { return it.get()->first; }
  I& inf(item it) const { return it.get()->second; }

  item first_item() const { return map_.empty() ? item() : item(const_cast<Map&>(map_).begin()); }
  item last_item() const { return map_.empty() ? item() : item(std::prev(const_cast<Map&>(map_).end())); }
  item next_item(item it) const {
    auto n = std::next(it.get());
    return n == map_.end() ? item() : item(n);
  }
  item pred_item(item it) const {
    auto i = it.get();
    return i == map_.begin() ? item() : item(std::prev(i));
  }

  int size() const { return static_cast<int>(map_.size()); }
  bool empty() const { return map_.empty(); }
  void clear() { map_.clear(); }

  detail::ItemRange<leda_dictionary, item> items() const { return detail::ItemRange<leda_dictionary, item>(this); }

 private:
  Map map_;
};

// ---------------------------------------------------------------------------
// FlatDictionary: a dictionary for the very many small ones, such as the
// method entries of one object. Up to Limit entries lie in one sorted array,
// with no tree node per entry; a dictionary that outgrows it keeps its
// entries in a tree from then on. An item carries its key, so an item taken
// before an insertion or a deletion still finds its entry, and a loop that
// fetched the next item before deleting the current one goes on as over a
// tree. Keys and informations are plain values.
template <class K, class I, std::uint32_t Limit = 32>
class FlatDictionary {
  static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<I>, "flat entries are plain values");
  struct Entry {
    K key;
    I inf;
  };
  using Map = std::map<K, I, detail::CompareLess<K>, detail::NodeAllocator<std::pair<const K, I>>>;
  using MapIt = typename Map::iterator;
  // The capacity that marks a dictionary kept in a tree.
  static constexpr std::uint32_t inTree = 0xffffffffu;

 public:
  class item {
   public:
    item() = default;
    item(std::nullptr_t) {}
    explicit operator bool() const { return valid; }
    bool operator==(const item& o) const {
      return valid == o.valid && (!valid || (inMap ? o.inMap && it == o.it : !o.inMap && index == o.index));
    }
    bool operator==(std::nullptr_t) const { return !valid; }

   private:
    friend class FlatDictionary;
    K key{};
    MapIt it{};
    std::uint32_t index = 0;
    bool valid = false;
    bool inMap = false;
  };

  FlatDictionary() = default;
  FlatDictionary(const FlatDictionary& o) { *this = o; }
  FlatDictionary& operator=(const FlatDictionary& o) {
    if (this != &o) {
      clear();
      for (auto it : o.items()) insert(o.key(it), o.inf(it));
    }
    return *this;
  }
  ~FlatDictionary() { clear(); }

  item insert(const K& k, const I& i) {
    if (tree()) {
      auto [it, inserted] = map()->try_emplace(k, i);
      if (!inserted) it->second = i;
      return treeItem(it);
    }
    std::uint32_t at = lowerBound(k);
    if (at < count && detail::order(entries()[at].key, k) == 0) {
      entries()[at].inf = i;
      return flatItem(at);
    }
    if (count == Limit) {
      const Entry entry{k, i};
      toTree();
      return insert(entry.key, entry.inf);
    }
    // k and i may lie in the entries themselves, which move.
    const Entry entry{k, i};
    if (count == capacity) grow();
    Entry* e = entries();
    std::memmove(static_cast<void*>(e + at + 1), static_cast<const void*>(e + at), (count - at) * sizeof(Entry));
    e[at] = entry;
    ++count;
    return flatItem(at);
  }
  item lookup(const K& k) const {
    if (tree()) {
      auto it = map()->find(k);
      return it == map()->end() ? item() : treeItem(it);
    }
    std::uint32_t at = lowerBound(k);
    return at < count && detail::order(entries()[at].key, k) == 0 ? flatItem(at) : item();
  }
  // The item of the smallest key not below k; null when there is none.
  item locate_succ(const K& k) const {
    if (tree()) {
      auto it = map()->lower_bound(k);
      return it == map()->end() ? item() : treeItem(it);
    }
    std::uint32_t at = lowerBound(k);
    return at < count ? flatItem(at) : item();
  }
  I& access(const K& k) const { return inf(lookup(k)); }
  bool defined(const K& k) const { return static_cast<bool>(lookup(k)); }
  void del(const K& k) { del_item(lookup(k)); }
  void del_item(item at) {
    if (!at) return;
    if (tree()) {
      MapIt it = resolveTree(at);
      if (it != map()->end()) map()->erase(it);
      return;
    }
    std::uint32_t i = resolve(at);
    if (i >= count || detail::order(entries()[i].key, at.key) != 0) return;
    Entry* e = entries();
    std::memmove(static_cast<void*>(e + i), static_cast<const void*>(e + i + 1), (count - i - 1) * sizeof(Entry));
    --count;
  }
  void change_inf(item at, const I& i) { inf(at) = i; }
  const K& key(item at) const { return tree() ? resolveTree(at)->first : entries()[resolve(at)].key; }
  I& inf(item at) const { return tree() ? resolveTree(at)->second : entries()[resolve(at)].inf; }

  item first_item() const {
    if (tree()) return map()->empty() ? item() : treeItem(map()->begin());
    return count ? flatItem(0) : item();
  }
  item last_item() const {
    if (tree()) return map()->empty() ? item() : treeItem(std::prev(map()->end()));
    return count ? flatItem(count - 1) : item();
  }
  item next_item(item at) const {
    if (tree()) {
      MapIt it = at.inMap ? std::next(at.it) : map()->upper_bound(at.key);
      return it == map()->end() ? item() : treeItem(it);
    }
    std::uint32_t i = at.index < count && detail::order(entries()[at.index].key, at.key) == 0 ? at.index + 1
                                                                                              : upperBound(at.key);
    return i < count ? flatItem(i) : item();
  }

  int size() const { return static_cast<int>(tree() ? map()->size() : count); }
  bool empty() const { return size() == 0; }
  void clear() {
    if (tree())
      delete map();
    else
      std::free(storage);
    storage = nullptr;
    count = capacity = 0;
  }

  detail::ItemRange<FlatDictionary, item> items() const { return detail::ItemRange<FlatDictionary, item>(this); }

 private:
  bool tree() const { return capacity == inTree; }
  Entry* entries() const { return static_cast<Entry*>(storage); }
  Map* map() const { return static_cast<Map*>(storage); }

  item flatItem(std::uint32_t at) const {
    item i;
    i.key = entries()[at].key;
    i.index = at;
    i.valid = true;
    return i;
  }
  item treeItem(MapIt it) const {
    item i;
    i.key = it->first;
    i.it = it;
    i.valid = i.inMap = true;
    return i;
  }
  std::uint32_t lowerBound(const K& k) const {
    std::uint32_t low = 0, high = count;
    while (low < high) {
      std::uint32_t mid = (low + high) / 2;
      if (detail::order(entries()[mid].key, k) < 0)
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  }
  std::uint32_t upperBound(const K& k) const {
    std::uint32_t at = lowerBound(k);
    return at < count && detail::order(entries()[at].key, k) == 0 ? at + 1 : at;
  }
  // Where an item's entry stands now: its position unless entries moved.
  std::uint32_t resolve(const item& at) const {
    if (at.index < count && detail::order(entries()[at.index].key, at.key) == 0) return at.index;
    return lowerBound(at.key);
  }
  MapIt resolveTree(const item& at) const { return at.inMap ? at.it : map()->find(at.key); }

  void grow() {
    std::uint32_t wanted = capacity ? capacity * 2 : 1;
    if (wanted > Limit) wanted = Limit;
    void* grown = std::realloc(storage, wanted * sizeof(Entry));
    if (!grown) throw std::bad_alloc();
    storage = grown;
    capacity = wanted;
  }
  void toTree() {
    auto* tree = new Map;
    for (std::uint32_t i = 0; i < count; ++i) tree->emplace_hint(tree->end(), entries()[i].key, entries()[i].inf);
    std::free(storage);
    storage = tree;
    capacity = inTree;
  }

  // The sorted entries, or the tree once the dictionary outgrew them.
  void* storage = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
};

// ---------------------------------------------------------------------------
// HashDictionary: an association of plain keys to plain informations for the
// very large tables that are only looked up by key, such as the frames of an
// object base filed under their identifiers. It has no order, so nothing
// lists its entries. The top bits of a key's hash choose one of sixteen
// parts, each an array probed linearly and kept at most seven eighths full,
// with one bit per slot telling whether it is taken: no node and no
// allocation per entry. An entry's home is the next 32 bits of its hash
// scaled to its part's length, so a part need not be a power of two long:
// its lengths are the powers of two and the lengths half way between (16,
// 24, 32, 48, ...), so it grows by a half or a third and is mostly well
// filled. Parts grow one at a time, so the old and the new array of a growth
// are together a sixteenth of the table's size, not more than the table.
// Walks that need no order (freeing, rewriting every information) visit the
// entries with forEach.
template <class K, class I, class Hash>
class HashDictionary {
  static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<I>, "hashed entries are plain values");
  struct Slot {
    K key;
    I inf;
  };
  struct Part {
    std::vector<Slot> slots;
    std::vector<std::uint64_t> used;
    std::size_t count = 0;

    std::size_t home(std::uint64_t hash) const {
      return static_cast<std::size_t>((((hash >> (64 - partBits - 32)) & 0xffffffffu) * slots.size()) >> 32);
    }
    std::size_t next(std::size_t at) const { return at + 1 == slots.size() ? 0 : at + 1; }
    bool taken(std::size_t at) const { return (used[at / 64] >> (at % 64)) & 1; }
    void place(std::size_t at, const Slot& slot) {
      slots[at] = slot;
      used[at / 64] |= std::uint64_t{1} << (at % 64);
    }
  };
  static constexpr int partBits = 4;

 public:
  // The information filed under k, or null.
  const I* lookup(const K& k) const {
    const std::uint64_t hash = Hash()(k);
    const Part& part = parts_[hash >> (64 - partBits)];
    if (part.count == 0) return nullptr;
    for (std::size_t at = part.home(hash);; at = part.next(at)) {
      if (!part.taken(at)) return nullptr;
      if (part.slots[at].key == k) return &part.slots[at].inf;
    }
  }
  bool defined(const K& k) const { return lookup(k) != nullptr; }
  // Files i under k; false (and nothing changed) when k is filed already.
  bool insert(const K& k, const I& i) {
    const std::uint64_t hash = Hash()(k);
    Part& part = parts_[hash >> (64 - partBits)];
    if ((part.count + 1) * 8 > part.slots.size() * 7) grow(part);
    std::size_t at = part.home(hash);
    for (; part.taken(at); at = part.next(at))
      if (part.slots[at].key == k) return false;
    part.place(at, Slot{k, i});
    ++part.count;
    ++count_;
    return true;
  }
  // Files i under k, in place of what was filed there.
  void assign(const K& k, const I& i) {
    if (!insert(k, i)) *const_cast<I*>(lookup(k)) = i;
  }
  // Removes the entry of k; false when there is none. The entries after it
  // in its run move back, so no slot is ever marked as deleted.
  bool del(const K& k) {
    const std::uint64_t hash = Hash()(k);
    Part& part = parts_[hash >> (64 - partBits)];
    if (part.count == 0) return false;
    std::size_t at = part.home(hash);
    for (;; at = part.next(at)) {
      if (!part.taken(at)) return false;
      if (part.slots[at].key == k) break;
    }
    for (std::size_t later = part.next(at); part.taken(later); later = part.next(later)) {
      // An entry may fill the hole unless its home lies after the hole on
      // the way to it.
      std::size_t want = part.home(Hash()(part.slots[later].key));
      bool movable = at <= later ? (want <= at || want > later) : (want <= at && want > later);
      if (movable) {
        part.slots[at] = part.slots[later];
        at = later;
      }
    }
    part.used[at / 64] &= ~(std::uint64_t{1} << (at % 64));
    --part.count;
    --count_;
    return true;
  }

  int size() const { return static_cast<int>(count_); }
  bool empty() const { return count_ == 0; }
  void clear() {
    for (Part& part : parts_) part = Part();
    count_ = 0;
  }
  // Calls visit(key, information) for every entry, in no particular order;
  // the visit may change the information but must not insert or delete.
  template <class Visit>
  void forEach(Visit visit) {
    for (Part& part : parts_)
      for (std::size_t at = 0; at < part.slots.size(); ++at)
        if (part.taken(at)) visit(static_cast<const K&>(part.slots[at].key), part.slots[at].inf);
  }

 private:
  static void grow(Part& part) {
    Part old;
    std::swap(old, part);
    // A home is scaled from 32 bits of the hash, so a part stays within
    // 2^32 slots.
    const std::size_t length = old.slots.size();
    std::size_t capacity = length == 0 ? 16 : std::has_single_bit(length) ? length + length / 2 : length / 3 * 4;
    capacity = std::min<std::size_t>(capacity, std::size_t{1} << 32);
    part.slots.resize(capacity);
    part.used.assign((capacity + 63) / 64, 0);
    part.count = old.count;
    for (std::size_t from = 0; from < length; ++from) {
      if (!old.taken(from)) continue;
      std::size_t at = part.home(Hash()(old.slots[from].key));
      while (part.taken(at)) at = part.next(at);
      part.place(at, old.slots[from]);
    }
  }

  Part parts_[std::size_t{1} << partBits];
  std::size_t count_ = 0;
};

// ---------------------------------------------------------------------------
// HashedSet: distinct plain elements, read in ascending order of `compare`,
// for the very large sets that are mostly filled and seldom read, such as the
// names of all frames of one kind. Membership is a HashDictionary; the order
// is one sorted array, into which the elements added since the last reading
// are sorted and merged when the next reading starts. A deleted element stays
// in the array until then, and readers pass over it. An item carries its
// element, so a reader goes on after it whatever was inserted or deleted
// meanwhile: it sees every element greater than its own that is present, as
// a reader of a tree would.
template <class T, class Hash>
class HashedSet {
  // A reading merges the elements waiting at most this many at a time into
  // the order while it goes on; more are merged at once.
  static constexpr std::size_t scanLimit = 64;

 public:
  // An element with a hint where it stood in the order.
  class item {
   public:
    explicit operator bool() const { return valid; }
    bool operator==(std::nullptr_t) const { return !valid; }
    bool operator==(const item& o) const { return valid == o.valid && (!valid || detail::order(x, o.x) == 0); }
    item() = default;
    item(std::nullptr_t) {}

   private:
    friend class HashedSet;
    T x{};
    std::size_t position = 0;
    bool valid = false;
  };

  bool member(const T& x) const { return members_.defined(x); }
  bool defined(const T& x) const { return member(x); }
  void insert(const T& x) {
    if (members_.insert(x, 0)) waiting_.push_back(x);
  }
  void del(const T& x) {
    if (members_.del(x)) ++deleted_;
  }
  int size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  void clear() {
    members_.clear();
    std::vector<T>().swap(order_);
    std::vector<T>().swap(waiting_);
    deleted_ = 0;
  }

  item first_item() {
    settle();
    return at(0);
  }
  item next_item(const item& after) {
    if (!after.valid) return item();
    if (waiting_.size() > scanLimit) settle();
    std::size_t from = after.position < order_.size() && detail::order(order_[after.position], after.x) == 0
                           ? after.position + 1
                           : upperBound(after.x);
    item next = at(from);
    // The few elements inserted since the order was last merged.
    for (const T& x : waiting_)
      if (detail::order(after.x, x) < 0 && (!next || detail::order(x, next.x) < 0) && member(x)) {
        next.x = x;
        next.position = order_.size();
        next.valid = true;
      }
    return next;
  }
  const T& key(const item& it) const { return it.x; }
  const T& inf(const item& it) const { return it.x; }

 private:
  // The first element present from position `from` of the order on.
  item at(std::size_t from) const {
    while (from < order_.size() && deleted_ && !member(order_[from])) ++from;
    item it;
    if (from < order_.size()) {
      it.x = order_[from];
      it.position = from;
      it.valid = true;
    }
    return it;
  }
  std::size_t upperBound(const T& x) const {
    std::size_t low = 0, high = order_.size();
    while (low < high) {
      std::size_t mid = (low + high) / 2;
      if (detail::order(order_[mid], x) <= 0)
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  }
  void settle() {
    if (waiting_.empty() && !deleted_) return;
    auto less = detail::CompareLess<T>();
    std::sort(waiting_.begin(), waiting_.end(), less);
    std::size_t settled = order_.size();
    order_.insert(order_.end(), waiting_.begin(), waiting_.end());
    std::vector<T>().swap(waiting_);
    auto middle = order_.begin() + static_cast<std::ptrdiff_t>(settled);
    if (settled > 0 && middle != order_.end() && less(*middle, *(middle - 1)))
      std::inplace_merge(order_.begin(), middle, order_.end(), less);
    if (deleted_) {
      // An element deleted and inserted again may stand twice.
      auto equal = [](const T& a, const T& b) { return detail::order(a, b) == 0; };
      order_.erase(std::unique(order_.begin(), order_.end(), equal), order_.end());
      order_.erase(std::remove_if(order_.begin(), order_.end(), [this](const T& x) { return !member(x); }),
                   order_.end());
      deleted_ = 0;
    }
  }

  HashDictionary<T, char, Hash> members_;
  std::vector<T> order_;
  std::vector<T> waiting_;
  std::size_t deleted_ = 0;
};

// ---------------------------------------------------------------------------
// set: distinct elements in ascending order of `compare`.
template <class T>
class set {
  using Set = std::set<T, detail::CompareLess<T>, detail::NodeAllocator<T>>;

 public:
  using item = detail::MapItem<typename Set::const_iterator>;

  set() = default;

  item insert(const T& x) { return item(set_.insert(x).first); }
  bool member(const T& x) const { return set_.find(x) != set_.end(); }
  item lookup(const T& x) const {
    auto it = set_.find(x);
    return it == set_.end() ? item() : item(it);
  }
  // The item of the smallest element not below x; null when there is none.
  item locate_succ(const T& x) const {
    auto it = set_.lower_bound(x);
    return it == set_.end() ? item() : item(it);
  }
  void del(const T& x) { set_.erase(x); }
  void del_item(item it) { set_.erase(it.get()); }
  const T& choose() const { return *set_.begin(); }

  int size() const { return static_cast<int>(set_.size()); }
  bool empty() const { return set_.empty(); }
  void clear() { set_.clear(); }

  item first_item() const { return set_.empty() ? item() : item(set_.begin()); }
  item last_item() const { return set_.empty() ? item() : item(std::prev(set_.end())); }
  item next_item(item it) const {
    auto n = std::next(it.get());
    return n == set_.end() ? item() : item(n);
  }
  const T& inf(item it) const { return *it.get(); }
  const T& access(item it) const { return *it.get(); }
  const T& key(item it) const { return *it.get(); }

  using iterator = detail::ElementIterator<const set, item, const T&>;
  iterator begin() const { return iterator(this, first_item()); }
  iterator end() const { return iterator(); }
  detail::ItemRange<set, item> items() const { return detail::ItemRange<set, item>(this); }

 private:
  Set set_;
};

// ---------------------------------------------------------------------------
// leda_stack: last in, first out.
template <class T>
class leda_stack {
 public:
  void push(const T& x) { items_.push_back(x); }
  T pop() {
    T x = items_.back();
    items_.pop_back();
    return x;
  }
  const T& top() const { return items_.back(); }
  bool empty() const { return items_.empty(); }
  int size() const { return static_cast<int>(items_.size()); }
  void clear() { items_.clear(); }

 private:
  std::vector<T> items_;
};

// ---------------------------------------------------------------------------
// IdentityDictionary: associations keyed by object identity (pointers to
// rules, terms, paths, literals, registry names). Entries keep the order in
// which their keys were first inserted; two distinct objects with equal
// contents are two keys.
template <class K, class I>
class IdentityDictionary {
  static_assert(std::is_pointer_v<K>, "identity keys are pointers");
  struct Entry {
    K key;
    I inf;
  };
  using List = leda_list<Entry>;

 public:
  using item = typename List::item;

  IdentityDictionary() = default;
  IdentityDictionary(const IdentityDictionary& o) { *this = o; }
  IdentityDictionary& operator=(const IdentityDictionary& o) {
    if (this != &o) {
      clear();
      for (auto it : o.items()) insert(o.key(it), o.inf(it));
    }
    return *this;
  }

  item insert(const K& k, const I& i) {
    auto found = index_.find(k);
    if (found != index_.end()) {
      entries_.inf(found->second).inf = i;
      return found->second;
    }
    item it = entries_.append(Entry{k, i});
    index_.emplace(k, it);
    return it;
  }
  item lookup(const K& k) const {
    auto found = index_.find(k);
    return found == index_.end() ? nullptr : found->second;
  }
  I& access(const K& k) const { return entries_.inf(index_.find(k)->second).inf; }
  bool defined(const K& k) const { return index_.count(k) != 0; }
  bool member(const K& k) const { return defined(k); }
  void del(const K& k) {
    auto found = index_.find(k);
    if (found == index_.end()) return;
    entries_.del_item(found->second);
    index_.erase(found);
  }
  void del_item(item it) { del(it->value.key); }
  void change_inf(item it, const I& i) { entries_.inf(it).inf = i; }
  const K& key(item it) const { return entries_.inf(it).key; }
  I& inf(item it) const { return entries_.inf(it).inf; }

  item first_item() const { return entries_.first_item(); }
  item last_item() const { return entries_.last_item(); }
  item next_item(item it) const { return entries_.next_item(it); }

  int size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  detail::ItemRange<IdentityDictionary, item> items() const {
    return detail::ItemRange<IdentityDictionary, item>(this);
  }

 private:
  List entries_;
  std::unordered_map<K, item> index_;
};

// IdentitySet: distinct pointers in insertion order.
template <class K>
class IdentitySet {
  static_assert(std::is_pointer_v<K>, "identity keys are pointers");

 public:
  using item = typename leda_list<K>::item;

  IdentitySet() = default;
  IdentitySet(const IdentitySet& o) { *this = o; }
  IdentitySet& operator=(const IdentitySet& o) {
    if (this != &o) {
      clear();
      for (K k : o) insert(k);
    }
    return *this;
  }

  item insert(const K& k) {
    auto found = index_.find(k);
    if (found != index_.end()) return found->second;
    item it = elements_.append(k);
    index_.emplace(k, it);
    return it;
  }
  bool member(const K& k) const { return index_.count(k) != 0; }
  void del(const K& k) {
    auto found = index_.find(k);
    if (found == index_.end()) return;
    elements_.del_item(found->second);
    index_.erase(found);
  }
  const K& choose() const { return elements_.head(); }

  int size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  void clear() {
    elements_.clear();
    index_.clear();
  }

  item first_item() const { return elements_.first_item(); }
  item next_item(item it) const { return elements_.next_item(it); }
  const K& inf(item it) const { return elements_.inf(it); }
  const K& access(item it) const { return elements_.inf(it); }

  using iterator = detail::ElementIterator<const IdentitySet, item, const K&>;
  iterator begin() const { return iterator(this, first_item()); }
  iterator end() const { return iterator(); }
  detail::ItemRange<IdentitySet, item> items() const { return detail::ItemRange<IdentitySet, item>(this); }

 private:
  leda_list<K> elements_;
  std::unordered_map<K, item> index_;
};

}  // namespace tarno
