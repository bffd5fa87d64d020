// The files of the tests that open and save scenarios in a work folder of
// their own: a file read whole, and a folder's files copied.
#ifndef TRAZ_EDITOR_TESTS_WORK_FILES_H
#define TRAZ_EDITOR_TESTS_WORK_FILES_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace work_files {

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of a folder into another, made when missing.
inline void CopyFiles(const std::string &from, const std::string &to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto &e : fs::directory_iterator(from))
        if (e.is_regular_file())
            fs::copy_file(e.path(), fs::path(to) / e.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace work_files

#endif
