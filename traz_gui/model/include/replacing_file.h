/* Files the program replaces: the input file and the file list that Save
   writes, and the work file that reading a scenario leaves.  The new
   content goes to a temporary file of the program's own first, beside the
   file it replaces, under a name that did not exist before (an exclusive
   create: nothing planted at a name is written through), or, for content
   written into the file itself, beside it too or, where its folder takes
   no new file, in the user's temporary folder; the target
   takes it only when it is complete, and a temporary file that did not
   take a target's place is removed, by the system too when the program
   ends before it could (on Windows).  The program removes only what it
   can prove it made: a scratch file that outlived its program (a machine
   stopped) begins with the program's mark for its name, and is removed at
   the next save of its target, once no program has it open and it has not
   been written for a while; a name is never followed through a link to
   remove what it leads to. */
#ifndef TRAZ_MODEL_REPLACING_FILE_H
#define TRAZ_MODEL_REPLACING_FILE_H

#include <cstdio>
#include <memory>
#include <string>

/* What the target's name stands for once replaced. */
enum class Replacement {
    /* The file the name stands for, which stays that file: it keeps its
       permissions, owner and attributes.  Where a file is noted under the
       name (the user opened or saved it), that file alone: the file a link
       names gets the content and its other names see it.  Where nothing is
       noted, a file of its own with no other name: a link or a second name
       of a file is replaced as kNewFile replaces it.  A target that may not
       be written (read-only, a folder, a device) opens nothing. */
    kKeepFile,
    /* A new file of the program's own under the name: whatever was there,
       a link too, is replaced, and nothing is written through it. */
    kNewFile,
};

/* Removes the scratch files of the target (a name relative to the current
   folder, or a full one) that a stopped machine left beside it: those that
   begin with the program's mark for their name, that no program has open
   and that were not written for ten minutes, none through a link.
   Opening a ReplacingFile does the same for its own target. */
void RemoveLeftoverTemporaries(const std::string &target);

/* True when the name is a link: a symbolic link or a junction, or a Unix
   link seen under Wine (which shows it as the file it leads to, with that
   file's attributes and identity); true too when the system cannot tell.
   False for a file or folder of its own and for a name that is not there
   (Wine does not show a link that leads to nothing).  The removal of
   leftovers takes the same decision on the file it has open. */
bool NameIsLink(const std::string &name);

/* The files a scenario was read from and last saved to, each under the
   name that led to it (taken in the current folder, links not followed),
   and the name of a new scenario that led to no file: a save that finds
   the name leading to another file (a link or another file put in its
   place meanwhile) does not write it. */
/* Forgets every file noted. */
void ForgetFileIdentities();
/* Forgets the file noted under the name. */
void ForgetFileIdentity(const std::string &name);
/* Notes the file the name leads to now: the open stream's file, or,
   without a stream, the file the name reaches (links followed), or that it
   leads to nothing.  Nothing is noted when the system does not tell which
   file it is. */
void RememberFileIdentity(const std::string &name, FILE *open);
/* True when something is noted under the name and the name now leads to
   another file (a link or another file put in its place meanwhile, or a
   file where there was none). */
bool LeadsElsewhereThanNoted(const std::string &name);

/* Where a name leads that a save would replace by a file of the program's
   own rather than write into (Replacement::kKeepFile's decision): a link
   (to the file named in `to`, for a box), a second name of a file (of
   `names` names in all), another file than the one noted under it, or a
   file where a new scenario's name led to none.
   kNone for the file noted under the name, for a file of its own with no
   other name where nothing is noted, and for nothing or no file (a folder,
   a device), which a save writes or refuses as it is. */
struct NameLead {
    enum Kind { kNone, kLink, kSecondName, kAnotherFile, kFileWhereNone };
    Kind kind = kNone;
    std::string to;
    unsigned names = 0;
};
NameLead WhereNameLeads(const std::string &name);

/* Tests only: the suffixes of temporary files' names, given the attempt
   (from 0) at a name, instead of the program's own hard-to-foresee ones;
   nullptr gives the program's own again. */
void SetTemporarySuffixForTests(std::string (*suffix)(int attempt));

class ReplacingFile {
public:
    ReplacingFile();
    ReplacingFile(const std::string &target, Replacement how);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    /* Makes the temporary file for the target (a name relative to the
       current folder, or a full one); false when it cannot be made or the
       target may not be replaced (a device's name is never a file's).  A
       file that is kept is opened only while its name leads to the file
       noted under it, if any. */
    bool Open(const std::string &target, Replacement how);
    /* True when the last Open refused because the target's name leads to
       another file than the one noted under it; that file is untouched. */
    bool LeadsElsewhere() const;
    /* True when it did so because the name had led to no file when it
       was noted (a new scenario's name). */
    bool NoFileWasThere() const;
    /* Why the last Open, Finish or Commit failed: the system's words, or
       the program's for a target that is no file it writes ("It is a
       folder, not a file."); "" after one that did not. */
    std::string Reason() const;
    /* The temporary file's stream (text mode), while open. */
    FILE *get() const;
    bool IsOpen() const;
    /* Closes the stream; true when every byte reached the temporary file. */
    bool Finish();
    /* Gives the target the finished content: the temporary file is moved
       onto it, or, where a new file would not be the file it was (a second
       name, another mode, owner or group, attributes or streams of its
       own, or a mode and attributes the system does not show in full, as
       Wine does not for a file of the Unix file system) or where its
       folder takes no new file, the content is written into it, the part
       past its old end first, so that a disk too full for it leaves the
       old content.  False, with the target as it was, when that cannot be
       done. */
    bool Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
    bool elsewhere_ = false;
    bool noneNoted_ = false;
    std::string reason_;
};

#endif
