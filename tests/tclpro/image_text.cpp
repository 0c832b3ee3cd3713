// image_text.cpp --
//
//	Hand assembly of precompiled script images for the tests.

#include "image_text.h"

#include "tbc_ascii85.h"

namespace tbc_test {

// Turns a TestBlock into the text that tbcload::bceval reads. Byte data passes through sequence(),
// which writes the unencoded byte count ahead of the encoded characters. Literals are made first
// and placed in a block, blockText() lays out the block, and a procedure body or nested block is
// in turn a literal holding such text. Nothing is checked on the way, so tests can write broken
// images on purpose.
std::string sequence(const std::string &bytes)
{
    std::string out = std::to_string(bytes.size()) + "\n";
    tbc::encodeAscii85(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), out);
    return out;
}

std::string stringLiteral(const std::string &text)
{
    return "x\n" + sequence(text);
}

std::string procLiteral(const TestBlock &body, int numArgs, const std::vector<TestLocal> &locals)
{
    std::string out = "p\n" + blockText(body) + std::to_string(numArgs) + " " + std::to_string(locals.size()) + "\n";
    for (std::size_t k = 0; k < locals.size(); ++k) {
        const TestLocal &local = locals[k];
        // A local's line holds slot, default marker and flags: an argument with flags 256 in slot
        // 0 and no default gives "0 0 256". A default literal follows only after marker 1.
        out += sequence(local.name) + std::to_string(k) + (local.defaultLiteral.empty() ? " 0 " : " 1 ") +
               std::to_string(local.flags) + "\n" + local.defaultLiteral;
    }
    return out;
}

namespace {

std::string mapBytes(const std::vector<int> &values)
{
    std::string out;
    for (int v : values) {
        // Values from 0 to 127 take one byte; others take the marker 0xFF and four bytes, highest
        // first. So 200 becomes FF 00 00 00 C8, and -1 becomes five FF bytes.
        if (v >= 0 && v <= 127) {
            out.push_back(static_cast<char>(v));
        } else {
            out.push_back(static_cast<char>(0xFF));
            for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    return out;
}

} // namespace

std::string blockText(const TestBlock &block)
{
    std::vector<int> starts = block.commandStarts, lengths = block.commandLengths;
    // Works on copies, so the block stays as given. Lengths are expected to be empty whenever
    // starts are.
    if (starts.empty()) {
        starts.push_back(0);
        lengths.push_back(static_cast<int>(block.code.size()));
    }
    std::vector<int> deltas;
    int previous = 0;
    for (int s : starts) {
        // Starts are stored as distances from the previous start: 0, 5, 22, 32 become 0, 5, 17,
        // 10.
        deltas.push_back(s - previous);
        previous = s;
    }
    std::string deltaBytes = mapBytes(deltas), lengthBytes = mapBytes(lengths);
    // For two commands, 21 code bytes, three literals and stack depth 2 this gives "2 0 21 3 0 0 4
    // 0 2 2 2 -1 -1", where 4 is the sum of the two map sizes.
    std::string out = std::to_string(starts.size()) + " 0 " + std::to_string(block.code.size()) + " " +
                      std::to_string(block.literals.size()) + " " + std::to_string(block.ranges.size()) + " " +
                      std::to_string(block.aux.size()) + " " + std::to_string(deltaBytes.size() + lengthBytes.size()) +
                      " " + std::to_string(block.maxExceptDepth) + " " + std::to_string(block.maxStackDepth) + " " +
                      std::to_string(deltaBytes.size()) + " " + std::to_string(lengthBytes.size()) + " -1 -1\n";
    out += sequence(std::string(block.code.begin(), block.code.end()));
    out += sequence(deltaBytes) + sequence(lengthBytes);
    // Repeats a count from the header, and the loader refuses an image in which the two differ.
    out += std::to_string(block.literals.size()) + "\n";
    for (const std::string &lit : block.literals) out += lit;
    out += std::to_string(block.ranges.size()) + "\n";
    for (const std::string &r : block.ranges) out += r + "\n";
    out += std::to_string(block.aux.size()) + "\n";
    for (const std::string &a : block.aux) out += a;
    return out;
}

std::string imageText(const std::string &signature, const TestBlock &block)
{
    return "\n" + signature + "\n" + blockText(block);
}

std::string fileText(const std::string &kTbcloadVersion, const std::string &image)
{
    // The image sits in a braced Tcl word, so its text must not unbalance the braces.
    return "if {[catch {package require tbcload " + kTbcloadVersion +
           "} err] == 1} {\n    return -code error \"[info script]: The TclPro ByteCode Loader is not "
           "available or does not support the correct version -- $err\"\n}\ntbcload::bceval {" +
           image + "}\n";
}

} // namespace tbc_test
