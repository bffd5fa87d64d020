// The blocks of the map's grid-sized arrays (the grid's nodes, valid nodes
// and cell status, the depths): a block let go of is kept for the next grid
// taken, a few at most, so that a grid taken after another of its size
// touches no fresh memory, which is most of what a big grid costs; a block
// more than twice the size asked for is not taken, and those kept go once a
// grid they would not serve is taken.
#include <algorithm>
#include <utility>
#include <vector>

#include "ge_list.h"
#include "visarea_internal.h"

namespace {

constexpr size_t kMostKept = 8;

struct Blocks {
    std::vector<std::pair<void *, size_t>> lent;   // handed out, with their bytes
    std::vector<std::pair<void *, size_t>> kept;   // let go of, for the next grid
};

Blocks &Held()
{
    static Blocks blocks;
    return blocks;
}

}  // namespace

void *GE_GridBlock(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    Blocks &b = Held();
    // The smallest kept block that holds them, if not more than twice them.
    auto best = b.kept.end();
    for (auto it = b.kept.begin(); it != b.kept.end(); ++it)
        if (it->second >= bytes && it->second / 2 <= bytes && (best == b.kept.end() || it->second < best->second))
            best = it;
    std::pair<void *, size_t> block{nullptr, bytes};
    if (best != b.kept.end()) {
        block = *best;
        b.kept.erase(best);
    } else if (!(block.first = GE_Alloc(bytes))) {
        return nullptr;
    }
    b.lent.push_back(block);
    return block.first;
}

void GE_ReleaseGridBlock(void *block)
{
    if (!block)
        return;
    Blocks &b = Held();
    const auto it = std::find_if(b.lent.begin(), b.lent.end(), [&](const auto &p) { return p.first == block; });
    if (it == b.lent.end()) {
        GE_Free(block);
        return;
    }
    b.kept.push_back(*it);
    b.lent.erase(it);
    if (b.kept.size() > kMostKept) {
        const auto smallest = std::min_element(b.kept.begin(), b.kept.end(),
                                               [](const auto &l, const auto &r) { return l.second < r.second; });
        GE_Free(smallest->first);
        b.kept.erase(smallest);
    }
}

void GE_TrimKeptGridBlocks(size_t most)
{
    std::vector<std::pair<void *, size_t>> &kept = Held().kept;
    for (auto it = kept.begin(); it != kept.end();)
        if (it->second > most) {
            GE_Free(it->first);
            it = kept.erase(it);
        } else {
            ++it;
        }
}

void GE_FreeKeptGridBlocks(void)
{
    for (const auto &block : Held().kept)
        GE_Free(block.first);
    Held().kept.clear();
}

size_t GE_KeptGridBlocks(void)
{
    return Held().kept.size();
}
