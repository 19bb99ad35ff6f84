#pragma once

#include <cstddef>

// Every heap allocation of the report program goes through a replaced global operator new that
// counts it (AllocationCounter.cpp). A count is read before and after the code it measures.
struct AllocationCount {
    std::size_t Allocations = 0;
    std::size_t Bytes = 0;
};

[[nodiscard]] AllocationCount CurrentAllocations();

// ClearAllocationSites forgets what was kept and makes the calling thread the recorded one.
// While on, the call stack of every allocation made on the calling thread is kept (up to a fixed
// number); PrintAllocationSites writes the most frequent stacks to stderr, symbolised as far as
// the program's symbols allow (addr2line turns the offsets into lines).
void ClearAllocationSites();
void RecordAllocationSites(bool on);
void PrintAllocationSites(int most);
