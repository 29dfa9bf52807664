// tarno: an interactive deductive object-oriented database for F-Logic.
#include <malloc.h>

#include "shell/Startup.h"

int main(int argc, char** argv) {
  // Blocks of 128 KiB and more (row stores, hash indexes, sorted arrays) come
  // straight from the system and go back to it when freed. Left to itself,
  // the allocator raises this bound each time such a block is freed, after
  // which the large blocks of later growth come from the heap, whose freed
  // space stays with the process: the peak memory of a long evaluation then
  // depends on the order in which its tables grew.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  return tarno::runTarno(argc, argv);
}
