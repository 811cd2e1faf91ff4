#pragma once
// Counts heap allocations of the whole test program: this suite replaces the global
// operator new/delete, so a test can check that a piece of code never touches the heap.

#include <cstddef>

namespace TestSupport {

// Number of operator new calls (every form) since the program started, over all threads.
// Take it before and after the code under test and compare.
size_t AllocationCount();

}  // namespace TestSupport
