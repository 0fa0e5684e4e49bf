#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kardeno::test {

// A text as a name that GoogleTest accepts: every character but letters and digits becomes "_".
inline std::string testName(const std::string& text)
{
    std::string name = text.empty() ? std::string("empty") : text;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// Reports each case of a table of parameters under the name it carries (its member name).
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return testName(info.param.name);
    }
};

} // namespace kardeno::test
