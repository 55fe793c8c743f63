#pragma once

// Under the address sanitizer the block pool hands every block to the heap, so a test that counts
// the heap's blocks for storage that comes from the pool has nothing to count there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VP_TEST_SANITIZED 1
#endif
#endif
