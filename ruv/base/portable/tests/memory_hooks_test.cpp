// Memory hooks: installation rules, the default hooks and their retry after
// the out-of-memory hook, reallocation edge cases, the failing allocator
// used by other tests, and global-memory blocks.

#include <cstdint>
#include <limits>

#include "core_test_support.h"
#include "ruvv_attr.h"
#include "ruvv_mem.h"

#if defined(TRAZ_TESTS_SANITIZED)
// A huge request must come back as NULL, as it does outside the sanitizer.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

using namespace coretest;

namespace {

// Counts calls through the three allocating hooks of the counting record (alloc, zalloc, realloc)
// but not free; tests reset it to 0 just before the call they measure.
int counting_allocs = 0;
// A zero request becomes a one-byte malloc, so this hook hands back a real block for size 0 rather
// than whatever malloc(0) gives.
void *counting_alloc(size_t n) { ++counting_allocs; return std::malloc(n ? n : 1); }
void *counting_zalloc(size_t n) { ++counting_allocs; return std::calloc(1, n ? n : 1); }
void *counting_realloc(void *p, size_t n) { ++counting_allocs; return std::realloc(p, n); }
void counting_free(void *p) { std::free(p); }
// Initialized positionally, so the order alloc, free, realloc, zalloc has to follow the field
// order of RUV_MEM_FUNCS; every member is set, so the record is accepted when installed.
const RUV_MEM_FUNCS counting = { counting_alloc, counting_free, counting_realloc, counting_zalloc };

// Fails every request: if the record holding it ever replaced counting, the allocation in
// FirstInstallationWins would come back null and its ASSERT would stop the test.
void *other_alloc(size_t) { return nullptr; }
const RUV_MEM_FUNCS other = { other_alloc, counting_free, counting_realloc, counting_zalloc };

size_t oom_size = 0;
int oom_calls = 0;
// Records the size it was asked about and counts its calls; returning 1 makes the memory layer try
// the allocation again, which fails again for HUGE_SIZE, so each failing call sees exactly one
// hook call.
RUV_BOOL oom_hook(size_t size)
{
    oom_size = size;
    ++oom_calls;
    return 1;
}

// A quarter of the size_t range, far beyond any heap, so the first attempt and the retry after the
// hook both fail.
const size_t HUGE_SIZE = std::numeric_limits<size_t>::max() / 4;

class MemoryTest : public CoreTest {};

TEST_F(MemoryTest, NoHooksUntilFirstUse)
{
    // Puts the memory layer back in its state before any installation, which the null check on the
    // next line relies on.
    standin::end_process();
    EXPECT_EQ(ruvv_mem_get_functions(), nullptr);
    ruvv_mem_free(reinterpret_cast<void *>(0x1000));  // before hooks: nothing happens
    // The first allocation installs the default hooks by itself.
    void *p = ruvv_mem_alloc(8);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(ruvv_mem_get_functions(), nullptr);  // the defaults went in
    ruvv_mem_free(p);
}

TEST_F(MemoryTest, FirstInstallationWins)
{
    standin::end_process();
    ruvv_mem_set_functions(&counting);
    ruvv_mem_set_functions(&other);  // changes nothing
    ruvv_mem_set_functions(nullptr);  // nor does this
    // Reset after the set calls, so only the allocation below is counted and the expected count is
    // exactly 1.
    counting_allocs = 0;
    void *p = ruvv_mem_alloc(16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(counting_allocs, 1);
    RUV_MEM_FUNCS *got = ruvv_mem_get_functions();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->alloc, counting_alloc);
    ruvv_mem_free(p);
}

TEST_F(MemoryTest, RecordWithNullMemberIsRefusedAndReported)
{
    standin::end_process();
    // With the error-message layer ready, the refused installation below leaves a last message
    // that can be read back.
    ruvv_errmsg_set_ready();  // nothing allocated yet: no hooks installed
    // A copy of counting with one member cleared: the whole record is refused, not only the
    // missing member, so nothing is installed.
    RUV_MEM_FUNCS broken = counting;
    broken.realloc = nullptr;
    ruvv_mem_set_functions(&broken);
    EXPECT_EQ(ruvv_mem_get_functions(), nullptr);
    EXPECT_EQ(ruvv_errmsg_get_last_msg(), 0x01210001u);
    ASSERT_EQ(standin::boxes().size(), 1u);  // the standard report's error box
    EXPECT_NE(standin::boxes()[0].text.find("ERROR: NULL Object handle"), std::string::npos);

    // A refused record does not count as the first installation, so this later one still takes
    // effect.
    ruvv_mem_set_functions(&counting);  // a sound record still gets in
    ASSERT_NE(ruvv_mem_get_functions(), nullptr);
    EXPECT_EQ(ruvv_mem_get_functions()->alloc, counting_alloc);
}

TEST_F(MemoryTest, ReallocEdgeCases)
{
    // A null block with a size behaves as an allocation.
    void *p = ruvv_mem_realloc(nullptr, 32);  // allocates
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, 32);
    p = ruvv_mem_realloc(p, 64);
    ASSERT_NE(p, nullptr);
    // Byte 31 was the last of the original 32; it must survive the move to 64 bytes.
    EXPECT_EQ(static_cast<unsigned char *>(p)[31], 0xAB);
    // Size 0 frees the block and yields null, so p must not be used afterwards.
    EXPECT_EQ(ruvv_mem_realloc(p, 0), nullptr);  // frees
    ruvv_mem_free(nullptr);
}

TEST_F(MemoryTest, ZallocZeroFillsAndZeroSizeGivesABlock)
{
    unsigned char *p = static_cast<unsigned char *>(ruvv_mem_zalloc(100));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0);
    // Even a zero-size allocation yields a block, which must be freed like any other.
    void *z = ruvv_mem_alloc(0);
    EXPECT_NE(z, nullptr);
    ruvv_mem_free(z);
    ruvv_mem_free(p);
}

TEST_F(MemoryTest, OutOfMemoryHookIsAskedOnceAndRetried)
{
    // The hook is installed as an attribute on NULL_WIN, its function pointer carried in an
    // intptr_t.
    ruvv_attr_set(NULL_WIN, RUV_ATTR_MEM_ERR_HOOK, reinterpret_cast<intptr_t>(oom_hook));
    oom_calls = 0;
    EXPECT_EQ(ruvv_mem_alloc(HUGE_SIZE), nullptr);
    EXPECT_EQ(oom_calls, 1);
    EXPECT_EQ(oom_size, HUGE_SIZE);

    oom_calls = 0;
    EXPECT_EQ(ruvv_mem_zalloc(HUGE_SIZE), nullptr);
    EXPECT_EQ(oom_calls, 1);

    // A failed resize leaves the block intact.
    oom_calls = 0;
    char *p = static_cast<char *>(ruvv_mem_alloc(8));
    ASSERT_NE(p, nullptr);
    std::strcpy(p, "kept");
    // The failed resize returns null but p stays valid and owned by the caller, hence the free
    // below.
    EXPECT_EQ(ruvv_mem_realloc(p, HUGE_SIZE), nullptr);
    EXPECT_EQ(oom_calls, 1);
    EXPECT_STREQ(p, "kept");
    ruvv_mem_free(p);
}

TEST_F(MemoryTest, WithoutHookAFailedAllocationIsJustNull)
{
    EXPECT_EQ(ruvv_mem_alloc(HUGE_SIZE), nullptr);
}

class FailingMemoryTest : public CoreTest {
protected:
    // Every allocation in these tests goes through FailingAlloc, which fail_next arms.
    void install_hooks() override { FailingAlloc::install(0); }
};

TEST_F(FailingMemoryTest, TheNthAllocationFails)
{
    // With 2, only the second allocation from now fails; the first and third succeed.
    FailingAlloc::fail_next(2);
    void *a = ruvv_mem_alloc(4);
    void *b = ruvv_mem_alloc(4);
    void *c = ruvv_mem_alloc(4);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    ruvv_mem_free(a);
    ruvv_mem_free(c);
}

TEST_F(FailingMemoryTest, GlobalMemoryFailureGivesNull)
{
    FailingAlloc::fail_next(1);
    EXPECT_EQ(ruvv_gmem_alloc(10), nullptr);
    void *h = ruvv_gmem_alloc(10);
    ASSERT_NE(h, nullptr);
    FailingAlloc::fail_next(1);
    // A failed resize yields null and keeps the handle, still sized 10, which is then freed.
    EXPECT_EQ(ruvv_gmem_realloc(h, 1000), nullptr);
    EXPECT_EQ(ruvv_gmem_get_size(h), 10);  // unchanged
    ruvv_gmem_free(h);
}

TEST_F(MemoryTest, GlobalMemoryBlocks)
{
    // A negative size is refused with null.
    EXPECT_EQ(ruvv_gmem_alloc(-1), nullptr);
    // Size 0 still yields a handle, whose size reads 0; free returns 1 on success.
    void *empty = ruvv_gmem_alloc(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ruvv_gmem_get_size(empty), 0);
    EXPECT_EQ(ruvv_gmem_free(empty), 1);

    char *h = static_cast<char *>(ruvv_gmem_alloc(5));
    ASSERT_NE(h, nullptr);
    std::memcpy(h, "abcde", 5);
    EXPECT_EQ(ruvv_gmem_unlock(h), 1);
    // A negative new size is refused and h stays valid for the resize below.
    EXPECT_EQ(ruvv_gmem_realloc(h, -3), nullptr);
    h = static_cast<char *>(ruvv_gmem_realloc(h, 4000));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ruvv_gmem_get_size(h), 4000);
    EXPECT_EQ(std::memcmp(h, "abcde", 5), 0);
    EXPECT_EQ(ruvv_gmem_free(h), 1);
}

TEST_F(MemoryTest, RepCopiesEndToEnd)
{
    char dst[10] = {};
    // Three copies of the three-byte source are laid end to end, nine bytes in all, and the
    // destination is returned.
    EXPECT_EQ(ruvv_mem_rep(dst, "abc", 3, 3), dst);
    EXPECT_EQ(std::string(dst, 9), "abcabcabc");
    // dst[9] is still 0 after the nine bytes were written.
    EXPECT_EQ(dst[9], 0);
    // A count of 0 writes nothing, so the earlier "abc" stays in place.
    EXPECT_EQ(ruvv_mem_rep(dst, "xyz", 3, 0), dst);
    EXPECT_EQ(dst[0], 'a');
}

} // namespace
