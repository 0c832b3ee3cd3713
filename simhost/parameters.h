// parameters.h --
//
//	The host's parameters: numeric and character scalars and the arrays of
//	*dim (numeric ARRAY up to three dimensions, CHAR arrays of 8-character
//	elements, TABLE with its index row and column 0). Names are compared
//	without case and hold at most 32 characters.
//
//	Storage order is the host's: element (i, j, k), counted from 1, is
//	value (i-1) + (j-1)*rows + (k-1)*rows*cols. A TABLE stores rows+1 by
//	cols+1 values per plane, row 0 and column 0 holding the index values,
//	element (i, j, k) at i + j*(rows+1) + (k-1)*(rows+1)*(cols+1).
//
//	Texts are cut where the host cuts them: a character scalar holds at most
//	32 characters, an element of a CHAR array 8.

#ifndef VELSIM_PARAMETERS_H
#define VELSIM_PARAMETERS_H

#include <map>
#include <string>
#include <vector>

namespace velsim {

enum class ParameterType {
    Number = 0,      // the type codes cVelGetVectInfo reports
    Array = 1,
    Table = 2,
    Text = 3,
    CharArray = 4,
};

struct Parameter {
    std::string name;                 // as first defined, upper case
    ParameterType type = ParameterType::Number;
    int rows = 1, cols = 1, planes = 1;
    std::vector<double> numbers;      // Number: one; Array, Table: storage order
    std::vector<std::string> texts;   // Text: one; CharArray: storage order, 8 characters at most
};

class Parameters {
public:
    static constexpr size_t kMaxNameLength = 32;
    static constexpr size_t kMaxTextLength = 32;
    static constexpr size_t kCharElementWidth = 8;
    // Largest number of values one array may hold (a *dim beyond it is refused).
    static constexpr long kMaxElements = 100000000;

    // find --
    //   Null when no parameter has that name.
    const Parameter *find(const std::string &name) const;
    Parameter *find(const std::string &name);

    // setNumber, setText --
    //   Scalars; false for an invalid name.
    bool setNumber(const std::string &name, double value);
    bool setText(const std::string &name, const std::string &value);
    // define --
    //   *dim: defines (or redefines) an array, every element 0 or blank.
    bool define(const std::string &name, ParameterType type, int rows, int cols, int planes);
    // setElement --
    //   One element, counted from 1 (from 0 for a TABLE's index row and
    //   column); false when out of range or not an array of that kind.
    bool setElement(const std::string &name, int i, int j, int k, double value);
    bool setElement(const std::string &name, int i, int j, int k, const std::string &value);
    // number, text --
    //   One element of an array (counted as for setElement); null when out of
    //   range or when the parameter holds the other kind of values.
    static const double *number(const Parameter &parameter, int i, int j, int k);
    static const std::string *text(const Parameter &parameter, int i, int j, int k);

    // remove, clear --
    //   Delete one parameter (false when there was none of that name), or
    //   all of them.
    bool remove(const std::string &name);
    void clear();

    // all --
    //   All parameters, by name.
    const std::map<std::string, Parameter> &all() const { return byName_; }

    // validName --
    //   True when the text may name a parameter.
    static bool validName(const std::string &name);

private:
    std::map<std::string, Parameter> byName_;   // key: upper-case name
};

} // namespace velsim

#endif
