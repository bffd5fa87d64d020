// File selection: the toolkit's open and save dialogs over a file
// specification, the one way by which the program shows a file dialog, and
// the general pages' selection with '/' separators in what it gives back.
// The scenario's Open offers its master and input files; every dialog
// reads a typed name by one rule, refuses a name or folder that the
// program's (ANSI) file names cannot hold, a device's name, and a name that
// does not fit with the folder in the longest path, however it came into
// the name field.
#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include "file_selection.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "dialog_controls.h"
#include "file_name_rules.h"
#include "ruvv_attr.h"
#include "utilities.h"

namespace {

const char kScenarioFilter[] =
    "Master files (*.mdp)\0*.mdp\0Input files (*.inp)\0*.inp\0All files (*.*)\0*.*\0";

bool g_scenarioFilter = false;

// Characters of the default extension the dialog adds ("." and the type),
// for the dialog shown.
size_t g_extensionLength = 0;

// The short name of the dialog's folder, when the name taken goes into a
// folder whose own name has letters outside the code page (the program's
// start folder, say): the dialog gives that folder back in the code page,
// which would name another.  Empty otherwise.
std::string g_shortFolder;

// The name field of the dialog (0 when it has none).
HWND NameField(HWND dialog)
{
    for (int id : {0x47c, 0x480})
        if (HWND field = GetDlgItem(dialog, id))
            return field;
    return nullptr;
}

std::wstring WideText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

// The name field of the dialog, as the user typed it (wide).
std::wstring TypedName(HWND dialog)
{
    HWND field = NameField(dialog);
    return field ? WideText(field) : std::wstring();
}

// The dialog's folder (wide, as the dialog joins it to a typed name; the
// folder path the dialog answers is in the code page, which would hide
// letters outside it).
std::wstring FolderOf(HWND dialog)
{
    const LRESULT size = SendMessageW(dialog, CDM_GETFOLDERIDLIST, 0, 0);
    if (size <= 0)
        return std::wstring();
    std::vector<BYTE> list(static_cast<size_t>(size));
    SendMessageW(dialog, CDM_GETFOLDERIDLIST, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(list.data()));
    wchar_t folder[MAX_PATH] = L"";
    if (!SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(list.data()), folder))
        return std::wstring();
    return folder;
}

// The name field takes no more than fits the longest path with the folder,
// a separator and the extension the dialog adds: the platform's dialog
// joins them in a buffer of that size, and a longer name overruns it.
void LimitTypedName(HWND dialog)
{
    // The edit of the field: a combo box (extended or not) holds it below.
    HWND field = NameField(dialog);
    for (wchar_t className[16] = L""; field; field = FindWindowExW(field, nullptr, nullptr, nullptr)) {
        GetClassNameW(field, className, 16);
        if (_wcsicmp(className, L"Edit") == 0)
            break;
    }
    if (!field)
        return;
    const long room =
        static_cast<long>(kDialogPathRoom) - static_cast<long>(JoinedLength(FolderOf(dialog), L"", g_extensionLength));
    const WPARAM limit = static_cast<WPARAM>(room > 1 ? room : 1);
    SendMessageW(field, EM_LIMITTEXT, limit, 0);
    // A name typed in a shallower folder is cut to what fits this one.
    std::wstring name = WideText(field);
    if (name.size() > limit) {
        name.resize(limit);
        SetWindowTextW(field, name.c_str());
    }
}

// A typed name without the double quotes of a quoted name, its letters
// outside ASCII (which no device's name holds) as '?'.
std::string AsciiName(std::wstring name)
{
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
        name = name.substr(1, name.size() - 2);
    std::string text;
    for (wchar_t c : name)
        text += c < 128 ? static_cast<char>(c) : '?';
    return text;
}

const wchar_t kDialogProcedure[] = L"traz.file_dialog.procedure";

// The dialog's own procedure, below: the platform's dialog joins the folder
// and the name field's text in a buffer of the longest path when its OK
// comes (the button, Enter, a double click in its list), before it tells
// the hook, and a longer text overran it and ended the program.  The field
// takes no more than fits when typed into or pasted, but a text set into
// it (a long name picked in the list, a completion, another program) is
// looked at here: one that does not fit is refused with a box while the
// dialog stays up, and the user can shorten it.
LRESULT CALLBACK GuardedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(dialog, kDialogProcedure));
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        std::wstring name = TypedName(dialog);
        // Both dialogs take the name as files are named: blanks before it
        // and dots and blanks after it would give a name that the files of
        // a pair do not name again, or a second extension, and a name that
        // Open did not find where Save as had saved it.
        if (NameAsTaken(name) != name) {
            name = NameAsTaken(name);
            if (HWND field = NameField(dialog))
                SetWindowTextW(field, name.c_str());
        }
        if (JoinedLength(FolderOf(dialog), name, g_extensionLength) > kDialogPathRoom) {
            MessageBoxA(dialog, TooLongNameText(g_extensionLength).c_str(), "File name", MB_OK | MB_ICONERROR);
            return 0;
        }
        // A character no file name holds: the platform's dialog ends
        // without a file for a double quote in the name, without a word to
        // the user, and ends the program for a drive not followed by a
        // separator ("c:name").
        const std::string refused = RefusedCharacterText(name);
        if (!refused.empty()) {
            MessageBoxA(dialog, refused.c_str(), "File name", MB_OK | MB_ICONERROR);
            return 0;
        }
        // A device's name (with the extension the dialog may add too) is
        // none of a file: the dialog would ask to replace it as an
        // existing file.
        const std::string plain = AsciiName(name);
        if (IsDeviceName(plain)) {
            const std::string text = plain + "\n" + kDeviceReason + "\nPlease choose another name.";
            MessageBoxA(dialog, text.c_str(), "File name", MB_OK | MB_ICONERROR);
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(dialog, kDialogProcedure);
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    }
    return CallWindowProcW(original, dialog, message, wParam, lParam);
}

void GuardOk(HWND dialog)
{
    if (GetPropW(dialog, kDialogProcedure))
        return;
    SetPropW(dialog, kDialogProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrW(dialog, GWLP_WNDPROC)));
    SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GuardedDialog));
}

// True when the text has characters outside the ANSI code page.
bool OutsideCodePage(const std::wstring &text)
{
    BOOL lossy = FALSE;
    if (!text.empty())
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, &lossy);
    return lossy != FALSE;
}

// The short name of a folder, in the code page, that leads to that very
// folder; empty when it has none.
std::string ShortFolderName(const std::wstring &folder)
{
    char name[MAX_PATH];
    return ruv_fsys_short_dir_name(reinterpret_cast<const RUV_WCHAR *>(folder.c_str()), name, sizeof name)
               ? std::string(name)
               : std::string();
}

// A name, or a folder, with characters outside the ANSI code page would
// come back from the dialog as another name (letters replaced by
// look-alikes): it is refused while the dialog stays up, but for a name
// of its own in a folder that has a short name in the code page, which is
// taken for the folder.
UINT_PTR CALLBACK CheckTypedName(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return 0;
    HWND dialog = GetParent(hook);
    const UINT code = reinterpret_cast<const NMHDR *>(lParam)->code;
    if (code == CDN_INITDONE || code == CDN_FOLDERCHANGE) {
        if (code == CDN_INITDONE)
            GuardOk(dialog);
        LimitTypedName(dialog);
        return 0;
    }
    if (code != CDN_FILEOK)
        return 0;
    // The dialog's folder is looked at only for a name that goes into it:
    // a full name elsewhere is taken whatever folder the dialog shows.
    const std::wstring typed = TypedName(dialog);
    g_shortFolder.clear();
    const bool nameHeld = !OutsideCodePage(typed);
    if (nameHeld) {
        if (NameStandsAlone(typed))
            return 0;
        const std::wstring folder = FolderOf(dialog);
        if (!OutsideCodePage(folder))
            return 0;
        if (typed.find_first_of(L"\\/") == std::wstring::npos) {
            g_shortFolder = ShortFolderName(folder);
            if (!g_shortFolder.empty())
                return 0;
        }
    }
    MessageBoxA(dialog,
                nameHeld ? "The folder's name holds letters that file names of this program cannot hold, and no "
                           "short name leads to it.\nPlease choose another folder."
                         : "The name holds characters that file names of this program cannot hold.\n"
                           "Please choose another name.",
                "File name", MB_OK | MB_ICONERROR);
    SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
    return 1;
}

void PrepareFileDialog(OPENFILENAMEA *ofn)
{
    if (g_scenarioFilter)
        ofn->lpstrFilter = kScenarioFilter;
    g_extensionLength = ofn->lpstrDefExt && ofn->lpstrDefExt[0] ? 1 + std::strlen(ofn->lpstrDefExt) : 0;
    ofn->Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn->lpfnHook = CheckTypedName;
}

// A name as the system takes it: without the dots and blanks it ends in
// ("trail.mdp." names trail.mdp); a save's name that kept no extension so
// gets the type's, as the dialog gives a name typed without one.
void TakeNameAsTheSystemDoes(RUV_FILE_SPEC *spec, const char *type, bool save)
{
    size_t length = std::strlen(spec->name);
    const size_t typed = length;
    while (length > 0 && (spec->name[length - 1] == '.' || spec->name[length - 1] == ' '))
        spec->name[--length] = '\0';
    if (length == typed || length == 0)
        return;
    const char *dot = std::strrchr(spec->name, '.');
    if (dot != nullptr) {
        std::snprintf(spec->type, sizeof spec->type, "%s", dot + 1);
    } else if (save && type[0] && length + 1 + std::strlen(type) < sizeof spec->name) {
        std::snprintf(spec->name + length, sizeof spec->name - length, ".%s", type);
        std::snprintf(spec->type, sizeof spec->type, "%s", type);
    }
}

}  // namespace

// Every backslash of the text becomes a slash, in place.
void ToForwardSlashes(char *text)
{
    if (!text)
        return;
    for (; *text; ++text)
        if (*text == '\\')
            *text = '/';
}

int32_t PostFileDialog(RUV_FILE_SPEC *spec, const char *prompt, int open)
{
    if (!spec)
        return 0;
    char type[sizeof spec->type];
    std::snprintf(type, sizeof type, "%s", spec->type);
    const intptr_t hook = ruv_vobj_get_attr(NULL_WIN, RUV_ATTR_FILE_DIALOG_HOOK);
    ruv_vobj_set_attr(NULL_WIN, RUV_ATTR_FILE_DIALOG_HOOK, reinterpret_cast<intptr_t>(&PrepareFileDialog));
    g_scenarioFilter = open && std::strcmp(type, "mdp") == 0;
    g_shortFolder.clear();
    const int32_t result = open ? ruv_dm_post_file_open(spec, prompt) : ruv_dm_post_file_save(spec, prompt);
    ruv_vobj_set_attr(NULL_WIN, RUV_ATTR_FILE_DIALOG_HOOK, hook);
    if (result == 2 && !g_shortFolder.empty())
        std::snprintf(spec->dir.path, sizeof spec->dir.path, "%s", g_shortFolder.c_str());
    if (result == 2)
        TakeNameAsTheSystemDoes(spec, type, !open);
    return result;
}

// The open (mode != 0) or save dialog with the prompt; on OK the specification
// holds the chosen directory (with slashes) and name, otherwise its name is
// empty (after "Error accessing file !" when the dialog failed).
void SelectFile(const char *fileType, const char *prompt, int mode, RUV_FILE_SPEC *spec)
{
    if (!spec)
        return;
    std::snprintf(spec->type, sizeof spec->type, "%s", fileType ? fileType : "");
    if (!spec->name[0])
        ruv_fsys_get_default_dir(&spec->dir);
    ruv_fsys_save_dir();
    const int32_t result = PostFileDialog(spec, prompt, mode);
    ruv_fsys_restore_dir();
    if (result != 2) {
        // A name given in advance must not look chosen after a cancel.
        spec->name[0] = '\0';
        if (result == 0)
            PostErrorF("Error accessing file !");
        return;
    }
    ToForwardSlashes(spec->dir.path);
}
