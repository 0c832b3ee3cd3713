// command_text_test.cpp -- the splitting rules of the tilde-command texts.

#include <gtest/gtest.h>

#include "command_text.h"

namespace {

using namespace veltcl;

struct QuoteCase {
    const char *text;
    const char *expected;
};

TEST(StripQuotes, KeepsWhatTheQuotesEnclose)
{
    // Only the first quoted piece counts: "'a' 'b'" gives "a", and text before or after the quotes
    // is dropped.
    const QuoteCase cases[] = {
        {"'set a {1,2}'", "set a {1,2}"},
        {"before 'inside' after", "inside"},
        {"'puts a,b", "puts a,b"},            // no closing quote: to the end
        {"set x 5", "set x 5"},               // no quote: unchanged
        {"''", ""},
        {"'a' 'b'", "a"},
        {"", ""},
    };
    for (const QuoteCase &c : cases) {
        std::string text = c.text;
        // stripQuotes edits its argument in place, so each case works on a copy and the literal
        // stays available for the failure message.
        stripQuotes(text);
        EXPECT_EQ(text, c.expected) << "text: " << c.text;
    }
}

TEST(CommandText, WordAndCommandSplitAtTheFirstComma)
{
    EXPECT_EQ(commandWord("~tcl,set a b,c"), "~tcl");
    EXPECT_EQ(afterFirstComma("~tcl,set a b,c"), "set a b,c");
    EXPECT_EQ(commandWord("~tcl"), "~tcl");
    EXPECT_EQ(afterFirstComma("~tcl"), "");
    // A trailing comma and no comma at all both give an empty command.
    EXPECT_EQ(afterFirstComma("~tcl,"), "");
}

TEST(CommandText, WorkingCopyHoldsAtMost640Characters)
{
    std::string longText(700, 'x');
    EXPECT_EQ(workingCopy(longText.c_str()).size(), kCommandTextLimit);
    EXPECT_EQ(workingCopy("~tcl,a"), "~tcl,a");
    EXPECT_EQ(workingCopy(nullptr), "");
}

struct FileCase {
    const char *request;
    const char *fileName;
    const char *arguments;
    int count;
};

TEST(FileRequest, NameThenArgumentText)
{
    // A quoted name leaves the blank after its closing quote in the arguments (" x y"), while an
    // unquoted name uses up the one blank that ends it: " lead.tcl  p" loses its leading blank and
    // the first of the two inner ones, leaving " p". The count is of words, so that extra blank
    // does not change it.
    const FileCase cases[] = {
        {"\"my file.tcl\" x y", "my file.tcl", " x y", 2},
        {"run.tcl a b c", "run.tcl", "a b c", 3},
        {"run.tcl", "run.tcl", "", 0},
        {"\"my file.tcl\"", "my file.tcl", "", 0},
        {"\"\"quoted twice.tcl\" z", "quoted twice.tcl", " z", 1},
        {" lead.tcl  p", "lead.tcl", " p", 1},
        {"\"unterminated", "unterminated", "", 0},
        {"", "", "", 0},
        {"\"", "", "", 0},
    };
    for (const FileCase &c : cases) {
        FileRequest split = splitFileRequest(c.request);
        EXPECT_EQ(split.fileName, c.fileName) << "request: " << c.request;
        EXPECT_EQ(split.arguments, c.arguments) << "request: " << c.request;
        EXPECT_EQ(split.argumentCount, c.count) << "request: " << c.request;
    }
}

TEST(CommandText, BlankWords)
{
    // A run of blanks separates like a single one, and blanks at either end make no empty words.
    EXPECT_EQ(blankWords("  a  bb c "), (std::vector<std::string>{"a", "bb", "c"}));
    EXPECT_TRUE(blankWords("   ").empty());
}

} // namespace
