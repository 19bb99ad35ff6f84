#pragma once

#include <cstddef>

// Every allocation of this test binary goes through a replaced global operator new that counts
// it (AllocationCounting.cpp), so a test can check that some work makes none: read the count
// before and after.
[[nodiscard]] std::size_t AllocationsSoFar();
