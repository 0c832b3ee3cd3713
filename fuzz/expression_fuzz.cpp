// expression_fuzz.cpp --
//
//	Fuzz target of the host language's expressions: the input is one
//	expression, evaluated over a few parameters (a number, a text, a
//	numeric and a character array), and read as an assignment's left side.

#include <cstdint>
#include <string>

#include "expression.h"
#include "fuzz_support.h"
#include "parameters.h"

namespace {

const velsim::Parameters &sampleParameters()
{
    static const velsim::Parameters parameters = [] {
        velsim::Parameters p;
        p.setNumber("X", 2.5);
        p.setText("NAME", "metal");
        p.define("A", velsim::ParameterType::Array, 3, 2, 1);
        p.setElement("A", 2, 1, 1, 7.0);
        p.define("C", velsim::ParameterType::CharArray, 4, 1, 1);
        p.setElement("C", 1, 1, 1, std::string("poly"));
        return p;
    }();
    return parameters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text = velfuzz::cString(data, size);
    velsim::ExpressionContext context{sampleParameters(), false};
    velsim::Value value;
    std::string error;
    velsim::evaluateExpression(text, context, value, error);
    velsim::Reference reference;
    velsim::parseReference(text, context, reference, error);
    return 0;
}
