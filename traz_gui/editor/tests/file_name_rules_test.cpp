// The names a file dialog takes: the name a typed text stands for as files
// are named, the characters refused with the one named, and the longest
// name with its folder against the number the refusing box gives.
#include "file_name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNameRules, ATypedNameIsTakenAsFilesAreNamed)
{
    struct Case {
        const wchar_t *typed, *saved;
    };
    const Case cases[] = {
        {L" lead.mdp", L"lead.mdp"},          // a list naming ' lead.inp' would not be read back
        {L"   lead.mdp", L"lead.mdp"},
        {L"tb.mdp ", L"tb.mdp"},              // the dialog saw no extension and added one
        {L"tb.mdp .", L"tb.mdp"},
        {L"trail.mdp.", L"trail.mdp"},
        {L"noext ", L"noext"},
        {L"\" q.mdp \"", L"\"q.mdp\""},       // inside the quotes of a quoted name
        {L"in side.mdp", L"in side.mdp"},     // blanks inside are the name's
        {L"sub\\a.mdp", L"sub\\a.mdp"},
        // Typed with its folder, as a name pasted from elsewhere is: the
        // blanks before the name go too, those of a folder stay.
        {L"C:\\work\\ lead.mdp", L"C:\\work\\lead.mdp"},
        {L"  C:\\work\\   lead.mdp . ", L"C:\\work\\lead.mdp"},
        {L"sub/ lead.mdp", L"sub/lead.mdp"},
        {L"\"C:\\work\\ q.mdp\"", L"\"C:\\work\\q.mdp\""},
        {L"C:\\ my work\\ a.mdp", L"C:\\ my work\\a.mdp"},
        {L"C:\\work\\ ..", L"C:\\work\\ .."},   // a folder up, as typed
        {L"plain.mdp", L"plain.mdp"},
        {L"..", L".."},                       // a folder up, as the dialog takes it
        {L".", L"."},
        {L"sub\\..", L"sub\\.."},
        {L"a..", L"a"},
        {L"   ", L"   "},                     // nothing to name: the dialog's own answer
        {L"", L""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NameAsTaken(c.typed), c.saved) << std::wstring(c.typed).size();
}

// A character no file name holds is refused, a control character by its
// code; a drive's colon, wildcards and the quotes around a quoted name are
// no such character.
TEST(FileNameRules, ARefusedCharacterIsNamed)
{
    const std::string others = "A file name cannot hold the characters \" < > |, nor a colon but the one after its "
                               "drive (as in C:\\name).\nPlease choose another name.";
    struct Case {
        std::wstring typed;
        std::string text;
    };
    const Case cases[] = {
        {L"a\tb.mdp", "The name holds a control character (code 9, a tab), which a file name cannot hold.\n"
                       "Please choose another name."},
        {std::wstring(L"a") + wchar_t(1) + L".mdp",
         "The name holds a control character (code 1), which a file name cannot hold.\nPlease choose another name."},
        {L"\"a\nb.mdp\"", "The name holds a control character (code 10, a line feed), which a file name cannot "
                          "hold.\nPlease choose another name."},
        {std::wstring(L"x") + wchar_t(31), "The name holds a control character (code 31), which a file name cannot "
                                           "hold.\nPlease choose another name."},
        {L"dq\".mdp", others},
        {L"a<b.mdp", others},
        {L"a|b.mdp", others},
        {L"c:drive.mdp", others},
        {L"a:b:c.mdp", others},
        {L"C:\\work\\a.mdp", ""},
        {L"\"C:\\work\\a.mdp\"", ""},
        {L"*.mdp", ""},
        {L"a b.mdp", ""},
        {std::wstring(L"a") + wchar_t(0x7f) + L".mdp", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RefusedCharacterText(c.typed), c.text) << c.typed.size();
}

// The number the box gives is the longest name with its folder that the
// check takes: one more character is refused.
TEST(FileNameRules, TheBoxGivesTheLimitTheCheckApplies)
{
    const std::wstring folder = L"C:\\work";
    for (size_t extension : {size_t{0}, size_t{4}}) {
        const size_t longest = LongestNameWithFolder(extension);
        const std::wstring name(longest - folder.size() - 1, L'n');
        EXPECT_LE(JoinedLength(folder, name, extension), kDialogPathRoom) << extension;
        EXPECT_GT(JoinedLength(folder, name + L"n", extension), kDialogPathRoom) << extension;
        const std::string text = TooLongNameText(extension);
        EXPECT_NE(text.find("at most " + std::to_string(longest) + " characters"), std::string::npos) << text;
    }
    // The save dialog's default extension ".mdp" leaves 255 characters.
    EXPECT_EQ(LongestNameWithFolder(4), 255u);
}

TEST(FileNameRules, ANameWithADriveOrALeadingSeparatorStandsAlone)
{
    EXPECT_EQ(JoinedLength(L"C:\\work", L"D:\\a.mdp", 4), 8u + 4 + 1);
    EXPECT_EQ(JoinedLength(L"C:\\work", L"\\a.mdp", 4), 6u + 4 + 1);
    EXPECT_EQ(JoinedLength(L"C:\\work", L"a", 4), 7u + 1 + 1 + 4 + 1);
}

}  // namespace
