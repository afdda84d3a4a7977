// Counts calls of the global operator new in a benchmark binary, to show that a steady frame
// allocates nothing. The replacement lives in its own file so that the compiler never sees an
// allocation and its release inlined side by side.
//
//   long before = allocation_count();  run();  long allocations = allocation_count() - before;
#pragma once

long allocation_count();
