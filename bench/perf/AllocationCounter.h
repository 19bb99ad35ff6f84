#pragma once

#include <cstddef>

// Every heap allocation of the report program goes through a replaced global operator new that
// counts it (AllocationCounter.cpp). A count is read before and after the code it measures.
struct AllocationCount {
    std::size_t Allocations = 0;
    std::size_t Bytes = 0;
};

[[nodiscard]] AllocationCount CurrentAllocations();
