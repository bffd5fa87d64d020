// Conformance rows of the string-list functions (tslist).
#include "conformance.h"

#include <cstring>

using namespace ruvf_test;

// The file's own names: the table's files compile together.
namespace rows_tslist {

namespace {

// A list of the row ("a", "b"), destroyed with it.
struct List {
    // The list is created in the member initializer, before the constructor body runs, so the two
    // adds below already have a live list to work on.
    struct SLIST *l = ruv_slist_create();
    List()
    {
        // Position -1 appends "b" to the empty list, and position 0 then puts "a" in front of it.
        // The read-back of ruv_slist_get_elt relies on this order: it expects "b" with data 2 at
        // index 1, so the row is ("a", 1), ("b", 2) with zero-based indices.
        ruv_slist_add_at_pos(l, -1, "b", 2);
        ruv_slist_add_at_pos(l, 0, "a", 1);
    }
    // Each probe declares its List as a local, so the list is destroyed when the probe's lambda
    // returns, whatever the call under test did to it.
    ~List() { ruv_slist_destroy(l); }
    // This conversion lets a List be passed directly where a struct SLIST * is expected, as in
    // call(l) and ruv_slist_count(l).
    operator struct SLIST *() const { return l; }
};

// Something that is not a list (its first byte is not the list tag).
struct SLIST *not_a_list()
{
    // The array is static, so the returned pointer stays valid after the function returns, and
    // each call gives the same address.
    static char text[] = "not a list";
    // The rows below expect the list functions to read this text as a list and refuse it with code
    // 0x01220008.
    return reinterpret_cast<struct SLIST *>(text);
}

// The probes of a member whose list may be NULL: only an invalid list is
// refused.
Row passes_null(const char *name, std::function<intptr_t(struct SLIST *)> call, intptr_t failure = 0)
{
    // There is no NULL probe here, because NULL counts as an empty list for these members; the
    // count read-back expects ruv_slist_count(nullptr) to give 0. The failure value defaults to 0,
    // and ruv_slist_count passes -1 instead.
    return Row{ name, "tslist" }
        .failure(failure)
        .bad("invalid list", 0x01220008, [call](Ctx &) { return call(not_a_list()); })
        .valid([call](Ctx &) { List l; return call(l); });
}

// The probes of a member that needs a list: NULL and invalid lists.
Row needs_list(const char *name, std::function<intptr_t(struct SLIST *)> call)
{
    // NULL and an invalid list are refused with different codes here: 0x0121000A for NULL and
    // 0x01220008 for a list that fails its check.
    return Row{ name, "tslist" }
        .bad("NULL list", 0x0121000A, [call](Ctx &) { return call(nullptr); })
        .bad("invalid list", 0x01220008, [call](Ctx &) { return call(not_a_list()); })
        .valid([call](Ctx &) { List l; return call(l); });
}

} // namespace

// One row per list function. The probes of each row run on their own List, so no probe sees
// another probe's changes.
static Rows rows{
    Row{ "ruv_slist_create", "tslist" }
        .valid([](Ctx &) { struct SLIST *l = ruv_slist_create(); ruv_slist_destroy(l); return R(l); }),
    Row{ "ruv_slist_destroy", "tslist" }
        .bad("invalid list", 0x01220008, [](Ctx &) { ruv_slist_destroy(not_a_list()); return 0; })
        .valid([](Ctx &) {
            // Destroying NULL is treated as a valid call, while destroying an invalid list is a
            // bad probe in the row above.
            ruv_slist_destroy(nullptr);
            // A list destroyed straight after creation: it has no elements.
            ruv_slist_destroy(ruv_slist_create());
            return 0;
        }),
    passes_null("ruv_slist_count", [](struct SLIST *l) { return R(ruv_slist_count(l)); }, -1)
        .read_back([](Ctx &) { List l; return ruv_slist_count(l) == 2 && ruv_slist_count(nullptr) == 0; }),
    passes_null("ruv_slist_debug", [](struct SLIST *l) { ruv_slist_debug(l); return 0; }),
    passes_null("ruv_slist_get_first", [](struct SLIST *l) { return R(ruv_slist_get_first(l)); }),
    needs_list("ruv_slist_get_next", [](struct SLIST *l) { return R(ruv_slist_get_next(l, nullptr)); }),
    needs_list("ruv_slist_get",
               [](struct SLIST *l) { intptr_t d; return R(ruv_slist_get(l, ruv_slist_is_valid(l) ? ruv_slist_get_first(l) : nullptr, &d)); }),
    needs_list("ruv_slist_get_elt", [](struct SLIST *l) { intptr_t d; return R(ruv_slist_get_elt(l, 1, &d)); })
        .read_back([](Ctx &) {
            // Index 1 of the fixed row must hold "b" with data 2; this also confirms the order the
            // constructor built.
            List l;
            intptr_t d = 0;
            const char *s = ruv_slist_get_elt(l, 1, &d);
            return s && std::strcmp(s, "b") == 0 && d == 2;
        }),
    Row{ "ruv_slist_get_data", "tslist" }
        .bad("NULL element", 0x00210000, [](Ctx &) { return R(ruv_slist_get_data(nullptr)); })
        .valid([](Ctx &) { List l; return R(ruv_slist_get_data(ruv_slist_get_first(l))); })
        .read_back([](Ctx &) { List l; intptr_t *d = ruv_slist_get_data(ruv_slist_get_first(l)); return d && *d == 1; }),
    needs_list("ruv_slist_add_at_elt", [](struct SLIST *l) { return R(ruv_slist_add_at_elt(l, nullptr, "c", 3)); })
        .bad("NULL text", 0x00210000, [](Ctx &) { List l; return R(ruv_slist_add_at_elt(l, nullptr, nullptr, 3)); }),
    needs_list("ruv_slist_add_at_pos", [](struct SLIST *l) { return R(ruv_slist_add_at_pos(l, 0, "c", 3)); })
        .bad("NULL text", 0x00210000, [](Ctx &) { List l; return R(ruv_slist_add_at_pos(l, 0, nullptr, 3)); }),
    needs_list("ruv_slist_add_sorted", [](struct SLIST *l) { return R(ruv_slist_add_sorted(l, "ab", 3, 1, 0)); })
        .bad("NULL text", 0x00210000, [](Ctx &) { List l; return R(ruv_slist_add_sorted(l, nullptr, 3, 1, 0)); })
        .read_back([](Ctx &) {
            List l;
            ruv_slist_add_sorted(l, "ab", 3, 1, 0);
            // Passing nullptr for the data out-pointer also shows that ruv_slist_get_elt accepts
            // having no place to store the data.
            const char *s = ruv_slist_get_elt(l, 1, nullptr);
            // With "a" at 0 and "b" after it, a sorted add of "ab" must land between them, at
            // index 1.
            return s && std::strcmp(s, "ab") == 0;
        }),
    needs_list("ruv_slist_rem", [](struct SLIST *l) { return R(ruv_slist_rem(l, ruv_slist_is_valid(l) ? ruv_slist_get_first(l) : nullptr)); })
        .bad("NULL element", 0x00210000, [](Ctx &) { List l; return R(ruv_slist_rem(l, nullptr)); }),
    Row{ "ruv_slist_is_valid", "tslist" }
        .valid([](Ctx &) { List l; return R(ruv_slist_is_valid(l)); })
        .read_back([](Ctx &) { List l; return ruv_slist_is_valid(l) && !ruv_slist_is_valid(not_a_list()); }),
};

} // namespace rows_tslist
