// Counts calls of the global operator new in a benchmark binary, to show that a steady frame
// allocates nothing in our code (SDL's own buffers come from malloc and are not counted). The
// replacement lives in its own file so that the compiler never sees an allocation and its
// release inlined side by side.
//
//   long before = allocation_count();  render();  long allocations = allocation_count() - before;
#pragma once

long allocation_count();
