// text_file.h -- a file's whole text, as the Windows tests read what the
// programs under test wrote (in text mode, so line ends read as '\n').

#ifndef VELKOR_WINDOWS_TEXT_FILE_H
#define VELKOR_WINDOWS_TEXT_FILE_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// readFile --
//   The text of the file; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
