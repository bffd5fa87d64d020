/* Files the program replaces (replacing_file.h): a temporary file made
   exclusively beside the target, and the target given its content by a
   move of the temporary file onto it or, where a new file would not be the
   file it was or none can be made beside it, by writing the content into
   it from a scratch file.  The program is a Windows
   program: the Win32 form is the one users run; the POSIX form serves the
   native builds of the tests and fuzz targets. */
#include "replacing_file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sddl.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#endif

#include "utilities.h"

namespace {

/* Names a temporary file tries, each taken only when nothing has it yet. */
const int kNameAttempts = 64;

/* How long a temporary file stays untouched before it counts as left: a
   save or a read writes its file within seconds, and another computer's
   program at work in a shared folder holds its file in a way this
   system may not see. */
const int64_t kLeftAfterSeconds = 10 * 60;

/* The longest name a file can have in its folder, and the characters a
   temporary file's name adds to the name of its file (".~sav" and eight
   hexadecimal digits). */
const size_t kLongestLeaf = 255;
const size_t kSuffixLength = 13;

/* The suffixes the tests give temporary files instead (nullptr: none). */
std::string (*g_testSuffix)(int attempt) = nullptr;

/* A suffix for a temporary file's name: hard to foresee, so that names
   planted in advance are seldom met at all. */
std::string NameSuffix(int attempt)
{
    if (g_testSuffix != nullptr)
        return g_testSuffix(attempt);
    static uint64_t counter = 0;
    uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (++counter << 32) ^ static_cast<uint64_t>(attempt) * 0x9e3779b97f4a7c15ULL;
#ifdef _WIN32
    x ^= static_cast<uint64_t>(GetCurrentProcessId()) << 16;
#else
    x ^= static_cast<uint64_t>(getpid()) << 16;
#endif
    /* splitmix64's finaliser */
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    x ^= x >> 31;
    char text[24];
    std::snprintf(text, sizeof text, ".~sav%08x", static_cast<unsigned>(x));
    return text;
}

/* How many characters of a file's name (of `leaf` characters) the names of
   its temporary files keep: all, or as many as leave room for the suffix
   in the longest name; `shorter` cuts as many as the suffix adds, which
   always leaves room where the system counts a name's bytes and the name
   has letters of more than one.  A name too short to lose them is kept. */
size_t KeptOfLeaf(size_t leaf, bool shorter)
{
    const size_t kept = std::min(leaf, kLongestLeaf - kSuffixLength);
    return shorter && leaf > kSuffixLength ? std::min(kept, leaf - kSuffixLength) : kept;
}

/* True when the name is one that NameSuffix made for a file of the given
   name (its name kept in full or cut as KeptOfLeaf cuts it): that part,
   ".~sav" and eight hexadecimal digits in lower case. */
template <typename Text>
bool IsTemporaryNameOf(const Text &name, const Text &leaf)
{
    static const char kMark[] = ".~sav";
    const size_t mark = sizeof kMark - 1, digits = 8;
    for (bool shorter : {false, true}) {
        const size_t kept = KeptOfLeaf(leaf.size(), shorter);
        if (name.size() != kept + mark + digits || name.compare(0, kept, leaf, 0, kept) != 0)
            continue;
        bool matches = true;
        for (size_t i = 0; i < mark; ++i)
            matches = matches && name[kept + i] == static_cast<typename Text::value_type>(kMark[i]);
        for (size_t i = kept + mark; i < name.size(); ++i)
            matches = matches && ((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'));
        if (matches)
            return true;
    }
    return false;
}

/* What a scratch file of the program holds before the content it keeps:
   the mark by which one that a stopped machine left is known for the
   program's own, with the scratch file's own name (UTF-8).  A file is
   removed as a leftover only when it begins so: a name alone proves
   nothing. */
std::string ScratchMark(const std::string &leaf) { return "\x01TRAZ-GUI scratch file " + leaf + "\x01"; }

/* The name of a temporary file of the path (its last part after one of
   the separators): the path, its last part cut as KeptOfLeaf says, and
   the attempt's suffix. */
template <typename Text>
Text TemporaryName(const Text &after, const typename Text::value_type *separators, int attempt, bool shorter)
{
    const size_t slash = after.find_last_of(separators);
    const size_t leaf = slash == Text::npos ? 0 : slash + 1;
    const std::string suffix = NameSuffix(attempt);
    return after.substr(0, leaf + KeptOfLeaf(after.size() - leaf, shorter)) + Text(suffix.begin(), suffix.end());
}

/* Which file a name leads to: its device (volume) and its number there.
   Noted under a name that led to no file, it is kNoFile, which no file
   is. */
struct Identity {
    uint64_t device = 0;
    uint64_t file = 0;
    bool operator==(const Identity &other) const { return device == other.device && file == other.file; }
};
const Identity kNoFile{};

#ifdef _WIN32

using Path = std::wstring;

Path NativePath(const std::string &name)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return Path();
    Path wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

const wchar_t kSeparators[] = L"\\/";

/* What the program says of a file with the read-only attribute, which it
   never writes. */
const char kReadOnlyReason[] = "The file is read-only.";

/* The system's words for the last error of this thread, and for the last
   of its runtime's streams. */
std::string LastReason() { return SystemReason(GetLastError()); }
std::string StreamReason() { return SystemReason(_doserrno != 0 ? _doserrno : GetLastError()); }

/* Why a file could not be made, or take a name, in a folder that is
   there: Wine says a name is not found where the system finds it too
   long (a name of more bytes than the Linux file system takes). */
std::string NamingReason(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND ? "The system takes no file of this name: it may be too long."
                                         : SystemReason(error);
}

/* A name's last part, in UTF-8. */
std::string Utf8(const Path &text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string result(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &result[0], n, nullptr, nullptr);
    return result;
}

/* The full name of a path as the system gives it; empty when it gives none. */
Path SystemFullName(const Path &name)
{
    const DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return Path();
    Path full(n, L'\0');
    const DWORD got = GetFullPathNameW(name.c_str(), n, &full[0], nullptr);
    if (got == 0 || got >= n)
        return Path();
    full.resize(got);
    return full;
}

/* The full name of a path, in the form that takes any length. */
Path FullPath(const Path &name)
{
    Path full = SystemFullName(name);
    if (full.empty())
        return full;
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0)
        return full;
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

/* The volume and the file's index on it. */
bool IdentityOfHandle(HANDLE file, Identity *id)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &info))
        return false;
    id->device = info.dwVolumeSerialNumber;
    id->file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id->file != 0;
}

bool IdentityOfStream(FILE *stream, Identity *id)
{
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), id);
}

/* The identity of the file the name reaches (links followed); false when
   the system does not tell it, *nothing true when the name leads to
   nothing. */
bool IdentityOfName(const Path &name, Identity *id, bool *nothing = nullptr)
{
    const HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const DWORD error = GetLastError();
    if (nothing != nullptr)
        *nothing = file == INVALID_HANDLE_VALUE && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
    const bool known = IdentityOfHandle(file, id);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return known;
}

/* The name under which a file is noted: its full name, in one case. */
Path NotedName(const Path &name)
{
    Path full = SystemFullName(name);
    if (!full.empty())
        CharLowerBuffW(&full[0], static_cast<DWORD>(full.size()));
    return full;
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(Handle &&other) noexcept : h_(other.h_) { other.h_ = INVALID_HANDLE_VALUE; }
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other) {
            Close();
            h_ = other.h_;
            other.h_ = INVALID_HANDLE_VALUE;
        }
        return *this;
    }

    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    void Close()
    {
        if (Valid())
            CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

    bool Size(uint64_t *size) const
    {
        LARGE_INTEGER n;
        if (!GetFileSizeEx(h_, &n))
            return false;
        *size = static_cast<uint64_t>(n.QuadPart);
        return true;
    }
    bool ReadAt(uint64_t at, char *data, size_t count) const
    {
        while (count > 0) {
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(at);
            where.OffsetHigh = static_cast<DWORD>(at >> 32);
            const DWORD want = static_cast<DWORD>(std::min<size_t>(count, 1u << 20));
            DWORD got = 0;
            if (!ReadFile(h_, data, want, &got, &where) || got == 0)
                return false;
            at += got;
            data += got;
            count -= got;
        }
        return true;
    }
    bool WriteAt(uint64_t at, const char *data, size_t count) const
    {
        while (count > 0) {
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(at);
            where.OffsetHigh = static_cast<DWORD>(at >> 32);
            const DWORD want = static_cast<DWORD>(std::min<size_t>(count, 1u << 20));
            DWORD put = 0;
            if (!WriteFile(h_, data, want, &put, &where) || put == 0)
                return false;
            at += put;
            data += put;
            count -= put;
        }
        return true;
    }
    bool SetSize(uint64_t size) const
    {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(size);
        return SetFilePointerEx(h_, at, nullptr, FILE_BEGIN) && SetEndOfFile(h_);
    }
    bool Sync() const { return FlushFileBuffers(h_) != 0; }
    bool Identify(Identity *id) const { return IdentityOfHandle(h_, id); }
    /* True for a file on a disk, no folder; *names the number of its
       names. */
    bool PlainFile(uint32_t *names) const
    {
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileType(h_) != FILE_TYPE_DISK || !GetFileInformationByHandle(h_, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return false;
        *names = info.nNumberOfLinks;
        return true;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

/* The name of the file a handle has open, links followed; empty when the
   system does not tell it. */
Path FinalPath(const Handle &file, const Path &)
{
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD n = GetFinalPathNameByHandleW(file.get(), nullptr, 0, flags);
    if (n == 0)
        return Path();
    Path path(n, L'\0');
    const DWORD got = GetFinalPathNameByHandleW(file.get(), &path[0], n, flags);
    if (got == 0 || got >= n)
        return Path();
    path.resize(got);
    return path;
}

/* What the name reaches, links followed, open to read its attributes. */
Handle Reach(const Path &name)
{
    return Handle(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

/* The name of the file the name reaches, links followed; empty when there
   is none or the system does not tell it. */
Path ReachedPath(const Path &name)
{
    const Handle file = Reach(name);
    return file.Valid() ? FinalPath(file, name) : Path();
}

/* A full name as a box shows it: without the prefix of the form that
   takes any length, in the code page. */
std::string ShownName(Path path)
{
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        path = L"\\\\" + path.substr(8);
    else if (path.compare(0, 4, L"\\\\?\\") == 0)
        path = path.substr(4);
    const int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, &text[0], n, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

/* The owner and the access list of an open file, as text; empty when they
   cannot be read. */
std::wstring SecurityOf(const Handle &file)
{
    const SECURITY_INFORMATION which = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD need = 0;
    GetKernelObjectSecurity(file.get(), which, nullptr, 0, &need);
    if (need == 0)
        return std::wstring();
    std::vector<BYTE> descriptor(need);
    if (!GetKernelObjectSecurity(file.get(), which, descriptor.data(), need, &need))
        return std::wstring();
    LPWSTR text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1, which, &text,
                                                              nullptr))
        return std::wstring();
    std::wstring result = text;
    LocalFree(text);
    return result;
}

/* The place in its folder that a name stands for, as the system names
   places it has open: the folder's own place (links followed) and the
   name's last part as the folder lists it.  Empty when it cannot be
   told. */
Path PlaceOfName(const Path &name)
{
    const Path full = FullPath(name);
    const size_t slash = full.find_last_of(L"\\/");
    if (full.empty() || slash == Path::npos || slash + 1 >= full.size() ||
        full.find_first_of(L"*?", slash + 1) != Path::npos)
        return Path();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(full.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return Path();
    FindClose(search);
    const Handle folder(CreateFileW(full.substr(0, slash + 1).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    Path place = folder.Valid() ? FinalPath(folder, full) : Path();
    if (place.empty())
        return place;
    if (place.back() != L'\\')
        place += L'\\';
    return place + found.cFileName;
}

/* The one decision of whether a name is a link: `file` is open through
   the name (the name itself where the system opens links so).  It is the
   name's own file, no link, when the system shows no reparse point on it
   (a symbolic link or a junction opened as itself shows one) and the
   place it has open is the name's own place in its folder: Wine shows a
   Unix link as the file it leads to, with that file's attributes and
   identity, but names the place it has open by that file's name. */
bool OpenAsItself(const Handle &file, const Path &name)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    const Path place = FinalPath(file, name);
    return !place.empty() && place == PlaceOfName(name);
}

/* The name opened as itself, where the system can (a link stays closed),
   for the access given. */
Handle OpenItself(const Path &name, DWORD access, DWORD share)
{
    return Handle(CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

bool IsLink(const Path &name)
{
    const Handle file = OpenItself(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    return !OpenAsItself(file, name);
}

/* What the program says of a name that leads to no file it writes: a
   folder, or a device or a pipe; "" for a file or nothing. */
std::string WhatIsThere(const Path &name)
{
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return kFolderReason;
    const Handle file(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.Valid() && GetFileType(file.get()) != FILE_TYPE_DISK ? kDeviceReason : std::string();
}

enum class Opened { kFile, kMissing, kRefused };

/* The existing target, open for writing with links followed: a regular
   file that may be written, or nothing (and *why says why). */
Opened OpenTarget(const Path &name, Handle *target, std::string *why)
{
    *target = Handle(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    if (!target->Valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return Opened::kMissing;
        *why = WhatIsThere(name);
        if (why->empty())
            *why = SystemReason(error);
        return Opened::kRefused;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(target->get()) != FILE_TYPE_DISK)
        *why = kDeviceReason;
    else if (!GetFileInformationByHandle(target->get(), &info))
        *why = LastReason();
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        *why = kFolderReason;
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        *why = kReadOnlyReason;
    else
        return Opened::kFile;
    target->Close();
    return Opened::kRefused;
}

/* Marks the file to go with its last handle, or takes that mark back. */
bool GoesWithLastHandle(const Handle &file, bool goes)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = goes ? TRUE : FALSE;
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

/* A new file named after the given path; false when none can be made.  It
   is open to no other handle, so that another instance of the program can
   tell that it is in use.  A file made to take a target's place goes with
   its last handle until it takes it, and a scratch file always: a program
   ended in the middle of a save leaves neither.  A name that the system
   finds too long is tried again shorter, once.  *why says why none was
   made. */
bool CreateTemporary(const Path &after, bool scratch, Handle *temp, Path *name, std::string *why)
{
    const DWORD flags = scratch ? FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE : FILE_ATTRIBUTE_NORMAL;
    bool shorter = false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *name = TemporaryName(after, kSeparators, attempt, shorter);
        *temp = Handle(CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | READ_CONTROL, 0, nullptr,
                                   CREATE_NEW, flags, nullptr));
        if (temp->Valid()) {
            if (scratch || GoesWithLastHandle(*temp, true))
                return true;
            *why = LastReason();
            temp->Close();
            DeleteFileW(name->c_str());
            return false;
        }
        /* (Wine says a name is not found where the system finds it too
           long.) */
        const DWORD error = GetLastError();
        if (!shorter &&
            (error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME || error == ERROR_FILE_NOT_FOUND)) {
            shorter = true;
            continue;
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            *why = NamingReason(error);
            return false;
        }
    }
    *why = SystemReason(ERROR_FILE_EXISTS);
    return false;
}

/* True when the file was last written long enough ago to count as left. */
bool LongUntouched(const FILETIME &written)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME &t) {
        return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return ticks(now) - ticks(written) >= kLeftAfterSeconds * 10000000;
}

/* True when the open file begins with the scratch mark of the name. */
bool BeginsWithMark(const Handle &file, const Path &leaf)
{
    const std::string mark = ScratchMark(Utf8(leaf));
    std::string begins(mark.size(), '\0');
    uint64_t size = 0;
    return file.Size(&size) && size >= mark.size() && file.ReadAt(0, &begins[0], begins.size()) && begins == mark;
}

/* The scratch files of the path that a stopped machine left: each a
   plain file of one name, itself and no link, that begins with the
   program's mark for its name, that no program has open (another
   instance at work holds its own) and that was not written for a while (a
   program of another computer at work in a shared folder holds its file
   in a way this system may not see).  Anything else named so stays. */
void RemoveLeftovers(const Path &after)
{
    const size_t slash = after.find_last_of(L"\\/");
    if (slash == Path::npos || slash + 1 >= after.size())
        return;
    const Path folder = after.substr(0, slash + 1), leaf = after.substr(slash + 1);
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileW((folder + leaf.substr(0, KeptOfLeaf(leaf.size(), true)) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const Path name = found.cFileName;
        if (!IsTemporaryNameOf(name, leaf))
            continue;
        const Handle left = OpenItself(folder + name, GENERIC_READ | DELETE, 0);
        BY_HANDLE_FILE_INFORMATION info;
        if (left.Valid() && OpenAsItself(left, folder + name) && GetFileType(left.get()) == FILE_TYPE_DISK &&
            GetFileInformationByHandle(left.get(), &info) && info.nNumberOfLinks == 1 &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && LongUntouched(info.ftLastWriteTime) &&
            BeginsWithMark(left, name))
            GoesWithLastHandle(left, true);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

/* The name after which scratch files are made in the temporary folder. */
Path ScratchName()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    if (n == 0 || n > MAX_PATH)
        return Path();
    return FullPath(Path(folder, n) + L"traz_gui");
}

/* True when the system shows all that makes the file what it is.  Wine
   shows a file of the Unix file system with an owner and an access list
   made from its mode, without the group's bits, the set-id and sticky
   bits, the group itself or the extended attributes: a new file, which
   would look the same, may be none of these (its Unix name is what
   tells such a file). */
bool IdentityShown(const Path &path)
{
    using UnixFileName = char *(CDECL *)(const wchar_t *);
    static const auto unixName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr)
        return true;
    char *name = unixName(path.c_str());
    if (name == nullptr)
        return true;
    HeapFree(GetProcessHeap(), 0, name);
    return false;
}

/* True when the file holds its unnamed data stream alone: a stream of its
   own would not go with the content to a new file. */
bool DataStreamAlone(const Handle &file)
{
    std::vector<LONGLONG> buffer(8192);
    if (!GetFileInformationByHandleEx(file.get(), FileStreamInfo, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof(LONGLONG))))
        return false;
    return reinterpret_cast<const FILE_STREAM_INFO *>(buffer.data())->NextEntryOffset == 0;
}

FILE *StreamOf(const Handle &temp)
{
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), temp.get(), GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_TEXT);
    if (fd < 0) {
        CloseHandle(copy);
        return nullptr;
    }
    FILE *stream = _fdopen(fd, "w");
    if (stream == nullptr)
        _close(fd);
    return stream;
}

/* True when the new file can stand for the target: the target has no
   second name, no attributes of its own (hidden, system, compressed, ...)
   and no data streams but its content, and the new file got the same
   owner and access list in its folder. */
bool CanStandFor(const Handle &temp, const Handle &target)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(target.get(), &info) || info.nNumberOfLinks != 1)
        return false;
    const DWORD plain = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if ((info.dwFileAttributes & ~plain) != 0 || !DataStreamAlone(target))
        return false;
    const std::wstring security = SecurityOf(target);
    return !security.empty() && security == SecurityOf(temp);
}

/* The temporary file, open, takes the replaced path's name (whatever is
   there is replaced, a link too, not followed). */
bool MoveOnto(const Handle &temp, const Path &, const Path &replaced)
{
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + (replaced.size() + 1) * sizeof(wchar_t));
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(replaced.size() * sizeof(wchar_t));
    std::copy(replaced.begin(), replaced.end(), rename->FileName);
    rename->FileName[replaced.size()] = L'\0';
    return SetFileInformationByHandle(temp.get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
}

void Remove(Handle *temp, const Path &)
{
    GoesWithLastHandle(*temp, true);
    temp->Close();
}

/* The temporary file is to stay once it has taken the target's name. */
bool KeepOnceMoved(const Handle &temp) { return GoesWithLastHandle(temp, false); }

#else

using Path = std::string;

Path NativePath(const std::string &name) { return name; }

bool IdentityOfStat(const struct stat &info, Identity *id)
{
    id->device = static_cast<uint64_t>(info.st_dev);
    id->file = static_cast<uint64_t>(info.st_ino);
    return true;
}

bool IdentityOfStream(FILE *stream, Identity *id)
{
    struct stat info;
    return fstat(fileno(stream), &info) == 0 && IdentityOfStat(info, id);
}

bool IdentityOfName(const Path &name, Identity *id, bool *nothing = nullptr)
{
    struct stat info;
    const bool known = stat(name.c_str(), &info) == 0 && IdentityOfStat(info, id);
    if (nothing != nullptr)
        *nothing = !known && (errno == ENOENT || errno == ENOTDIR);
    return known;
}

Path NotedName(const Path &name)
{
    if (name.empty())
        return Path();
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(name, ec);
    return ec ? Path() : full.lexically_normal().string();
}

class Handle {
public:
    Handle() = default;
    explicit Handle(int fd) : fd_(fd) {}
    ~Handle() { Close(); }
    Handle(Handle &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    bool Valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    void Close()
    {
        if (Valid())
            close(fd_);
        fd_ = -1;
    }

    bool Size(uint64_t *size) const
    {
        struct stat info;
        if (fstat(fd_, &info) != 0)
            return false;
        *size = static_cast<uint64_t>(info.st_size);
        return true;
    }
    bool ReadAt(uint64_t at, char *data, size_t count) const
    {
        while (count > 0) {
            const ssize_t got = pread(fd_, data, count, static_cast<off_t>(at));
            if (got <= 0)
                return false;
            at += static_cast<uint64_t>(got);
            data += got;
            count -= static_cast<size_t>(got);
        }
        return true;
    }
    bool WriteAt(uint64_t at, const char *data, size_t count) const
    {
        while (count > 0) {
            const ssize_t put = pwrite(fd_, data, count, static_cast<off_t>(at));
            if (put <= 0)
                return false;
            at += static_cast<uint64_t>(put);
            data += put;
            count -= static_cast<size_t>(put);
        }
        return true;
    }
    bool SetSize(uint64_t size) const { return ftruncate(fd_, static_cast<off_t>(size)) == 0; }
    bool Sync() const { return fsync(fd_) == 0; }
    bool Identify(Identity *id) const
    {
        struct stat info;
        return fstat(fd_, &info) == 0 && IdentityOfStat(info, id);
    }
    bool PlainFile(uint32_t *names) const
    {
        struct stat info;
        if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
            return false;
        *names = static_cast<uint32_t>(info.st_nlink);
        return true;
    }

private:
    int fd_ = -1;
};

Path FinalPath(const Handle &, const Path &name)
{
    char *resolved = realpath(name.c_str(), nullptr);
    if (resolved == nullptr)
        return Path();
    Path path = resolved;
    std::free(resolved);
    return path;
}

Path ReachedPath(const Path &name) { return FinalPath(Handle(), name); }

Handle Reach(const Path &name) { return Handle(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)); }

std::string ShownName(const Path &path) { return path; }

Path FullPath(const Path &name) { return name; }

const char kSeparators[] = "/";

std::string LastReason() { return SystemReason(static_cast<unsigned long>(errno)); }
std::string StreamReason() { return LastReason(); }
std::string NamingReason(int error) { return SystemReason(static_cast<unsigned long>(error)); }

std::string Utf8(const Path &text) { return text; }

/* The one decision of whether a name is a link: `file` is open through
   the name, links not followed.  It is the name's own file when the name,
   looked at as itself, is no link and stands for the file open. */
bool OpenAsItself(const Handle &file, const Path &name)
{
    struct stat opened, named;
    return fstat(file.get(), &opened) == 0 && lstat(name.c_str(), &named) == 0 && !S_ISLNK(named.st_mode) &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

/* The name opened as itself (a link stays closed). */
Handle OpenItself(const Path &name, int flags)
{
    return Handle(open(name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool IsLink(const Path &name)
{
    struct stat named;
    return lstat(name.c_str(), &named) == 0 ? S_ISLNK(named.st_mode) : errno != ENOENT && errno != ENOTDIR;
}

std::string WhatIsThere(const Path &name)
{
    struct stat info;
    if (stat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return std::string();
    return S_ISDIR(info.st_mode) ? kFolderReason : kDeviceReason;
}

enum class Opened { kFile, kMissing, kRefused };

Opened OpenTarget(const Path &name, Handle *target, std::string *why)
{
    *target = Handle(open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target->Valid()) {
        if (errno == ENOENT)
            return Opened::kMissing;
        *why = errno == EISDIR ? kFolderReason : LastReason();
        return Opened::kRefused;
    }
    struct stat info;
    if (fstat(target->get(), &info) != 0)
        *why = LastReason();
    else if (S_ISDIR(info.st_mode))
        *why = kFolderReason;
    else if (!S_ISREG(info.st_mode))
        *why = kDeviceReason;
    else
        return Opened::kFile;
    target->Close();
    return Opened::kRefused;
}

/* A new file named after the given path; false when none can be made.  It
   is locked as long as it is open, so that another instance of the
   program can tell that it is in use.  A name that the system finds too
   long is tried again shorter, once.  *why says why none was made. */
bool CreateTemporary(const Path &after, bool scratch, Handle *temp, Path *name, std::string *why)
{
    bool shorter = false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *name = TemporaryName(after, kSeparators, attempt, shorter);
        *temp = Handle(open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, scratch ? 0600 : 0666));
        if (temp->Valid()) {
            flock(temp->get(), LOCK_EX | LOCK_NB);
            return true;
        }
        if (!shorter && errno == ENAMETOOLONG) {
            shorter = true;
            continue;
        }
        if (errno != EEXIST) {
            *why = LastReason();
            return false;
        }
    }
    *why = SystemReason(EEXIST);
    return false;
}

/* True when the open file begins with the scratch mark of the name. */
bool BeginsWithMark(const Handle &file, const Path &leaf)
{
    const std::string mark = ScratchMark(leaf);
    std::string begins(mark.size(), '\0');
    uint64_t size = 0;
    return file.Size(&size) && size >= mark.size() && file.ReadAt(0, &begins[0], begins.size()) && begins == mark;
}

/* The scratch files of the path that a stopped machine left: each a
   plain file of one name, itself and no link, that begins with the
   program's mark for its name, that no program holds locked and that was
   not written for a while.  Anything else named so stays. */
void RemoveLeftovers(const Path &after)
{
    const size_t slash = after.rfind('/');
    const Path folder = slash == Path::npos ? Path("./") : after.substr(0, slash + 1);
    const Path leaf = slash == Path::npos ? after : after.substr(slash + 1);
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const struct dirent *entry = readdir(dir)) {
        const Path name = entry->d_name;
        if (!IsTemporaryNameOf(name, leaf))
            continue;
        const Handle left = OpenItself(folder + name, O_RDONLY);
        struct stat info;
        if (left.Valid() && OpenAsItself(left, folder + name) && fstat(left.get(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_nlink == 1 &&
            static_cast<int64_t>(time(nullptr)) - static_cast<int64_t>(info.st_mtime) >= kLeftAfterSeconds &&
            flock(left.get(), LOCK_EX | LOCK_NB) == 0 && BeginsWithMark(left, name))
            unlink((folder + name).c_str());
    }
    closedir(dir);
}

Path ScratchName()
{
    const char *folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && folder[0] == '/' ? folder : "/tmp") + "/traz_gui";
}

/* The mode, owner, group and extended attributes are all read here. */
bool IdentityShown(const Path &) { return true; }

FILE *StreamOf(const Handle &temp)
{
    const int fd = dup(temp.get());
    if (fd < 0)
        return nullptr;
    FILE *stream = fdopen(fd, "w");
    if (stream == nullptr)
        close(fd);
    return stream;
}

/* True when the file has no extended attributes (an access list beyond
   its mode is one): they would not go with the content to a new file. */
bool WithoutAttributes(const Handle &file)
{
#ifdef __linux__
    const ssize_t size = flistxattr(file.get(), nullptr, 0);
    return size == 0 || (size < 0 && errno == ENOTSUP);
#else
    (void)file;
    return true;
#endif
}

/* True when the new file can stand for the target: the target has no
   second name and no extended attributes, and the new file has its owner
   and group and takes its whole mode (set-id and sticky bits too). */
bool CanStandFor(const Handle &temp, const Handle &target)
{
    struct stat old, made;
    if (fstat(target.get(), &old) != 0 || fstat(temp.get(), &made) != 0)
        return false;
    if (old.st_nlink != 1 || old.st_uid != made.st_uid || old.st_gid != made.st_gid || !WithoutAttributes(target))
        return false;
    /* The system may drop a bit it does not let this user set. */
    return fchmod(temp.get(), old.st_mode & 07777) == 0 && fstat(temp.get(), &made) == 0 &&
           (made.st_mode & 07777) == (old.st_mode & 07777);
}

bool MoveOnto(const Handle &, const Path &temporary, const Path &replaced)
{
    return rename(temporary.c_str(), replaced.c_str()) == 0;
}

void Remove(Handle *temp, const Path &temporary)
{
    unlink(temporary.c_str());
    temp->Close();
}

bool KeepOnceMoved(const Handle &) { return true; }

#endif

/* The files noted, by the full names that led to them. */
std::vector<std::pair<Path, Identity>> &NotedFiles()
{
    static std::vector<std::pair<Path, Identity>> noted;
    return noted;
}

void Note(const Path &key, const Identity &id)
{
    auto &noted = NotedFiles();
    for (auto &entry : noted)
        if (entry.first == key) {
            entry.second = id;
            return;
        }
    noted.emplace_back(key, id);
}

void Forget(const Path &key)
{
    auto &noted = NotedFiles();
    noted.erase(std::remove_if(noted.begin(), noted.end(), [&key](const auto &entry) { return entry.first == key; }),
                noted.end());
}

/* What is noted under the name: a file, kNoFile, or nullptr for a name
   nothing is noted under (one the user did not open). */
const Identity *NotedUnder(const Path &key)
{
    for (const auto &entry : NotedFiles())
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

/* The one decision of whether a save may write into the file open through
   the name (links followed) rather than give the name a file of the
   program's own: it is the file noted under the name, or, where nothing is
   noted there, a file of its own with no other name.  A link or a second
   name of a file the user did not open is replaced, never written through;
   where a file is noted, another one is not written at all (Open refuses
   it). */
bool WrittenInto(const Handle &file, const Path &name, const Identity *noted)
{
    Identity id;
    uint32_t names = 0;
    if (noted != nullptr)
        return file.Identify(&id) && id == *noted;
    return OpenAsItself(file, name) && file.PlainFile(&names) && names == 1;
}

/* The target given the temporary file's content in place.  The part past
   the target's old end is written first: a disk too full for it leaves
   the old content, cut back to its old length.  The part over the old
   content is then written where the old bytes lie, which takes no more
   room; should that fail, the old bytes kept are written back. */
bool WriteInPlace(const Handle &target, const Handle &temp, uint64_t contentAt, std::string *why)
{
    uint64_t oldSize = 0, held = 0;
    if (!target.Size(&oldSize) || !temp.Size(&held) || held < contentAt || held - contentAt > SIZE_MAX) {
        *why = LastReason();
        return false;
    }
    const uint64_t newSize = held - contentAt;
    std::vector<char> content(static_cast<size_t>(newSize));
    const size_t over = static_cast<size_t>(std::min(oldSize, newSize));
    std::vector<char> old(over);
    if (!temp.ReadAt(contentAt, content.data(), content.size()) || !target.ReadAt(0, old.data(), over)) {
        *why = LastReason();
        return false;
    }
    if (newSize > oldSize && (!target.WriteAt(oldSize, content.data() + over, content.size() - over) ||
                              !target.Sync())) {
        *why = LastReason();
        target.SetSize(oldSize);
        return false;
    }
    if (target.WriteAt(0, content.data(), over) && (newSize >= oldSize || target.SetSize(newSize)) &&
        target.Sync())
        return true;
    *why = LastReason();
    target.WriteAt(0, old.data(), over);
    target.SetSize(oldSize);
    target.Sync();
    return false;
}

}  // namespace

struct ReplacingFile::State {
    Path noted;      // the target's name as files are noted under it
    Path replaced;   // the path the target's content goes to
    Path temporary;
    Handle temp;
    Handle target;   // the existing file kept (kKeepFile), open
    FILE *stream = nullptr;
    Replacement how = Replacement::kKeepFile;
    bool inPlace = false;
    uint64_t contentAt = 0;   // where the content begins in the temporary file
    bool committed = false;

    ~State()
    {
        if (stream != nullptr)
            std::fclose(stream);
        if (temp.Valid() && !committed)
            Remove(&temp, temporary);
    }
};

ReplacingFile::ReplacingFile() = default;

ReplacingFile::ReplacingFile(const std::string &target, Replacement how) { Open(target, how); }

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::Open(const std::string &target, Replacement how)
{
    state_.reset();
    elsewhere_ = false;
    noneNoted_ = false;
    reason_ = "The name cannot be a file's.";
    const Path name = NativePath(target);
    if (target.empty() || name.empty())
        return false;
    auto state = std::make_unique<State>();
    state->how = how;
    state->noted = NotedName(name);
    const size_t slash = name.find_last_of(kSeparators);
    const size_t leaf = name.size() - (slash == Path::npos ? 0 : slash + 1);
    if (leaf > kLongestLeaf) {
        reason_ = "Its name has " + std::to_string(leaf) + " characters: a file's name has at most " +
                  std::to_string(kLongestLeaf) + ".";
        return false;
    }
    if (IsDeviceName(Utf8(name))) {
        reason_ = kDeviceReason;
        return false;
    }
    bool exists = false;
    if (how == Replacement::kKeepFile) {
        const Opened opened = OpenTarget(name, &state->target, &reason_);
        if (opened == Opened::kRefused)
            return false;
        exists = opened == Opened::kFile;
        const Identity *noted = NotedUnder(state->noted);
        if (exists && !WrittenInto(state->target, name, noted)) {
            if (noted != nullptr) {
                elsewhere_ = true;
                noneNoted_ = *noted == kNoFile;
                return false;
            }
            state->target.Close();
            exists = false;
        }
    }
    /* An existing file is replaced where it lies, reached through any link;
       where the system does not tell that place, its content is written
       into it. */
    state->replaced = exists ? FinalPath(state->target, name) : Path();
    if (state->replaced.empty()) {
        state->inPlace = exists;
        state->replaced = FullPath(name);
    }
    if (state->replaced.empty()) {
        reason_ = LastReason();
        return false;
    }
    if (exists && !state->inPlace && !IdentityShown(state->replaced))
        state->inPlace = true;
    RemoveLeftovers(state->replaced);
    /* A file that is to take the target's place is made beside it, and a
       folder that takes no new file has its existing file written in
       place.  Content written in place waits in a scratch file of the
       user's beside the target, on the disk that must have room for it
       anyway, or else in the temporary folder. */
    if (!state->inPlace && CreateTemporary(state->replaced, false, &state->temp, &state->temporary, &reason_)) {
        if (exists)
            state->inPlace = !CanStandFor(state->temp, state->target);
    } else if (exists) {
        state->inPlace = true;
        if (!CreateTemporary(state->replaced, true, &state->temp, &state->temporary, &reason_)) {
            const Path scratch = ScratchName();
            if (scratch.empty())
                return false;
            RemoveLeftovers(scratch);
            if (!CreateTemporary(scratch, true, &state->temp, &state->temporary, &reason_))
                return false;
        }
    } else {
        return false;
    }
    state->stream = StreamOf(state->temp);
    if (state->stream == nullptr) {
        reason_ = LastReason();
        return false;
    }
    /* Content written in place waits behind the scratch mark, by which a
       stopped machine's leftover is known. */
    if (state->inPlace) {
        const size_t at = state->temporary.find_last_of(kSeparators);
        const std::string mark = ScratchMark(Utf8(state->temporary.substr(at == Path::npos ? 0 : at + 1)));
        if (std::fwrite(mark.data(), 1, mark.size(), state->stream) != mark.size() || std::fflush(state->stream) != 0) {
            reason_ = StreamReason();
            return false;
        }
        state->contentAt = mark.size();
    }
    reason_.clear();
    state_ = std::move(state);
    return true;
}

bool ReplacingFile::LeadsElsewhere() const { return elsewhere_; }

bool ReplacingFile::NoFileWasThere() const { return noneNoted_; }

FILE *ReplacingFile::get() const { return state_ ? state_->stream : nullptr; }

bool ReplacingFile::IsOpen() const { return get() != nullptr; }

bool ReplacingFile::Finish()
{
    if (!IsOpen())
        return false;
    FILE *stream = state_->stream;
    state_->stream = nullptr;
    const bool written = std::fflush(stream) == 0 && !std::ferror(stream);
    if (!written)
        reason_ = StreamReason();
    const bool closed = std::fclose(stream) == 0;
    if (written && !closed)
        reason_ = StreamReason();
    return written && closed;
}

bool ReplacingFile::Commit()
{
    if (!state_ || state_->stream != nullptr || !state_->temp.Valid() || state_->committed)
        return false;
    State &s = *state_;
    if (s.inPlace) {
        if (!WriteInPlace(s.target, s.temp, s.contentAt, &reason_))
            return false;
        s.target.Close();
        Remove(&s.temp, s.temporary);
    } else {
        s.target.Close();
        /* A file of the user's is on the disk before it takes the name. */
        if ((s.how == Replacement::kKeepFile && !s.temp.Sync()) || !KeepOnceMoved(s.temp) ||
            !MoveOnto(s.temp, s.temporary, s.replaced)) {
#ifdef _WIN32
            reason_ = NamingReason(GetLastError());
#else
            reason_ = NamingReason(errno);
#endif
            const std::string there = WhatIsThere(s.replaced);
            if (!there.empty())
                reason_ = there;
            return false;
        }
        s.temp.Close();
    }
    s.committed = true;
    return true;
}

std::string ReplacingFile::Reason() const { return reason_; }

void RemoveLeftoverTemporaries(const std::string &target)
{
    const Path name = NativePath(target);
    if (name.empty())
        return;
    const Path reached = ReachedPath(name);
    RemoveLeftovers(reached.empty() ? FullPath(name) : reached);
}

bool NameIsLink(const std::string &name)
{
    const Path native = NativePath(name);
    return !native.empty() && IsLink(native);
}

bool LeadsElsewhereThanNoted(const std::string &name)
{
    const Path native = NativePath(name);
    const Identity *noted = NotedUnder(NotedName(native));
    Identity id;
    return noted != nullptr && IdentityOfName(native, &id) && !(id == *noted);
}

NameLead WhereNameLeads(const std::string &name)
{
    NameLead lead;
    const Path native = NativePath(name);
    const Handle file = Reach(native);
    const Identity *noted = NotedUnder(NotedName(native));
    uint32_t names = 0;
    if (native.empty() || !file.Valid() || !file.PlainFile(&names) || WrittenInto(file, native, noted))
        return lead;
    if (!OpenAsItself(file, native)) {
        lead.kind = NameLead::kLink;
        lead.to = ShownName(FinalPath(file, native));
    } else if (names > 1) {
        lead.kind = NameLead::kSecondName;
        lead.names = names;
    } else {
        lead.kind = noted != nullptr && *noted == kNoFile ? NameLead::kFileWhereNone : NameLead::kAnotherFile;
    }
    return lead;
}

void SetTemporarySuffixForTests(std::string (*suffix)(int attempt)) { g_testSuffix = suffix; }

void ForgetFileIdentities() { NotedFiles().clear(); }

void ForgetFileIdentity(const std::string &name)
{
    const Path key = NotedName(NativePath(name));
    if (!key.empty())
        Forget(key);
}

void RememberFileIdentity(const std::string &name, FILE *open)
{
    const Path native = NativePath(name);
    const Path key = NotedName(native);
    if (key.empty())
        return;
    Identity id;
    bool nothing = false;
    if (open != nullptr ? IdentityOfStream(open, &id) : IdentityOfName(native, &id, &nothing))
        Note(key, id);
    else if (nothing)
        Note(key, kNoFile);
    else
        Forget(key);
}
