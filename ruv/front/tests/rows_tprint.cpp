// Conformance rows of the printing functions (tprint).  The table runs
// without a printer: the record is made from none, and the rows whose valid
// call needs a started document say so (tprint_test prints a page through
// them to the project's print server).
#include "conformance.h"
#include "printing.h"

using namespace ruvf_test;

// The file's own names: the table's files compile together.
namespace rows_tprint {

namespace {

// A print record for the row's calls, destroyed with the program.
RUV_PRINT_RECORD *record()
{
    // Made once, on the first call, through the kernel's ruvk_print_create rather than the ruv_
    // function a row tests, so every row shares one record: a page size or orientation that one
    // row sets is still there for the next.
    static RUV_PRINT_RECORD *r = ruvk_print_create(nullptr);
    return r;
}

// Adds one to the int that data points at and returns TRUE; the ruv_print_start_thread row hands
// it jobs_run, so that row's read-back of 1 holds only if the job ran exactly once before the
// check.
RUV_BOOL ran_job(void *data)
{
    *static_cast<int *>(data) += 1;
    return TRUE;
}

// A band asked for inside the job: none, as no document was started.
RUV_BOOL band_job(void *data)
{
    *static_cast<RUV_RECT **>(data) = ruv_print_get_next_band();
    return TRUE;
}

// The queue served inside the job: no job goes on, as no document was
// started.
RUV_BOOL serve_job(void *data)
{
    *static_cast<RUV_BOOL *>(data) = ruv_print_serve_queue();
    return TRUE;
}

// Counter for ran_job; the start_thread row's valid call sets it to 0 before each run so that
// repeated runs do not add up.
int jobs_run = 0;

} // namespace

// Every NULL-record case here expects 0x00210000, while a zero width or height and orientation 2
// expect 0x00220000; rows marked no_valid carry only their bad cases and no valid call.
static Rows rows{
    Row{ "ruv_print_create", "tprint" }
        .refuses()
        .bad("NULL size", 0x00210000, [](Ctx &) { return R(ruv_print_create(nullptr)); })
        .valid([](Ctx &) {
            // The size comes back through the pointer argument; the record itself is destroyed at
            // once through the kernel, so only the reported size is returned.
            int32_t size = 0;
            RUV_PRINT_RECORD *r = ruv_print_create(&size);
            ruvk_print_destroy(r);
            return R(size);
        })
        .read_back([](Ctx &) {
            int32_t size = 0;
            RUV_PRINT_RECORD *r = ruv_print_create(&size);
            ruvk_print_destroy(r);
            // Passes only for a non-null record whose reported size equals
            // sizeof(RUV_PRINT_RECORD).
            return r && size == static_cast<int32_t>(sizeof(RUV_PRINT_RECORD));
        }),
    Row{ "ruv_print_destroy", "tprint" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { ruv_print_destroy(nullptr); return 0; })
        .valid([](Ctx &) {
            // A record from the kernel's create with no size pointer, destroyed by the function
            // under test.
            ruv_print_destroy(ruvk_print_create(nullptr));
            return 0;
        }),
    Row{ "ruv_print_is_valid", "tprint" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_print_is_valid(nullptr)); })
        .valid([](Ctx &) { return R(ruv_print_is_valid(record())); }),
    Row{ "ruv_print_set_page_size", "tprint" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_print_set_page_size(nullptr, 210, 297, 1)); })
        .bad("width 0", 0x00220000, [](Ctx &) { return R(ruv_print_set_page_size(record(), 0.0, 297, 1)); })
        .bad("height 0", 0x00220000, [](Ctx &) { return R(ruv_print_set_page_size(record(), 210, 0.0, 1)); })
        .valid([](Ctx &) { return R(ruv_print_set_page_size(record(), 210, 297, 1)); }),
    Row{ "ruv_print_set_page_orient", "tprint" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_print_set_page_orient(nullptr, 1)); })
        .bad("orientation 2", 0x00220000, [](Ctx &) { return R(ruv_print_set_page_orient(record(), 2)); })
        .valid([](Ctx &) { return R(ruv_print_set_page_orient(record(), 1)); }),
    Row{ "ruv_print_open", "tprint" }
        .refuses()
        .valid([](Ctx &) { return R(ruv_print_open()); })
        .read_back([](Ctx &) { return ruv_print_open() == TRUE; }),
    Row{ "ruv_print_close", "tprint" }
        .refuses()
        .valid([](Ctx &) { ruv_print_close(); return 0; }),
    Row{ "ruv_print_create_win", "tprint" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_print_create_win(nullptr, "Doc")); })
        .bad("NULL title", 0x00210000, [](Ctx &) { return R(ruv_print_create_win(record(), nullptr)); })
        .no_valid("no printer in the table's run: a document cannot be started"),
    Row{ "ruv_print_open_page", "tprint" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_print_open_page(nullptr)); })
        .no_valid("no printer in the table's run: no document to open a page in"),
    Row{ "ruv_print_close_page", "tprint" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_print_close_page(nullptr)); })
        .no_valid("no printer in the table's run: no document to close a page of"),
    Row{ "ruv_print_get_next_band", "tprint" }
        .refuses()
        .valid([](Ctx &) {
            // Starts as the non-null address 1, never dereferenced, so a nullptr after the job can
            // only have come from ruv_print_get_next_band; if the job never ran, the read-back
            // sees 1 and fails.
            RUV_RECT *band = reinterpret_cast<RUV_RECT *>(1);
            ruvk_print_start_thread(band_job, &band);
            return R(band);
        })
        .read_back([](Ctx &) {
            RUV_RECT *band = reinterpret_cast<RUV_RECT *>(1);
            ruvk_print_start_thread(band_job, &band);
            return band == nullptr;
        }),
    Row{ "ruv_print_serve_queue", "tprint" }
        .refuses()
        .valid([](Ctx &) {
            // Starts TRUE so that only a FALSE written by ruv_print_serve_queue inside the job
            // passes the read-back.
            RUV_BOOL going = TRUE;
            ruvk_print_start_thread(serve_job, &going);
            return R(going);
        })
        .read_back([](Ctx &) {
            RUV_BOOL going = TRUE;
            ruvk_print_start_thread(serve_job, &going);
            return going == FALSE;
        }),
    Row{ "ruv_print_start_thread", "tprint" }
        .refuses()
        .valid([](Ctx &) {
            jobs_run = 0;
            return R(ruv_print_start_thread(ran_job, &jobs_run));
        })
        .read_back([](Ctx &) { return jobs_run == 1; }),
};

} // namespace rows_tprint
