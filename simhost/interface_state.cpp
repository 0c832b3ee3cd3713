// interface_state.cpp --
//
//	The host's side of the GUI: graphics and inquiry keys, the cursor, the
//	GUI actions a menu script triggers (each printed as a "GUI:" line so a
//	user sees what happened), menu filters and the experimental data of the
//	curve fitting; with the commands that set this state:
//
//	    /menu,on|off              the GUI on or off (graphics key 7)
//	    *inqr,GR|UI|WP,key,value  what GRINQR, UIINQR or WPINQR answer for key
//	    *filter,on|off,name,...   switch filter names; *filter alone lists them
//	    *expdata,name,v1,v2,...   append a point to an experimental data set;
//	                              *expdata,name alone deletes the set
//	    *event,k                  raise host event k (procedure 100+k)
//	    *eval,script              evaluate a script through script callback 2
//	                              and print its code and result
//
//	Curve-fitting queries: the first integer (a material) is not used; the
//	second selects a data set by its position, counted from 1, for the point
//	count; the name selects the set whose points are fetched.

#include <algorithm>
#include <cstring>
#include <string>

#include "command_tables.h"
#include "text_util.h"

namespace velsim {

namespace {

void gui(SimHost &host, const std::string &text) { host.output("GUI: " + text + "\n"); }

std::string textOf(const char *text) { return text ? text : "(none)"; }

int menu(SimHost &host, const Command &command)
{
    std::string state = upperCase(command.field(1));
    if (state != "ON" && state != "OFF") return host.report(3, "/MENU needs ON or OFF.");
    host.graphicsKeys[7] = state == "ON" ? 1 : 0;
    if (!host.quiet) host.output(std::string(" The GUI is ") + (state == "ON" ? "on" : "off") + ".\n");
    return 0;
}

int inquiry(SimHost &host, const Command &command)
{
    std::string which = upperCase(command.field(1));
    std::map<int, int> *table = which == "GR" ? &host.graphicsKeys :
                                which == "UI" ? &host.uiKeys :
                                which == "WP" ? &host.wpKeys : nullptr;
    if (!table) return host.report(3, "*INQR needs GR, UI or WP.");
    int key = 0, value = 0;
    if (command.field(2).empty()) return host.report(3, "*INQR needs a key.");
    if (!host.integerField(command, 2, 0, key) || !host.integerField(command, 3, 0, value)) return 3;
    (*table)[key] = value;
    if (!host.quiet)
        host.output(" " + which + "INQR key " + std::to_string(key) + " reads " + std::to_string(value) + ".\n");
    return 0;
}

// event --
//   *event,k raises host event k, as the host does for 2 (/clear) and 5
//   (finish), so that a script registered for any event can be tried.
int event(SimHost &host, const Command &command)
{
    int key = 0;
    if (command.field(1).empty()) return host.report(3, "*EVENT needs the number of an event.");
    if (!host.integerField(command, 1, 0, key)) return 3;
    host.raiseEvent(key);
    return 0;
}

// *eval,script evaluates a script through the script callback of the
// embedded interpreter and prints its completion code and result.
int evaluate(SimHost &host, const Command &command)
{
    size_t comma = command.line.find(',');
    std::string script = comma == std::string::npos ? std::string() : command.line.substr(comma + 1);
    std::string result;
    int code = 0;
    if (!host.evaluateScript(script, result, code))
        return host.report(2, "*EVAL: no script interpreter is registered with the host.");
    if (code != 0) return host.report(2, "*EVAL: the script failed (code " + std::to_string(code) + "): " + result);
    host.output(" EVAL: " + result + "\n");
    return 0;
}

bool validFilterName(const std::string &name)
{
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

int filter(SimHost &host, const Command &command)
{
    std::string state = upperCase(command.field(1));
    if (state.empty()) {
        std::string names;
        for (const std::string &name : host.filterNames) names += " " + name;
        host.output(" Filter names on:" + (names.empty() ? std::string(" none") : names) + "\n");
        return 0;
    }
    if ((state != "ON" && state != "OFF") || command.fields.size() < 3)
        return host.report(3, "*FILTER needs ON or OFF and at least one name.");
    for (size_t n = 2; n < command.fields.size(); ++n) {
        std::string name = upperCase(command.fields[n]);
        if (!validFilterName(name))
            return host.report(3, "*FILTER: '" + command.fields[n] + "' is not a valid filter name.");
        if (state == "ON")
            host.filterNames.insert(name);
        else
            host.filterNames.erase(name);
    }
    return 0;
}

int experimentalData(SimHost &host, const Command &command)
{
    std::string name = upperCase(command.field(1));
    if (!Parameters::validName(name)) return host.report(3, "*EXPDATA: '" + command.field(1) + "' is not a valid name.");
    auto set = std::find_if(host.experiments.begin(), host.experiments.end(),
                            [&](const ExperimentSet &candidate) { return candidate.name == name; });
    if (command.fields.size() < 3) {
        if (set != host.experiments.end()) host.experiments.erase(set);
        return 0;
    }
    std::vector<double> point;
    for (size_t n = 2; n < command.fields.size(); ++n) {
        double value = 0;
        if (!host.numberField(command, n, 0, value)) return 3;
        point.push_back(value);
    }
    if (set == host.experiments.end()) set = host.experiments.insert(host.experiments.end(), {name, {}});
    set->points.push_back(std::move(point));
    return 0;
}

const CommandEntry kCommands[] = {
    {"/MENU", menu},
    {"*INQR", inquiry},
    {"*FILTER", filter},
    {"*EXPDATA", experimentalData},
    {"*EVENT", event},
    {"*EVAL", evaluate},
};

} // namespace

std::span<const CommandEntry> interfaceCommands() { return kCommands; }

// ---- Keys and inquiries

namespace {
int lookup(const std::map<int, int> &table, int key)
{
    auto found = table.find(key);
    return found == table.end() ? 0 : found->second;
}
} // namespace

int SimHost::grInqr(int key) { return lookup(graphicsKeys, key); }
void SimHost::grInfo(int key, int value) { graphicsKeys[key] = value; }
int SimHost::uiInqr(int key) { return lookup(uiKeys, key); }
int SimHost::wpInqr(int key) { return lookup(wpKeys, key); }

int SimHost::getFilter(const char *text, int, int *count)
{
    int value = 0;
    int status = evaluateFilter(text ? text : "", filterNames, value);
    *count = value;
    return status;
}

// ---- GUI actions

void SimHost::grCurs(int shape)
{
    if (shape != cursor) gui(*this, "cursor shape " + std::to_string(shape));
    cursor = shape;
}

int SimHost::getCursor() { return cursor; }

int SimHost::menuCommand(int id)
{
    gui(*this, "menu command " + std::to_string(id));
    return 0;
}

void SimHost::uidlPop() { gui(*this, "menu pop-up requested"); }

void SimHost::loadHelpFile(const char *file, int a, int b)
{
    gui(*this, "help file " + textOf(file) + " loaded (" + std::to_string(a) + ", " + std::to_string(b) + ")");
}

void SimHost::changeSense(int a, int b)
{
    gui(*this, "controls sensitivity set (" + std::to_string(a) + ", " + std::to_string(b) + ")");
}

void SimHost::setHardCopy(int which, const char *printer, const char *driver, const char *port, int a, int b)
{
    if (which == 1 && !printer && !driver && !port) {
        gui(*this, "hard copy settings applied");
        return;
    }
    gui(*this, "hard copy " + std::to_string(which) + ": printer " + textOf(printer) + ", driver " +
                   textOf(driver) + ", port " + textOf(port) + " (" + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
}

void SimHost::setResource(const char *name, const char *value)
{
    gui(*this, "resource " + textOf(name) + " = " + textOf(value));
}

// ---- Curve-fitting data

const ExperimentSet *SimHost::findExperiment(const char *name) const
{
    std::string wanted = name ? upperCase(trim(name)) : std::string();
    for (const ExperimentSet &set : experiments)
        if (set.name == wanted) return &set;
    return nullptr;
}

int SimHost::expNameCount(int, int *longestName, int *nameCount)
{
    size_t longest = 0;
    for (const ExperimentSet &set : experiments) longest = std::max(longest, set.name.size());
    *longestName = static_cast<int>(longest);
    *nameCount = static_cast<int>(experiments.size());
    return 1;
}

int SimHost::expNameList(int, char **names, int nameCount)
{
    for (int k = 0; k < nameCount && k < static_cast<int>(experiments.size()); ++k)
        std::memcpy(names[k], experiments[static_cast<size_t>(k)].name.c_str(),
                    experiments[static_cast<size_t>(k)].name.size() + 1);
    return 1;
}

int SimHost::expPointCount(int, int b, int *pointCount)
{
    *pointCount = 0;
    if (b < 1 || b > static_cast<int>(experiments.size())) return 0;
    *pointCount = static_cast<int>(experiments[static_cast<size_t>(b - 1)].points.size());
    return 1;
}

int SimHost::fittedPointSize(int, const char *name, int, int point)
{
    const ExperimentSet *set = findExperiment(name);
    if (!set || point < 0 || point >= static_cast<int>(set->points.size())) return 0;
    return static_cast<int>(set->points[static_cast<size_t>(point)].size());
}

int SimHost::fittedPoint(int, const char *name, int, int point, double *values, int *valueCount)
{
    *valueCount = 0;
    const ExperimentSet *set = findExperiment(name);
    if (!set || point < 0 || point >= static_cast<int>(set->points.size())) return 0;
    const std::vector<double> &data = set->points[static_cast<size_t>(point)];
    std::copy(data.begin(), data.end(), values);
    *valueCount = static_cast<int>(data.size());
    return 1;
}

} // namespace velsim
