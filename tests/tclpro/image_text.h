// image_text.h --
//
//	Builds the text of precompiled script images by hand, from the
//	pieces the format describes, so that tests can write files of every
//	format and every kind of defect.

#ifndef TCLPRO_TEST_IMAGE_TEXT_H
#define TCLPRO_TEST_IMAGE_TEXT_H

#include <string>
#include <vector>

namespace tbc_test {

struct TestBlock {
    std::vector<unsigned char> code;
    std::vector<int> commandStarts;   // one command over the whole code when empty
    std::vector<int> commandLengths;
    std::vector<std::string> literals; // each made by one of the *Literal functions
    std::vector<std::string> ranges;   // lines such as "C 0 2 3 -1 -1 7"
    std::vector<std::string> aux;      // items such as "F\n1 1 2\n1\n3\n"
    int maxExceptDepth = 0;
    int maxStackDepth = 0;
};

// sequence --
//   An encoded byte sequence: count line and the encoded characters.
std::string sequence(const std::string &bytes);

// stringLiteral --
//   A string literal of an image: "x" and the encoded text.
std::string stringLiteral(const std::string &text);

// One local variable of a procedure body: name, flag bits as written
// (256 argument, 512 temporary) and a default value literal or "".
struct TestLocal {
    std::string name;
    int flags = 0;
    std::string defaultLiteral;
};

// procLiteral --
//   A procedure body literal: the block, then the locals in slot order.
std::string procLiteral(const TestBlock &body, int numArgs, const std::vector<TestLocal> &locals);

// blockText --
//   The text of a code block as an image holds it; a block without
//   command starts counts as one command over all its code.
std::string blockText(const TestBlock &block);

// imageText --
//   The argument of tbcload::bceval for `signature` and the block.
std::string imageText(const std::string &signature, const TestBlock &block);

// fileText --
//   A whole compiled file: guard for `kTbcloadVersion` and the image.
std::string fileText(const std::string &kTbcloadVersion, const std::string &image);

} // namespace tbc_test

#endif
