// CompactSet: an ordered set of plain values for the very many small sets of
// an object base (the members of each set frame, the classes of an object)
// and the few large ones (the members of a class, the hosts of a method).
// The set itself is 16 bytes; none or one element lies inline with no
// allocation, a few lie in one sorted array, and a set that outgrows the
// array keeps its elements in sorted chunks of Limit elements that split
// when full, so a large set costs about 8 to 16 bytes per element and an
// insertion in any order moves at most one chunk.
// An item carries its element, so an item taken before an insertion or a
// deletion still finds its element, and a loop that fetched the next item
// before deleting the current one goes on as over a tree.
#pragma once

#include "platform/Containers.h"

namespace tarno {

template <class T, std::uint32_t Limit = 256>
class CompactSet {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*), "compact elements are small plain values");
  static_assert(Limit >= 2, "an array holds at least two elements");

  struct Chunk {
    std::uint32_t count;
    T elements[Limit];
  };
  using Chunks = std::vector<Chunk*>;
  // The capacity that marks a set kept in chunks.
  static constexpr std::uint32_t inChunks = 0xffffffffu;
  static constexpr std::uint32_t none = 0xffffffffu;

 public:
  class item {
   public:
    item() = default;
    item(std::nullptr_t) {}
    explicit operator bool() const { return valid; }
    bool operator==(const item& o) const { return valid == o.valid && (!valid || detail::order(x, o.x) == 0); }
    bool operator==(std::nullptr_t) const { return !valid; }

   private:
    friend class CompactSet;
    T x{};
    // Where the element stood when the item was taken.
    std::uint32_t chunk = 0;
    std::uint32_t index = 0;
    bool valid = false;
  };

  CompactSet() = default;
  CompactSet(const CompactSet& o) { *this = o; }
  CompactSet(CompactSet&& o) noexcept : store(o.store), count(o.count), capacity(o.capacity) { o.forget(); }
  CompactSet& operator=(const CompactSet& o) {
    if (this != &o) {
      clear();
      for (const T& x : o) insert(x);
    }
    return *this;
  }
  CompactSet& operator=(CompactSet&& o) noexcept {
    if (this != &o) {
      clear();
      store = o.store;
      count = o.count;
      capacity = o.capacity;
      o.forget();
    }
    return *this;
  }
  ~CompactSet() { clear(); }

  item insert(const T& given) {
    const T x = given;  // the element may lie in the set itself, which moves
    if (capacity == 0) {
      if (count == 0) {
        store.one = x;
        count = 1;
        return itemAt(0, 0);
      }
      int c = detail::order(store.one, x);
      if (c == 0) return itemAt(0, 0);
      T* array = allocate<T>(2);
      array[c < 0 ? 0 : 1] = store.one;
      array[c < 0 ? 1 : 0] = x;
      store.array = array;
      capacity = 2;
      count = 2;
      return itemAt(0, c < 0 ? 1 : 0);
    }
    if (capacity != inChunks) {
      std::uint32_t at = lowerBound(store.array, count, x);
      if (at < count && detail::order(store.array[at], x) == 0) return itemAt(0, at);
      if (count == Limit) {
        toChunks();
        return insertInChunks(x);
      }
      if (count == capacity) {
        std::uint32_t wanted = capacity * 2 > Limit ? Limit : capacity * 2;
        void* grown = std::realloc(store.array, wanted * sizeof(T));
        if (!grown) throw std::bad_alloc();
        store.array = static_cast<T*>(grown);
        capacity = wanted;
      }
      insertAt(store.array, count, at, x);
      ++count;
      return itemAt(0, at);
    }
    return insertInChunks(x);
  }

  bool member(const T& x) const { return static_cast<bool>(lookup(x)); }
  item lookup(const T& x) const {
    item at = locate_succ(x);
    return at && detail::order(at.x, x) == 0 ? at : item();
  }
  // The item of the smallest element not below x; null when there is none.
  item locate_succ(const T& x) const {
    Place p = lowerPlace(x);
    return p.chunk == none ? item() : itemAt(p.chunk, p.index);
  }
  void del(const T& x) { del_item(lookup(x)); }
  void del_item(const item& at) {
    if (!at) return;
    Place p = resolve(at);
    if (p.chunk == none || detail::order(element(p), at.x) != 0) return;
    erase(p);
  }
  const T& choose() const { return element(Place{0, 0}); }

  int size() const { return static_cast<int>(count); }
  bool empty() const { return count == 0; }
  void clear() {
    if (capacity == inChunks) {
      for (Chunk* chunk : *store.chunks) std::free(chunk);
      delete store.chunks;
    } else if (capacity != 0) {
      std::free(store.array);
    }
    forget();
  }

  item first_item() const { return count ? itemAt(0, 0) : item(); }
  item last_item() const {
    if (!count) return item();
    if (capacity != inChunks) return itemAt(0, count - 1);
    std::uint32_t last = static_cast<std::uint32_t>(store.chunks->size() - 1);
    return itemAt(last, (*store.chunks)[last]->count - 1);
  }
  item next_item(const item& after) const {
    if (!after) return item();
    Place p = hinted(after);
    if (p.chunk == none) {
      p = lowerPlace(after.x);
      if (p.chunk != none && detail::order(element(p), after.x) == 0) p = advance(p);
    } else {
      p = advance(p);
    }
    return p.chunk == none ? item() : itemAt(p.chunk, p.index);
  }
  // The item's element where it lies now; the item's own copy once the
  // element was deleted.
  const T& inf(const item& at) const {
    Place p = resolve(at);
    return p.chunk != none && detail::order(element(p), at.x) == 0 ? element(p) : at.x;
  }
  const T& access(const item& at) const { return inf(at); }
  const T& key(const item& at) const { return inf(at); }

  using iterator = detail::ElementIterator<const CompactSet, item, const T&>;
  iterator begin() const { return iterator(this, first_item()); }
  iterator end() const { return iterator(); }
  detail::ItemRange<CompactSet, item> items() const { return detail::ItemRange<CompactSet, item>(this); }

 private:
  // A position: the chunk (0 outside chunks) and the index in it.
  struct Place {
    std::uint32_t chunk;
    std::uint32_t index;
  };

  template <class U>
  static U* allocate(std::size_t n) {
    void* memory = std::malloc(n * sizeof(U));
    if (!memory) throw std::bad_alloc();
    return static_cast<U*>(memory);
  }
  static std::uint32_t lowerBound(const T* elements, std::uint32_t n, const T& x) {
    std::uint32_t low = 0, high = n;
    while (low < high) {
      std::uint32_t mid = (low + high) / 2;
      if (detail::order(elements[mid], x) < 0)
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  }
  static void insertAt(T* elements, std::uint32_t n, std::uint32_t at, const T& x) {
    std::memmove(static_cast<void*>(elements + at + 1), static_cast<const void*>(elements + at), (n - at) * sizeof(T));
    elements[at] = x;
  }
  static void removeAt(T* elements, std::uint32_t n, std::uint32_t at) {
    std::memmove(static_cast<void*>(elements + at), static_cast<const void*>(elements + at + 1),
                 (n - at - 1) * sizeof(T));
  }

  void forget() {
    store.array = nullptr;
    count = capacity = 0;
  }
  const T* elementsOf(std::uint32_t chunk) const {
    if (capacity == 0) return &store.one;
    if (capacity != inChunks) return store.array;
    return (*store.chunks)[chunk]->elements;
  }
  std::uint32_t countOf(std::uint32_t chunk) const {
    return capacity == inChunks ? (*store.chunks)[chunk]->count : count;
  }
  const T& element(Place p) const { return elementsOf(p.chunk)[p.index]; }
  item itemAt(std::uint32_t chunk, std::uint32_t index) const {
    item i;
    i.x = elementsOf(chunk)[index];
    i.chunk = chunk;
    i.index = index;
    i.valid = true;
    return i;
  }

  // The place of the smallest element not below x; chunk `none` when there
  // is none.
  Place lowerPlace(const T& x) const {
    if (capacity != inChunks) {
      std::uint32_t at = lowerBound(elementsOf(0), count, x);
      return at < count ? Place{0, at} : Place{none, 0};
    }
    std::uint32_t c = chunkFor(x);
    if (c == store.chunks->size()) return Place{none, 0};
    const Chunk* chunk = (*store.chunks)[c];
    return Place{c, lowerBound(chunk->elements, chunk->count, x)};
  }
  // The first chunk whose last element is not below x (the number of chunks
  // when x is above them all).
  std::uint32_t chunkFor(const T& x) const {
    const Chunks& chunks = *store.chunks;
    std::uint32_t low = 0, high = static_cast<std::uint32_t>(chunks.size());
    while (low < high) {
      std::uint32_t mid = (low + high) / 2;
      if (detail::order(chunks[mid]->elements[chunks[mid]->count - 1], x) < 0)
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  }
  // The item's place when its element still stands there, else chunk `none`.
  Place hinted(const item& at) const {
    if (at.chunk < (capacity == inChunks ? store.chunks->size() : 1) && at.index < countOf(at.chunk) &&
        detail::order(elementsOf(at.chunk)[at.index], at.x) == 0)
      return Place{at.chunk, at.index};
    return Place{none, 0};
  }
  Place resolve(const item& at) const {
    Place p = hinted(at);
    return p.chunk == none ? lowerPlace(at.x) : p;
  }
  Place advance(Place p) const {
    if (p.index + 1 < countOf(p.chunk)) return Place{p.chunk, p.index + 1};
    if (capacity == inChunks && p.chunk + 1 < store.chunks->size()) return Place{p.chunk + 1, 0};
    return Place{none, 0};
  }

  void toChunks() {
    // A full array becomes two half-full chunks.
    auto* chunks = new Chunks;
    std::uint32_t half = count / 2;
    Chunk* low = allocate<Chunk>(1);
    Chunk* high = allocate<Chunk>(1);
    std::memcpy(static_cast<void*>(low->elements), store.array, half * sizeof(T));
    std::memcpy(static_cast<void*>(high->elements), store.array + half, (count - half) * sizeof(T));
    low->count = half;
    high->count = count - half;
    chunks->push_back(low);
    chunks->push_back(high);
    std::free(store.array);
    store.chunks = chunks;
    capacity = inChunks;
  }
  item insertInChunks(const T& x) {
    Chunks& chunks = *store.chunks;
    std::uint32_t c = chunkFor(x);
    if (c == chunks.size()) --c;  // above them all: at the end of the last
    Chunk* chunk = chunks[c];
    std::uint32_t at = lowerBound(chunk->elements, chunk->count, x);
    if (at < chunk->count && detail::order(chunk->elements[at], x) == 0) return itemAt(c, at);
    // Between two chunks: at the end of the one before when it has room.
    if (at == 0 && c > 0 && chunks[c - 1]->count < Limit) {
      chunk = chunks[--c];
      at = chunk->count;
    }
    if (chunk->count == Limit) {
      Chunk* fresh = allocate<Chunk>(1);
      if (at == Limit) {
        // Elements arriving in ascending order fill chunks to the brim.
        fresh->count = 0;
        chunks.insert(chunks.begin() + c + 1, fresh);
        chunk = fresh;
        ++c;
        at = 0;
      } else if (at == 0) {
        fresh->count = 0;
        chunks.insert(chunks.begin() + c, fresh);
        chunk = fresh;
      } else {
        std::uint32_t half = Limit / 2;
        std::memcpy(static_cast<void*>(fresh->elements), chunk->elements + half, (Limit - half) * sizeof(T));
        fresh->count = Limit - half;
        chunk->count = half;
        chunks.insert(chunks.begin() + c + 1, fresh);
        if (at > half) {
          chunk = fresh;
          ++c;
          at -= half;
        }
      }
    }
    insertAt(chunk->elements, chunk->count, at, x);
    ++chunk->count;
    ++count;
    return itemAt(c, at);
  }

  void erase(Place p) {
    if (capacity == 0) {
      count = 0;
      return;
    }
    if (capacity != inChunks) {
      removeAt(store.array, count, p.index);
      if (--count == 0) clear();
      return;
    }
    Chunks& chunks = *store.chunks;
    Chunk* chunk = chunks[p.chunk];
    removeAt(chunk->elements, chunk->count, p.index);
    --chunk->count;
    if (--count == 0) {
      clear();
      return;
    }
    if (chunk->count == 0) {
      std::free(chunk);
      chunks.erase(chunks.begin() + p.chunk);
      return;
    }
    // A chunk that ran low joins a neighbour that leaves room after both.
    if (chunk->count > Limit / 4) return;
    for (std::uint32_t low : {p.chunk, p.chunk - 1}) {
      if (low + 1 >= chunks.size() || low + 1 == 0) continue;
      Chunk* a = chunks[low];
      Chunk* b = chunks[low + 1];
      if (a->count + b->count > Limit / 2) continue;
      std::memcpy(static_cast<void*>(a->elements + a->count), b->elements, b->count * sizeof(T));
      a->count += b->count;
      std::free(b);
      chunks.erase(chunks.begin() + low + 1);
      return;
    }
  }

  union Store {
    T one;
    T* array;
    Chunks* chunks;
    Store() : array(nullptr) {}
  } store;
  std::uint32_t count = 0;
  // 0 while the element lies inline, inChunks once in chunks, else the
  // capacity of the array.
  std::uint32_t capacity = 0;
};

}  // namespace tarno
