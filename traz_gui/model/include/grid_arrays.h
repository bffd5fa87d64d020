// The blocks a grid read reads into, kept from one read to the next: a
// read of a large grid touches no fresh memory that it can avoid (fresh
// pages are most of what a large grid's load costs), and the scenario's
// reset gives its grid blocks back here without reading anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ge_list.h"
#include "scenario.h"
#include "visarea.h"

namespace grid_arrays {

// A block let go of: freed, or handed over to the map when it shows it (x
// and y are lent to the map while it shows them).
template <typename T>
void LetGo(T *block)
{
    if (GE_GridHolds(block))
        GE_GridTakeBlock(block);
    else
        GE_Free(block);
}

// A block of GE_Alloc memory kept for the next load to read into, with its
// room in elements, and the block the load reads into.
template <typename T>
struct Block {
    T *kept = nullptr;
    size_t room = 0;
    T *read = nullptr;
    size_t readRoom = 0;

    void Free()
    {
        if (read != kept)
            LetGo(read);
        LetGo(kept);
        kept = read = nullptr;
        room = readRoom = 0;
    }

    // Takes a block of `count` elements that the scenario lets go of: the
    // larger of it and the one kept stays, the other goes.
    void Take(T *block, size_t count)
    {
        if (!block)
            return;
        if (kept && room >= count) {
            LetGo(block);
            return;
        }
        LetGo(kept);
        kept = block;
        room = count;
    }

    // The block kept goes when it is more than twice `count` elements: a
    // read of that many would not take it (Room), and the memory of a big
    // grid goes once a small one is read.
    void Trim(size_t count)
    {
        if (kept && kept != read && room / 2 > count) {
            LetGo(kept);
            kept = nullptr;
            room = 0;
        }
    }
};

// What a load reads into before the scenario changes, kept from one load to
// the next, so that a load of a grid the size of the last touches no fresh
// memory that it can avoid (fresh pages are most of what a large grid's
// load costs).  The grid table, coordinates and depths are read straight
// into blocks that become the scenario's; the blocks the scenario held
// come back here (when it held any) for the next load, but for those the
// map shows (its x and y), and for those more than twice the size of the
// grid loaded (Trim).
struct LoadArrays {
    Block<int32_t> table;
    Block<float> x, y, depths;

    void Trim(size_t cells, size_t segments)
    {
        table.Trim(cells);
        x.Trim(cells);
        y.Trim(cells);
        depths.Trim(segments);
    }

    void Free()
    {
        table.Free();
        x.Free();
        y.Free();
        depths.Free();
    }
};

// Gives b a block to read count elements into (at least one): the one
// kept, when it holds them and is not more than twice their size (a small
// grid leaves a big block for the next big one), else a new one; false
// when memory is short.
template <typename T>
bool Room(Block<T> &b, size_t count)
{
    if (count == 0)
        count = 1;
    if (b.read && b.readRoom >= count)
        return true;
    if (b.read != b.kept)
        LetGo(b.read);
    b.read = nullptr;
    b.readRoom = 0;
    // A block the map shows is not read into: it goes to the map.
    if (GE_GridHolds(b.kept)) {
        LetGo(b.kept);
        b.kept = nullptr;
        b.room = 0;
    }
    if (b.kept && b.room >= count && b.room / 2 <= count) {
        b.read = b.kept;
        b.readRoom = b.room;
        return true;
    }
    if (count > SIZE_MAX / sizeof(T))
        return false;
    b.read = static_cast<T *>(GE_Alloc(count * sizeof(T)));
    b.readRoom = b.read ? count : 0;
    return b.read != nullptr;
}

// Hands the block read into to the scenario's pointer; the scenario's old
// block (of `heldCount` elements) is kept for the next load, or goes.
template <typename T>
void Exchange(Block<T> &b, T *&held, size_t heldCount)
{
    T *const old = held;
    held = b.read;
    if (b.read == b.kept) {
        b.kept = nullptr;
        b.room = 0;
    }
    b.read = nullptr;
    b.readRoom = 0;
    b.Take(old, heldCount);
}

// A count of the scenario's, none when below zero.
inline size_t CountOf(int64_t count)
{
    return count > 0 ? static_cast<size_t>(count) : 0;
}

// Keeps the scenario's block (of `heldCount` elements) for the next load.
template <typename T>
void Keep(Block<T> &b, T *&held, size_t heldCount)
{
    b.Take(held, heldCount);
    held = nullptr;
}

// The blocks of the one load at a time.
LoadArrays &Arrays();

}  // namespace grid_arrays

// Takes the scenario's grid table, coordinates and depths from it (its
// pointers left null) and keeps their blocks for the next ReadGridTable to
// read into, so that a grid read after another touches no fresh memory.
void KeepGridArraysForNextRead(ScenarioRecord *scenario);
// Lets go of every block kept for the next read.
void FreeKeptGridArrays(void);
