/* Files the program replaces: the input file and the file list that Save
   writes, and the work file that reading a scenario leaves.  The new
   content goes to a temporary file of the program's own first, beside the
   file it replaces, under a name that did not exist before (an exclusive
   create: nothing planted at a name is written through), or, for content
   written into the file itself, in the user's temporary folder; the target
   takes it only when it is complete, and a temporary file that did not
   take a target's place is removed. */
#ifndef TRAZ_MODEL_REPLACING_FILE_H
#define TRAZ_MODEL_REPLACING_FILE_H

#include <cstdio>
#include <memory>
#include <string>

/* What the target's name stands for once replaced. */
enum class Replacement {
    /* The file the name stands for, which stays that file: the file a link
       names gets the content, its other names see it, and it keeps its
       permissions, owner and attributes.  A target that may not be written
       (read-only, a folder, a device) opens nothing. */
    kKeepFile,
    /* A new file of the program's own under the name: whatever was there,
       a link too, is replaced, and nothing is written through it. */
    kNewFile,
};

class ReplacingFile {
public:
    ReplacingFile();
    ReplacingFile(const std::string &target, Replacement how);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    /* Makes the temporary file for the target (a name relative to the
       current folder, or a full one); false when it cannot be made or the
       target may not be replaced. */
    bool Open(const std::string &target, Replacement how);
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
};

#endif
