// geometry_commands.cpp --
//
//	The geometry commands of the simulated host, each a thin layer over
//	the model's operations: numbering, selection, components, attributes,
//	deletion, moves and the plots. The neutral-file records are in
//	geometry_records.cpp, *vget and *vmask in geometry_vectors.cpp.

#include "geometry_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "geometry_fields.h"
#include "plot_svg.h"
#include "text_util.h"

namespace velsim {

namespace {

using Mode = GeometryModel::SelectMode;

// ---- Numbering, selection, components ----

// numberOffset --
//   numoff,LABEL,VALUE: the existing entities of a kind are renumbered by
//   VALUE, so that a file numbered from 1 can be read next to them.
int numberOffset(SimHost &host, const Command &command)
{
    std::string label = upperCase(command.field(1));
    int offset;
    // VALUE is read before the label is looked at, so a bad number fails even for VOLU. When
    // integerField returns false it has already told the user why, so the handler only passes back
    // 3. A blank VALUE counts as 0.
    if (!integerField(host, command, 2, 0, offset))
        return 3;
    EntityType type;
    if (label == "VOLU")
        return 0;   // no volumes in this model
    // An unknown label is reported at level 2 and ignored, while an offset that leaves the number
    // range below is reported at level 3.
    if (!entityKind(label, type))
        return host.report(2, "NUMOFF," + label + " is not modelled by this host; ignored.");
    if (!host.geometry.offsetNumbers(type, offset))
        return host.report(3, "NUMOFF," + label + "," + std::to_string(offset) +
                                  " would move numbers outside 1 to " + std::to_string(GeometryModel::kMaxNumber) + ".");
    return 0;
}

// Looks up a selection type without regard to case. On false, mode is left unset, so callers must
// test the result before they use it. A blank word matches no entry; cmsel therefore puts in S
// itself, while asel, lsel and ksel report an error.
bool selectMode(const std::string &word, Mode &mode)
{
    static const struct {
        const char *word;
        Mode mode;
    } modes[] = {{"S", Mode::Select}, {"R", Mode::Reselect}, {"A", Mode::Also}, {"U", Mode::Unselect},
                 {"ALL", Mode::All}, {"NONE", Mode::None}, {"INVE", Mode::Invert}};
    for (const auto &m : modes) {
        if (equalsNoCase(word, m.word)) {
            mode = m.mode;
            return true;
        }
    }
    return false;
}

// selectEntities --
//   asel, lsel, ksel: TYPE,ITEM,COMP,VMIN,VMAX,VINC. TYPE S, R, A or U with
//   the entity numbers (VMIN ALL, a range, or a component), or with the item
//   MAT (areas) and a material range; ALL, NONE or INVE alone.
int selectEntities(SimHost &host, const Command &command)
{
    std::string word = upperCase(command.field(0));
    // One handler serves three commands and tells them apart by the command word. Any word other
    // than ASEL and LSEL is taken as a keypoint command, so a new table entry for this handler
    // needs its own case here.
    EntityType type = word == "ASEL" ? EntityType::Area : word == "LSEL" ? EntityType::Line : EntityType::Keypoint;
    Mode mode;
    if (!selectMode(command.field(1), mode))
        return host.report(3, word + ": selection type " + command.field(1) + " is not valid (S, R, A, U, ALL, NONE, INVE).");
    std::vector<int> numbers;
    // These three modes need no entity numbers, so the list goes on empty and the later fields are
    // not read.
    if (mode == Mode::All || mode == Mode::None || mode == Mode::Invert) {
        host.geometry.select(type, mode, numbers, false);
        return 0;
    }
    std::string item = upperCase(command.field(2));
    // Indexed by the value of EntityType, so the order must stay keypoint, line, area, as in the
    // enumeration. A blank ITEM means the command's own kind.
    static const char *const ownItem[] = {"KP", "LINE", "AREA"};
    if (item.empty() || item == ownItem[static_cast<int>(type)]) {
        // ALL must be caught before namedEntities, which reads it as the entities selected now:
        // asel,s,area,,all would then select just what was selected already. The flag true asks
        // select for all entities instead of the list.
        if (equalsNoCase(command.field(4), "ALL")) {
            host.geometry.select(type, mode, numbers, true);
            return 0;
        }
        // VMIN, VMAX and VINC are fields 4 to 6. COMP, field 3, is not looked at.
        if (!namedEntities(host, command, 4, type, numbers))
            return 3;
    } else if (item == "MAT" && type == EntityType::Area) {
        int low, high, step;
        // A blank VMAX takes the value of VMIN and a blank VINC is 1, so asel,s,mat,,2 picks
        // material 2 alone.
        if (!numberRange(host, command, 4, low, high, step))
            return 3;
        // Goes through the model's areas whatever their selection state; combining the result with
        // the present selection is left to select and the mode. With asel,s,mat,,1,7,3 the
        // materials 1, 4 and 7 match, since their distances from 1 are 0, 3 and 6. The difference
        // is taken in long long because low may be negative and an int could overflow.
        for (const Area &a : host.geometry.areas())
            if (a.material >= low && a.material <= high && (static_cast<long long>(a.material) - low) % step == 0)
                numbers.push_back(a.number);
    } else {
        return host.report(3, word + ": item " + item + " is not modelled by this host.");
    }
    host.geometry.select(type, mode, numbers, false);
    return 0;
}

// allsel resets the selection of the whole model; its fields are not read.
int selectEverything(SimHost &host, const Command &)
{
    host.geometry.selectEverything();
    return 0;
}

// cm,NAME,AREA|LINE|KP: a component of the current selection.
int defineComponent(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    EntityType type;
    // The name is checked as typed, and the model turns it to upper case when it stores it, so
    // cm,top,area and cm,TOP,area define the same component.
    if (!GeometryModel::validComponentName(name))
        return host.report(3, "CM: " + name + " is not a valid component name.");
    if (!entityKind(command.field(2), type))
        return host.report(3, "CM: component type " + command.field(2) + " is not modelled (AREA, LINE or KP).");
    std::string error;
    if (!host.geometry.defineComponent(name, type, error))
        return host.report(3, "CM," + upperCase(name) + ": " + error + ".");
    return 0;
}

// defineGroup --
//   cmgrp,NAME,MEMBER,...: a group of components and groups.
int defineGroup(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    if (!GeometryModel::validComponentName(name))
        return host.report(3, "CMGRP: " + name + " is not a valid group name.");
    std::vector<std::string> members;
    // Blank fields are skipped, so cmgrp,G,A,,B has the members A and B.
    for (size_t i = 2; i < command.fields.size(); ++i)
        if (!command.fields[i].empty())
            members.push_back(command.fields[i]);
    if (members.empty())
        return host.report(3, "CMGRP," + upperCase(name) + " names no components.");
    std::string error;
    if (!host.geometry.defineGroup(name, members, error))
        return host.report(3, "CMGRP," + upperCase(name) + ": " + error + ".");
    return 0;
}

// cmsel,S|R|A|U,NAME and cmsel,ALL|NONE.
int selectComponent(SimHost &host, const Command &command)
{
    std::string type = command.field(1).empty() ? "S" : upperCase(command.field(1));
    if (type == "ALL" || type == "NONE") {
        // ALL adds the components' entities to the selection and NONE takes them out. Entities
        // that belong to no component keep their state, unlike with asel,all or asel,none.
        host.geometry.selectAllComponents(type == "ALL" ? Mode::Also : Mode::Unselect);
        return 0;
    }
    Mode mode;
    // ALL and NONE have been dealt with above, so this mainly turns away INVE and unknown words.
    if (!selectMode(type, mode) || mode == Mode::All || mode == Mode::None || mode == Mode::Invert)
        return host.report(3, "CMSEL: selection type " + type + " is not valid (S, R, A, U, ALL, NONE).");
    const std::string &name = command.field(2);
    // False means that the name is neither a component nor a group. That is only a warning, as
    // nothing has been changed.
    if (!host.geometry.selectComponent(name, mode))
        return host.report(2, "CMSEL: component " + upperCase(name) + " is not defined; the selection is unchanged.");
    return 0;
}

// cmdele,NAME and cmdel,NAME (ALL: every component and group).
int deleteComponent(SimHost &host, const Command &command)
{
    const std::string &name = command.field(1);
    GeometryModel &model = host.geometry;
    if (equalsNoCase(name, "ALL")) {
        // The names are copied first because deleteComponent erases from the very maps that are
        // walked here, which would invalidate the iterators.
        std::vector<std::string> names;
        for (const auto &entry : model.components())
            names.push_back(entry.first);
        for (const auto &entry : model.groups())
            names.push_back(entry.first);
        for (const std::string &n : names)
            model.deleteComponent(n);
        return 0;
    }
    // Only the name and its list go; the entities themselves stay in the model.
    if (!model.deleteComponent(name))
        return host.report(2, upperCase(command.field(0)) + ": component " + upperCase(name) + " is not defined.");
    return 0;
}

// ---- Attributes, deletion, moves ----

// areaAttributes --
//   aatt,MAT,REAL,TYPE: the material of the selected areas (blank: kept).
int areaAttributes(SimHost &host, const Command &command)
{
    // A blank MAT ends the command at once. REAL and TYPE are not read in either case.
    if (command.field(1).empty())
        return 0;
    int material;
    if (!integerField(host, command, 1, 0, material))
        return 3;
    // Zero is accepted as a material; only negative numbers are refused.
    if (material < 0)
        return host.report(3, "AATT: material " + command.field(1) + " is not valid.");
    host.geometry.setMaterial(host.geometry.selected(EntityType::Area), material);
    return 0;
}

// deleteEntities --
//   adel,NA1,NA2,NINC,KSWP; ldel,NL1,NL2,NINC,KSWP; kdel,NP1,NP2,NINC.
int deleteEntities(SimHost &host, const Command &command)
{
    std::string word = upperCase(command.field(0));
    // As in selectEntities, the word picks the kind, and anything but ADEL and LDEL means
    // keypoints.
    EntityType type = word == "ADEL" ? EntityType::Area : word == "LDEL" ? EntityType::Line : EntityType::Keypoint;
    std::vector<int> numbers;
    if (!namedEntities(host, command, 1, type, numbers))
        return 3;
    int sweep = 0;
    // kdel has no KSWP, so its field 4 is not even evaluated. For areas and lines only the value 1
    // sweeps; other numbers count as no sweep.
    if (type != EntityType::Keypoint && !integerField(host, command, 4, 0, sweep))
        return 3;
    GeometryModel &model = host.geometry;
    // Each deletion returns how many of the named entities it had to keep because something else
    // still uses them. If two of five lines named in ldel still bound areas, kept is 2 and the
    // user is warned about those two.
    size_t kept = type == EntityType::Area ? model.deleteAreas(numbers, sweep == 1)
                  : type == EntityType::Line ? model.deleteCurves(numbers, sweep == 1)
                                             : model.deleteKeypoints(numbers);
    if (kept > 0)
        return host.report(2, word + ": " + std::to_string(kept) + " " + pluralName(type) + " are still used by " +
                                  (type == EntityType::Line ? "areas" : "lines") + " and were not deleted.");
    return 0;
}

// generateAreas --
//   agen,ITIME,NA1,NA2,NINC,DX,DY,DZ,KINC,NOELEM,IMOVE with IMOVE 1: moves
//   the areas with their lines and keypoints. Copies are not modelled.
int generateAreas(SimHost &host, const Command &command)
{
    int move;
    // IMOVE is field 10. Left blank it reads 0, which asks for copies and is refused. ITIME, KINC
    // and NOELEM are not read.
    if (!integerField(host, command, 10, 0, move))
        return 3;
    if (move != 1)
        return host.report(3, "AGEN: only moving areas (IMOVE = 1) is modelled by this host; copies are not.");
    std::vector<int> numbers;
    double dx, dy, dz;
    // Every field is read before anything moves, so an error in DZ leaves the model as it was.
    // Blank distances are 0.
    if (!namedEntities(host, command, 2, EntityType::Area, numbers) || !host.numberField(command, 5, 0, dx) ||
        !host.numberField(command, 6, 0, dy) || !host.numberField(command, 7, 0, dz))
        return 3;
    host.geometry.moveAreas(numbers, dx, dy, dz);
    return 0;
}

// ---- Plots ----

int plotOptionNumber(SimHost &host, const Command &command)
{
    // Labels other than MAT are accepted without effect, so input files that set them still run.
    // /pnum,mat with a blank key turns the material colours off.
    if (equalsNoCase(command.field(1), "MAT")) {
        int key;
        if (!integerField(host, command, 2, 0, key))
            return 3;
        host.geometry.plotOptions.materialColours = key != 0;
    }
    return 0;
}

// The key is stored as given, with no check beyond the one in integerField; a blank key stores 0.
int plotNumbering(SimHost &host, const Command &command)
{
    int key;
    if (!integerField(host, command, 1, 0, key))
        return 3;
    host.geometry.plotOptions.numberKey = key;
    return 0;
}

// The direction is taken from fields 2 to 4, and field 1 is not read. Blank fields give 0, 0, 1,
// so a bare /view looks along the z axis.
int plotView(SimHost &host, const Command &command)
{
    Point3 &view = host.geometry.plotOptions.view;
    if (!host.numberField(command, 2, 0, view.x) || !host.numberField(command, 3, 0, view.y) ||
        !host.numberField(command, 4, 1, view.z))
        return 3;
    return 0;
}

// plotEntities --
//   aplot, lplot, kplot [,N1,N2,NINC]: a picture of the selected (or named)
//   entities in the next file velkorNNN.svg of the working directory.
int plotEntities(SimHost &host, const Command &command)
{
    std::string word = upperCase(command.field(0));
    EntityType type = word == "APLOT" ? EntityType::Area : word == "LPLOT" ? EntityType::Line : EntityType::Keypoint;
    std::vector<int> numbers;
    // A blank first field means the selection here. It must be tested first, since namedEntities
    // reports an error for a blank.
    if (command.field(1).empty())
        numbers = host.geometry.selected(type);
    else if (!namedEntities(host, command, 1, type, numbers))
        return 3;
    PlotOptions &options = host.geometry.plotOptions;
    char name[32];
    // The number has at least three digits, so 7 gives velkor007.svg. The remainder limits it to
    // six digits, which keeps the name well within the buffer; after 999999 the names start again
    // at 000.
    std::snprintf(name, sizeof name, "velkor%03d.svg", options.nextFile % 1000000);
    std::string error;
    if (!writeSvgPlot(host.geometry, type, numbers, name, error))
        return host.report(3, word + ": cannot write the plot file " + name + ": " + error + ".");
    // Counted up only after a successful write, so a failed plot leaves its number to the next
    // one.
    ++options.nextFile;
    // The file is the stand-in's graphics window: name it even under /nopr.
    host.output(std::string("PLOT FILE: ") + name + "\n");
    return 0;
}

// Maps command words to handlers. Words that share a handler are told apart in it by field 0,
// where the kind matters; CMDELE and CMDEL differ only in the message.
const CommandEntry kCommands[] = {
    {"NUMOFF", numberOffset},
    {"ASEL", selectEntities},
    {"LSEL", selectEntities},
    {"KSEL", selectEntities},
    {"ALLSEL", selectEverything},
    {"CM", defineComponent},
    {"CMGRP", defineGroup},
    {"CMSEL", selectComponent},
    {"CMDELE", deleteComponent},
    {"CMDEL", deleteComponent},
    {"AATT", areaAttributes},
    {"ADEL", deleteEntities},
    {"LDEL", deleteEntities},
    {"KDEL", deleteEntities},
    {"AGEN", generateAreas},
    {"/PNUM", plotOptionNumber},
    {"/NUM", plotNumbering},
    {"/VIEW", plotView},
    {"APLOT", plotEntities},
    {"LPLOT", plotEntities},
    {"KPLOT", plotEntities},
};

} // namespace

// The span refers to the static table, which lives as long as the program, so the caller has
// nothing to copy or free.
std::span<const CommandEntry> geometryCommands() { return kCommands; }

} // namespace velsim
