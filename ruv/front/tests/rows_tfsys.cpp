// Conformance rows of the file-system functions: NULL records, texts and
// specifications, a specification that names no file, and valid calls on a
// file made in the test's own directory.
#include <cstdio>
#include <cstring>
#include <string>

#include "conformance.h"
#include "fsys_spec.h"
#include "ruvv_list.h"

using namespace ruvf_test;

// The file's own names: the table's files compile together.
namespace rows_tfsys {

namespace {

// A small file named leaf in the current directory.
RUV_FILE_SPEC made_file(const char *leaf)
{
    // Binary mode stops newline translation, so "front layer\n" is 11 characters plus the newline,
    // 12 bytes; that is the value the get_file_attr row compares with. If the open fails, the
    // specification is still returned.
    if (FILE *f = std::fopen(leaf, "wb")) {
        std::fputs("front layer\n", f);
        std::fclose(f);
    }
    // The specification is built from the same bare leaf name fopen used, so both refer to the
    // current directory.
    return spec_of(leaf);
}

// A valid call whose answer is its check.
bool answered_true(Ctx &, intptr_t result)
{
    // Used as check_result: the valid lambdas return R of their own combined checks, so a valid
    // call passes only when that value is nonzero.
    return result != 0;
}

bool exists(const char *leaf)
{
    // GetFileAttributesA returns INVALID_FILE_ATTRIBUTES when the name cannot be found; read_back
    // uses this to confirm a removal.
    return GetFileAttributesA(leaf) != INVALID_FILE_ATTRIBUTES;
}

// The table sits in the anonymous namespace, which gives it internal linkage like the static
// tables of the other row files.
Rows rows{
    Row{ "ruv_fsys_set_file_attr", "tfsys" }
        .bad("NULL specification", 0x00210000, [](Ctx &) { return R(ruv_fsys_set_file_attr(nullptr, 11, "ABCD")); })
        .bad("no file name", 0x01530001,
             [](Ctx &) { RUV_FILE_SPEC s = spec_of(""); return R(ruv_fsys_set_file_attr(&s, 11, "ABCD")); })
        .bad("a file that is not there", 0x01530001,
             [](Ctx &) { RUV_FILE_SPEC s = spec_of("no_such_file.txt"); return R(ruv_fsys_set_file_attr(&s, 11, "ABCD")); })
        .valid([](Ctx &) {
            RUV_FILE_SPEC s = made_file("fsys_attr.txt");
            // The call fills s.type in the caller's own specification, so the check below reads
            // that record, not the file.
            RUV_BOOL ok = ruv_fsys_set_file_attr(&s, 14, "TEXT");
            // The file is removed before the result is built, so a failing check leaves no file
            // behind.
            std::remove("fsys_attr.txt");
            // Only the four type characters are compared.
            return R(ok && std::strncmp(s.type, "TEXT", 4) == 0);
        })
        .check_result(answered_true),

    Row{ "ruv_fsys_get_file_attr", "tfsys" }
        .failure(-1)
        .bad("NULL specification", 0x00210000, [](Ctx &) { return R(ruv_fsys_get_file_attr(nullptr, 1)); })
        .valid([](Ctx &) {
            RUV_FILE_SPEC s = made_file("fsys_size.txt");
            // The row passes when this call returns 12, the byte count made_file writes.
            intptr_t size = ruv_fsys_get_file_attr(&s, 7);
            std::remove("fsys_size.txt");
            return R(size == 12);
        })
        .check_result(answered_true),

    Row{ "ruv_fsys_convert_dir_to_str", "tfsys" }
        .bad("NULL record", 0x00210000, [](Ctx &) { char t[300]; return R(ruv_fsys_convert_dir_to_str(nullptr, t, sizeof t)); })
        .bad("NULL text", 0x00210000, [](Ctx &) {
            RUV_FILE_DIR d{};
            // The record is filled first, so the text is the only NULL argument in this probe.
            ruv_fsys_get_dir(&d);
            return R(ruv_fsys_convert_dir_to_str(&d, nullptr, 300));
        })
        .valid([](Ctx &) {
            RUV_FILE_DIR d{};
            ruv_fsys_get_dir(&d);
            char t[300] = "";
            // Passes only when the conversion reports success and writes at least one character.
            return R(ruv_fsys_convert_dir_to_str(&d, t, sizeof t) && t[0]);
        })
        .check_result(answered_true),

    Row{ "ruv_fsys_convert_str_to_dir", "tfsys" }
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_fsys_convert_str_to_dir("C:\\", nullptr)); })
        .bad("NULL text", 0x00210000, [](Ctx &) { RUV_FILE_DIR d{}; return R(ruv_fsys_convert_str_to_dir(nullptr, &d)); })
        .valid([](Ctx &) { RUV_FILE_DIR d{}; return R(ruv_fsys_convert_str_to_dir("C:\\windows", &d)); }),

    Row{ "ruv_fsys_get_default_dir", "tfsys" }
        .bad("NULL record", 0x00210000, [](Ctx &) { ruv_fsys_get_default_dir(nullptr); return 0; })
        .valid([](Ctx &) { RUV_FILE_DIR d{}; ruv_fsys_get_default_dir(&d); return R(d.path[0] != 0); })
        .check_result(answered_true),

    Row{ "ruv_fsys_get_dir", "tfsys" }
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_fsys_get_dir(nullptr)); })
        .valid([](Ctx &) { RUV_FILE_DIR d{}; return R(ruv_fsys_get_dir(&d)); }),

    Row{ "ruv_fsys_set_dir", "tfsys" }
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_fsys_set_dir(nullptr)); })
        .valid([](Ctx &) { RUV_FILE_DIR d{}; ruv_fsys_get_dir(&d); return R(ruv_fsys_set_dir(&d)); }),

    Row{ "ruv_fsys_set_dir_startup", "tfsys" }.valid([](Ctx &) { ruv_fsys_set_dir_startup(); return 0; }),

    // A folder whose name is a short name already is named by it.
    Row{ "ruv_fsys_short_dir_name", "tfsys" }
        .bad("NULL folder", 0x00210000, [](Ctx &) { char n[MAX_PATH]; return R(ruv_fsys_short_dir_name(nullptr, n, sizeof n)); })
        .bad("NULL name", 0x00210000, [](Ctx &) { return R(ruv_fsys_short_dir_name(reinterpret_cast<const RUV_WCHAR *>(L"C:\\"), nullptr, 0)); })
        .valid([](Ctx &) {
            char n[MAX_PATH] = "x";
            const RUV_BOOL named = ruv_fsys_short_dir_name(reinterpret_cast<const RUV_WCHAR *>(L"C:\\windows"), n, sizeof n);
            // Passes when the call reports success and the name is not empty.
            return R(named && n[0] != '\0');
        })
        .check_result(answered_true),

    Row{ "ruv_fsys_save_dir", "tfsys" }.valid([](Ctx &) { ruv_fsys_save_dir(); return 0; }),

    Row{ "ruv_fsys_restore_dir", "tfsys" }
        .valid([](Ctx &) {
            RUV_FILE_DIR here{}, root{}, back{};
            ruv_fsys_get_dir(&here);
            // Saving must come before the move to C:\; saved afterwards, the restore would return
            // to the root and the comparison would fail.
            ruv_fsys_save_dir();
            ruv_fsys_convert_str_to_dir("C:\\", &root);
            ruv_fsys_set_dir(&root);
            ruv_fsys_restore_dir();
            ruv_fsys_get_dir(&back);
            // Passes when the directory after restore matches the one read before the save.
            return R(std::strcmp(here.path, back.path) == 0);
        })
        .check_result(answered_true),

    Row{ "ruv_fsys_list_files", "tfsys" }
        .bad("NULL filter", 0x00210000, [](Ctx &) { return R(ruv_fsys_list_files(nullptr, "*", FALSE)); })
        .valid([](Ctx &) {
            RUV_FILE_SPEC s = made_file("fsys_list.txt");
            (void)s;
            // An empty directory and the pattern "fsys_list.*" must match exactly one file, so any
            // other fsys_list.* file in the directory would make the count check fail.
            SLIST *l = ruv_fsys_list_files("", "fsys_list.*", FALSE);
            bool ok = l && ruvv_slist_count(l) == 1;
            // The list is destroyed before the file is removed, and the result is taken from ok.
            ruvv_slist_destroy(l);
            std::remove("fsys_list.txt");
            return R(ok);
        })
        .check_result(answered_true),

    Row{ "ruv_fsys_rem_file", "tfsys" }
        .bad("NULL specification", 0x00210000, [](Ctx &) { return R(ruv_fsys_rem_file(nullptr)); })
        .valid([](Ctx &) { RUV_FILE_SPEC s = made_file("fsys_rem.txt"); return R(ruv_fsys_rem_file(&s)); })
        .read_back([](Ctx &) { return !exists("fsys_rem.txt"); }),

    Row{ "ruv_fsys_parse_pathname", "tfsys" }
        .bad("NULL path", 0x00210000, [](Ctx &) {
            char v[RUV_FILE_DIR_SIZE];
            // Only a volume buffer is given, so the NULL path is the first fault the call meets.
            return R(ruv_fsys_parse_pathname(nullptr, v, nullptr, nullptr, nullptr, nullptr));
        })
        .valid([](Ctx &) {
            char vol[RUV_FILE_DIR_SIZE], dir[RUV_FILE_DIR_SIZE], name[RUV_FILE_DIR_SIZE], ext[RUV_FILE_DIR_SIZE];
            char ver[RUV_FILE_DIR_SIZE] = "x";
            RUV_BOOL ok = ruv_fsys_parse_pathname("C:\\data\\run.inp", vol, dir, name, ext, ver);
            // "C:\data\run.inp" must give name "run" and extension "inp" without the dot. The
            // version buffer starts as "x" and must come back empty, since the path has no
            // version.
            return R(ok && std::strcmp(name, "run") == 0 && std::strcmp(ext, "inp") == 0 && ver[0] == 0);
        })
        .check_result(answered_true),

    Row{ "ruv_fsys_build_pathname", "tfsys" }
        .bad("NULL destination", 0x00210000,
             [](Ctx &) { return R(ruv_fsys_build_pathname(nullptr, "C:", "\\data\\", "run", "inp", nullptr)); })
        .valid([](Ctx &) {
            char path[RUV_FILE_DIR_SIZE] = "";
            RUV_BOOL ok = ruv_fsys_build_pathname(path, "C:", "\\data\\", "run", "inp", nullptr);
            // strstr checks only that "run.inp" appears, so the check does not depend on how the
            // volume and directory are joined.
            return R(ok && std::strstr(path, "run.inp") != nullptr);
        })
        .check_result(answered_true),
};

} // namespace

} // namespace rows_tfsys
