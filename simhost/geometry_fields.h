// geometry_fields.h --
//
//	The fields the geometry commands, the neutral-file records and *vget
//	share: plain numbers, whole numbers in a range, integer fields (host
//	expressions), number ranges and the entities a command names.

#ifndef VELSIM_GEOMETRY_FIELDS_H
#define VELSIM_GEOMETRY_FIELDS_H

#include <string_view>
#include <vector>

#include "geometry_model.h"
#include "sim_host.h"

namespace velsim {

// plainNumber --
//   A number written as such (no expression): digits with a point and an
//   exponent, a sign in front; false for anything else or a number that is
//   not finite.
bool plainNumber(const char *begin, const char *end, double &value);
bool plainNumber(std::string_view text, double &value);
// scanDecimal --
//   The end of a plain decimal ("-12.500000", at most 15 digits) that starts
//   at p and ends at a blank or at end, with its value; null for any other
//   word, which plainNumber then reads. The value is plainNumber's.
const char *scanDecimal(const char *p, const char *end, double &value);

// wholeNumber --
//   A whole number in [low, high] (bounds within int), into out; false (out
//   untouched) otherwise.
bool wholeNumber(double value, long long low, long long high, int &out);

// pluralName --
//   "keypoints", "lines" or "areas".
const char *pluralName(EntityType type);

// integerField --
//   An integer field (an expression truncated toward zero, `fallback` when
//   blank); false after the host reported why.
bool integerField(SimHost &host, const Command &command, size_t n, double fallback, int &value);

// numberRange --
//   Fields n, n+1 and n+2 as a range LOW, HIGH (LOW when blank) and STEP (1
//   when blank, at least 1); false after the host reported why.
bool numberRange(SimHost &host, const Command &command, size_t n, int &low, int &high, int &step);

// namedEntities --
//   The entities fields n, n+1 and n+2 name, as N1, N2, NINC: ALL (the
//   selected ones), a component or group, or numbers N1 to N2 in steps of
//   NINC. False after the host reported why.
bool namedEntities(SimHost &host, const Command &command, size_t n, EntityType type,
                   std::vector<int> &numbers);

} // namespace velsim

#endif
