// host_filter.cpp --
//
//	The filter language of cVelGetFilter, with which menus ask whether a
//	keyword or product is on: names joined with & (and), | (or), ! (not)
//	and parentheses, at most three levels deep. Names are letters, digits
//	and underscores, compared without case; an empty filter is true.
//
//	    any  := all { | all }
//	    all  := one { & one }
//	    one  := ! one | name | ( any )

#include <cctype>
#include <string>

#include "command_tables.h"
#include "text_util.h"

namespace velsim {

namespace {

constexpr int kMaxLevels = 3;

class FilterParser {
public:
    FilterParser(const std::string &text, const std::set<std::string> &namesOn)
        : text_(text), namesOn_(namesOn) {}

    int status = 0;   // 0, 2 too deep, 3 malformed

    bool any()
    {
        bool value = all();
        while (status == 0 && accept('|')) {
            bool right = all();
            value = value || right;
        }
        return value;
    }
    bool atEnd()
    {
        skipBlanks();
        return pos_ >= text_.size();
    }
    void fail(int code)
    {
        if (status == 0) status = code;
    }

private:
    bool all()
    {
        bool value = one();
        while (status == 0 && accept('&')) {
            bool right = one();
            value = value && right;
        }
        return value;
    }
    bool one()
    {
        bool negated = false;
        while (accept('!')) negated = !negated;
        return negated != atom();
    }
    bool atom()
    {
        if (accept('(')) {
            if (++level_ > kMaxLevels) {
                fail(2);
                return false;
            }
            bool value = any();
            --level_;
            if (!accept(')')) fail(3);
            return value;
        }
        skipBlanks();
        size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        if (pos_ == start) {
            fail(3);
            return false;
        }
        return namesOn_.count(upperCase(text_.substr(start, pos_ - start))) > 0;
    }
    void skipBlanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    bool accept(char c)
    {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    const std::string &text_;
    const std::set<std::string> &namesOn_;
    size_t pos_ = 0;
    int level_ = 0;
};

} // namespace

int evaluateFilter(const std::string &filter, const std::set<std::string> &namesOn, int &value)
{
    value = 0;
    if (trim(filter).empty()) {
        value = 1;
        return 0;
    }
    FilterParser parser(filter, namesOn);
    bool result = parser.any();
    if (parser.status == 0 && !parser.atEnd()) parser.fail(3);
    if (parser.status != 0) return parser.status;
    value = result ? 1 : 0;
    return 0;
}

} // namespace velsim
