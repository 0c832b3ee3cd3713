// Names of parameterised test cases. CTest lists every case by name, so a
// name must be readable and the same from build to build: GoogleTest's
// default for a struct parameter is a dump of its bytes, pointers included.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace velkor_test {

// caseName --
//   Returns text as a test name: every character GoogleTest does not allow
//   in a name becomes '_', and an empty text becomes "empty".
inline std::string caseName(std::string_view text)
{
    if (text.empty()) return "empty";
    std::string name(text);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// NameField --
//   Name generator for INSTANTIATE_TEST_SUITE_P: the case's `name` field.
struct NameField {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        return caseName(info.param.name);
    }
};

// TextField --
//   Name generator for cases identified by their input, the `text` field.
struct TextField {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        return caseName(info.param.text);
    }
};

}  // namespace velkor_test
