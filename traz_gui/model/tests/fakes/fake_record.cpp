// The fakes' shared state: the record of what reached the user or the map
// window, the scripted answers, the call log, and the failing allocator.
#include "fake_state.h"

#include <cstdlib>

#include "ge_list.h"

namespace fakes {

// Built on its first call, so fakes in any file, including static initializers, find it ready
// whatever the order of initialization.
State &S()
{
    static State state;
    return state;
}

void Record(const std::string &kind, const std::string &text)
{
    S().entries.push_back(Entry{kind, text});
}

const std::vector<Entry> &Entries() { return S().entries; }

// Carriage returns are dropped and line feeds written as "\n", so each entry stays on one line.
// For example, "a\r\nb" gives "kind: a\nb".
std::string FormatEntry(const Entry &entry)
{
    std::string line = entry.kind + ": ";
    for (char c : entry.text) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    return line;
}

std::vector<std::string> RecordLines()
{
    std::vector<std::string> lines;
    for (const Entry &e : S().entries)
        lines.push_back(FormatEntry(e));
    return lines;
}

std::vector<std::string> Texts(const std::string &kind)
{
    std::vector<std::string> texts;
    for (const Entry &e : S().entries)
        if (e.kind == kind)
            texts.push_back(e.text);
    return texts;
}

void ClearRecord() { S().entries.clear(); }

void ScriptAsk(int answer) { S().askAnswers.push_back(answer); }
void ScriptFileDialog(const std::string &path) { S().fileAnswers.push_back(path); }

void ClearAskScript() { S().askAnswers.clear(); }

// Takes answers in the order they were scripted; an empty queue gives 0 (the first button).
int NextAskAnswer()
{
    auto &q = S().askAnswers;
    if (q.empty())
        return 0;
    const int a = q.front();
    q.pop_front();
    return a;
}

// The front answer is used up even when it is "", which returns false as a cancelled dialog.
bool NextFileAnswer(std::string *path)
{
    auto &q = S().fileAnswers;
    if (q.empty())
        return false;
    *path = q.front();
    q.pop_front();
    return !path->empty();
}

const std::vector<std::string> &Calls() { return S().calls; }
void ClearCalls() { S().calls.clear(); }
void LogCall(const std::string &call) { S().calls.push_back(call); }

// --- Failing allocator. ---

namespace {

// nth 0 never fails: calls is at least 1 when it is compared.
struct AllocCounter {
    int nth = 0;
    int calls = 0;
    bool failed = false;
} g_alloc;

// Reallocations are counted with allocations, and only the exact nth call fails; every call after
// it succeeds again.
bool FailThisOne()
{
    ++g_alloc.calls;
    if (g_alloc.calls == g_alloc.nth) {
        g_alloc.failed = true;
        return true;
    }
    return false;
}

void *CountingAlloc(size_t size) { return FailThisOne() ? nullptr : std::malloc(size); }
void *CountingRealloc(void *block, size_t size)
{
    return FailThisOne() ? nullptr : std::realloc(block, size);
}
void CountingFree(void *block) { std::free(block); }

} // namespace

// Starts a fresh count and routes GE allocations through the counting functions. A second
// allocator made while one is alive restarts the same shared counter.
FailingAllocator::FailingAllocator(int nth)
{
    g_alloc = AllocCounter{};
    g_alloc.nth = nth;
    const GE_MemFunctions functions = {CountingAlloc, CountingRealloc, CountingFree};
    GE_SetMemFunctions(&functions);
}

// Hands nullptr to GE_SetMemFunctions, as Reset does, which takes the counting functions out.
FailingAllocator::~FailingAllocator() { GE_SetMemFunctions(nullptr); }
int FailingAllocator::Calls() const { return g_alloc.calls; }
bool FailingAllocator::Failed() const { return g_alloc.failed; }

// Also hands nullptr to GE_SetMemFunctions, so counting functions left installed are taken out as
// well.
void Reset()
{
    State &s = S();
    s.entries.clear();
    s.askAnswers.clear();
    s.fileAnswers.clear();
    s.calls.clear();
    s.modelKind = 0;
    s.modelKindSource = nullptr;
    s.projectDirectory.clear();
    s.zoomGridOk = 1;
    s.settlingOk = 1;
    s.updateTableTimes = nullptr;
    s.grid = GridCopy{};
    s.depth.clear();
    s.areaBoxShown = false;
    s.areaBox[0] = GE_PointObject{};
    s.areaBox[1] = GE_PointObject{};
    s.textWidthPerChar = 6;
    ResetAttributes();
    ResetEditorState();
    GE_SetMemFunctions(nullptr);
}

} // namespace fakes
