// SPDX-License-Identifier: MIT
#pragma once
// Makes one allocation fail, to show that code left without memory leaves
// things as they were. It stands in for malloc, realloc and calloc of the whole
// test program (Qt's strings included); link it only into the tests that need it.
//
//   for (int n = 0;; ++n) {
//       FailingAllocation fail(n); // the n-th allocation from here fails
//       ... run the change, catch std::bad_alloc ...
//       if (!fail.Failed()) break;  // the change needed fewer than n + 1
//   }

class FailingAllocation {
public:
    // The allocation after the first `after` ones fails; the others succeed.
    explicit FailingAllocation(int after);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // An allocation was made to fail.
    bool Failed() const;

    // False where the sanitizers own the allocator: there nothing is made to fail.
    static bool Works();
};
