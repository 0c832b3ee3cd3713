// cimod_command.cpp --
//
//	~CIMOD: manages the CIF layers that ~CIFIN left in the host. The layers
//	exist only as host parameters (_ciflays, _cifmat, _ciflthk, _cifsub,
//	_numciflays) and components (a_N, l_N, k_N and the group N), so every
//	change is made with host commands. Before any change the command checks
//	that the user has not given the imported areas other materials since
//	they were last recorded.

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "cif_commands.h"
#include "host_arrays.h"
#include "host_requests.h"
#include "layer_names.h"
#include "platform.h"
#include "velkor_api.h"

namespace cifimport {

namespace {

enum Option { kNoOption = 0, kDeleteLayer = 1, kPlotLayer = 2, kEditLayer = 5, kLayerStatus = 20 };
enum EditItem { kNoItem = 0, kLayerName = 10, kLayerMaterial = 11, kLayerOffset = 12 };

constexpr size_t kNewValueLimit = 79;

struct CimodRequest {
    int option = kNoOption;
    int position = 0;
    int item = kNoItem;
    std::string value;
};

std::string layerNameAt(int position) { return evaluateText(formatText("_ciflays(%d)", position)); }

// closeGapAt --
//   Moves the layers above position down one place and drops the last.
void closeGapAt(int position, int count)
{
    for (int j = position; j <= count - 1; ++j) {
        sendCommand("_ciflays(%d) = _ciflays(%d)", j, j + 1);
        sendCommand("_cifmat(%d) = _cifmat(%d)", j, j + 1);
        sendCommand("_ciflthk(%d) = _ciflthk(%d)", j, j + 1);
        sendCommand("_cifsub(%d) = _cifsub(%d)", j, j + 1);
    }
    sendCommand("_ciflays(%d) = ' '\n", count);
    sendCommand("_numciflays = %d\n", count - 1);
}

// deleteLayerComponents --
//   Deletes the layer's group and the area, line and keypoint components
//   it is made of; the entities themselves stay.
void deleteLayerComponents(const std::string &name)
{
    sendCommand("cmdel,%s", layerGroupName(name).c_str());
    sendCommand("cmdel,a_%s", name.c_str());
    sendCommand("cmdel,l_%s", name.c_str());
    sendCommand("cmdel,k_%s", name.c_str());
}

void saveSelection()
{
    sendCommand("cm,_aciftemp,area");
    sendCommand("cm,_lciftemp,line");
    sendCommand("cm,_kciftemp,kp");
}

void restoreSelection()
{
    sendCommand("cmsel,s,_aciftemp");
    sendCommand("cmsel,s,_lciftemp");
    sendCommand("cmsel,s,_kciftemp");
}

// selectLayers --
//   Selects exactly the areas, lines and keypoints of the layers at the
//   given positions: nothing first, then each layer's group. A group the
//   host does not have (its layer was imported under a name the host
//   refused, or the table holds a cut name) must not leave everything
//   selected for a delete or an edit: false, after a level-3 error, with
//   nothing or only some of the layers selected.
bool selectLayers(const std::vector<int> &positions)
{
    for (const char *line : {"asel,none", "lsel,none", "ksel,none"}) sendCommand("%s", line);
    bool first = true;
    for (int position : positions) {
        std::string name = layerNameAt(position);
        std::string group = layerGroupName(name);
        if (!sendCommandTaken("cmsel,%s,%s", first ? "s" : "a", group.c_str())) {
            sendError(formatText("CIF Layer %d, Named %s, Has No Component %s in the Model, "
                                 "~CIMOD Command Ignored",
                                 position, name.c_str(), group.c_str())
                          .c_str());
            return false;
        }
        first = false;
    }
    return true;
}

// decimalValue --
//   The new value of an offset edit as a decimal number: the whole text,
//   finite. False, after a level-3 error, for anything else.
bool decimalValue(const std::string &value, double *number)
{
    std::string text = trimBlanks(value);
    char *end = nullptr;
    *number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(*number)) {
        sendError(formatText("Invalid New Value %s for ~cimod,edit,number,item,newVal", value.c_str()).c_str());
        return false;
    }
    return true;
}

// assignNewValue --
//   Sends an assignment of the new value; false, after a level-3 error,
//   when the host refused it.
bool assignNewValue(const char *array, int position, const std::string &value)
{
    if (sendCommandTaken("%s(%d) = %s", array, position, value.c_str())) return true;
    sendError(formatText("Invalid New Value %s for ~cimod,edit,number,item,newVal", value.c_str()).c_str());
    return false;
}

// layerOfMaterial --
//   The layer position a recorded material stands for: the position whose
//   _cifmat holds it (after an import material i is position i, but edits
//   and removed layers move them apart), else the position of that number.
//   A material that names no position gives 0.
int layerOfMaterial(int material, int n, const std::vector<double> &layerMaterials)
{
    for (int i = 0; i < n; ++i)
        if (truncatedInt(layerMaterials[static_cast<size_t>(i)]) == material) return i + 1;
    return material >= 1 && material <= n ? material : 0;
}

// checkLayerTable --
//   checkLayerTable: removes from the table every layer whose areas changed
//   material since they were recorded. Returns whether it removed any.
bool checkLayerTable()
{
    int n = truncatedInt(evaluateNumber("_numciflays"));
    sendCommand("/nopr");
    saveSelection();
    sendCommand("asel,u,,,all");
    for (int i = 1; i <= n; ++i) sendCommandCut(19, "cmsel,a,a_%s", layerNameAt(i).c_str());
    sendCommand("*get,_nma,area,,num,max");
    int m = truncatedInt(evaluateNumber("_nma"));
    // Without areas the host refuses arrays of no elements.
    if (m >= 1) {
        for (const char *line : {"*dim,_ciftmp,,_nma", "*dim,_cifmsk,,_nma", "*vget,_cifmsk(1),area,1,asel",
                                 "*vmask,_cifmsk(1)", "*vget,_ciftmp(1),area,1,attr,mat"})
            sendCommand("%s", line);
    }
    for (const char *line : {"_nma=", "_cifmsk="}) sendCommand("%s", line);

    size_t areas = m > 0 ? static_cast<size_t>(m) : 0;
    std::vector<double> recorded = copyHostArray("_cifam", areas);
    std::vector<double> current = copyHostArray("_ciftmp", areas);
    std::vector<double> layerMaterials = copyHostArray("_cifmat", n > 0 ? static_cast<size_t>(n) : 0);
    std::vector<bool> altered(static_cast<size_t>(std::max(n, 0)) + 1, false);
    for (size_t j = 0; j < areas; ++j) {
        int material = truncatedInt(recorded[j]);
        if (material != 0 && material != truncatedInt(current[j]))
            altered[static_cast<size_t>(layerOfMaterial(material, n, layerMaterials))] = true;
    }

    bool removed = false;
    int count = n;
    for (int i = n; i >= 1; --i) {
        if (!altered[static_cast<size_t>(i)]) continue;
        removed = true;
        sendCommand("_cifbad = 1 ");
        std::string message = formatText("Layer %d was modified, It is no longer a valid CIF Layer", i);
        cVelSendErrorMessage(2, message.c_str());
        std::string name = layerNameAt(i);
        closeGapAt(i, count);
        count -= 1;
        deleteLayerComponents(name);
        cVel_printff("\nCIF Layer %d, Named %s, Removed\n", i, name.c_str());
    }
    // The removed layers' areas are recorded still; left so, they would
    // count as altered again next time, against whichever layer then holds
    // their position.
    if (removed) recordLayerAreas();
    sendCommand("_cifTmp=");
    restoreSelection();
    sendCommand("/go");
    return removed;
}

// parseCimodArguments --
//   parseCimodArguments: option, layer position, edit item and new value.
//   A request it does not recognise gives option 0, after a level-3 error.
//   False, after a level-3 error, when the text or a field is longer than
//   its limit: the command then changes nothing.
bool parseCimodArguments(const char *commandText, CimodRequest &request)
{
    std::string copy;
    if (!prepareCommandCopy("~CIMOD", commandText, false, true, copy)) return false;
    std::vector<std::string> pieces = splitCommandPieces(copy);
    auto piece = [&](size_t n) { return n < pieces.size() ? pieces[n] : std::string(); };

    std::string option;
    if (!expandPercent(trimBlanks(piece(1)), FieldLabel{"~CIMOD", "Option"}, option)) return false;
    option = option.substr(0, 4);
    if (option == "stat") {
        request.option = kLayerStatus;
        request.position = 1;
        return true;
    }
    if (option == "dele") request.option = kDeleteLayer;
    else if (option == "plot") request.option = kPlotLayer;
    else if (option == "edit") request.option = kEditLayer;
    else {
        sendError("Invalid Modification Specified for ~cimod,option,number");
        return true;
    }

    if (pieces.size() > 2) request.position = truncatedInt(evaluateNumber(pieces[2]));
    if (request.option != kEditLayer) return true;

    std::string item = trimBlanks(piece(3));
    if (item.empty()) {
        sendError("Invalid Edit Item Specified for ~cimod,edit,number,item,newVal");
        request.option = kNoOption;
        return true;
    }
    if (!expandPercent(item, FieldLabel{"~CIMOD", "Edit Item"}, item)) return false;
    item = item.substr(0, 3);
    if (item == "lay") request.item = kLayerName;
    else if (item == "mat") request.item = kLayerMaterial;
    else if (item == "off") request.item = kLayerOffset;
    else {
        sendError("Invalid Edit Option Specified for ~cimod,option,number");
        request.option = kNoOption;
        return true;
    }
    // A cut value would be another name, material or offset.
    request.value = piece(4);
    if (request.value.size() > kNewValueLimit) {
        sendError(formatText("New Value Longer Than %zu Characters for ~cimod,edit,number,item,newVal, "
                             "~CIMOD Command Ignored",
                             kNewValueLimit)
                      .c_str());
        return false;
    }
    return true;
}

void deleteLayerAt(int p, int n)
{
    std::string name = layerNameAt(p);
    if (!selectLayers({p})) return;
    for (const char *line : {"adel,all", "ldel,all", "kdel,all", "allsel", "aplot"}) sendCommand("%s", line);
    closeGapAt(p, n);
    cVel_printff("\nCIF Layer %d, Named %s, Deleted\n", p, name.c_str());
}

void plotLayerAt(int p)
{
    std::string name = layerNameAt(p);
    if (!selectLayers({p})) return;
    sendCommand("aplot");
    cVel_printff("\nPlot CIF Layer %d, Named %s \n", p, name.c_str());
}

// validNewLayerName --
//   A new layer name must fit the layer table whole and give the host
//   valid component names.
bool validNewLayerName(const std::string &value)
{
    if (value.size() <= kLayerTableNameLimit && validComponentName("a_" + value)) return true;
    sendError(formatText("Invalid New Layer Name %s for ~cimod,edit,number,lay,newVal: at most %zu "
                         "letters, digits or _",
                         value.c_str(), kLayerTableNameLimit)
                  .c_str());
    return false;
}

void renameLayerAt(int p, const std::string &value)
{
    if (!validNewLayerName(value)) return;
    std::string old = layerNameAt(p);
    if (!selectLayers({p})) return;
    const char *v = value.c_str();
    std::string group = layerGroupName(value);
    sendCommand("_ciflays(%d) = '%s'", p, v);
    sendCommand("cm,a_%s,area\n", v);
    sendCommand("cm,l_%s,line\n", v);
    sendCommand("cm,k_%s,kp\n", v);
    sendCommand("cmgrp,%s,a_%s,l_%s,k_%s\n", group.c_str(), v, v, v);
    deleteLayerComponents(old);
    cVel_printff("\nChange CIF Layer Name in Position %d from %s to %s\n", p, old.c_str(), v);
}

void changeMaterialAt(int p, const std::string &value)
{
    int old = truncatedInt(evaluateNumber(formatText("_cifmat(%d)", p)));
    if (!selectLayers({p}) || !assignNewValue("_cifmat", p, value)) return;
    cVel_printff("\nChange CIF Material Number in Position %d from %d to %s\n", p, old, value.c_str());
    sendCommand("aatt,%s,1,1", value.c_str());
    sendCommand("aplot");
}

void changeOffsetAt(int p, int n, const std::string &value)
{
    double old = evaluateNumber(formatText("_ciflthk(%d)", p));
    double offset = 0;
    if (!decimalValue(value, &offset)) return;
    double delta = offset - old;
    std::vector<int> above;
    for (int i = p + 1; i <= n; ++i) above.push_back(i);
    if (!above.empty() && !selectLayers(above)) return;
    if (!assignNewValue("_ciflthk", p, value)) return;
    if (!above.empty()) sendCommand("agen,,all,,,,,%g,,,1", delta);
    cVel_printff("\nChange CIF Layer Offset in Position %d from %g to %g\n", p, old, offset);
}

// listLayers --
//   The layer table, in "ciflays.stat" for the host to list, and in the
//   host output.
void listLayers(int n)
{
    size_t count = static_cast<size_t>(n);
    std::vector<double> offsets = copyHostArray("_ciflthk", count);
    std::vector<double> materials = copyHostArray("_cifmat", count);

    std::string table = "\n Status of CIF Layers: \n\n"
                        "   Lay #     Layer    Offst    Mat #\n"
                        "   -----     -----    -----    -----\n";
    for (int i = 1; i <= n; ++i) {
        std::string name = layerNameAt(i);
        table += formatText("   %5d %9s %8g %6d", i, name.c_str(), offsets[static_cast<size_t>(i - 1)],
                            truncatedInt(materials[static_cast<size_t>(i - 1)]));
        // A layer whose name the host refuses as a group name has its own.
        if (layerGroupName(name) != name) table += "   group " + layerGroupName(name);
        table += "\n";
    }
    // Written as a new file, whole or not at all: a link of that name is
    // replaced, not written through, and a listing cut short by a full
    // disk is removed rather than left for *uilist to show.
    if (platform::writeNewFile("ciflays.stat", table + "\n\n") != platform::NewFile::written) {
        sendError("Can Not Create the Layer Listing ciflays.stat for ~CIMOD");
        return;
    }
    sendCommand("*uilist,ciflays.stat");
    cVel_printff("%s", table.c_str());
}

// modifyCifLayer --
//   modifyCifLayer: carries out one parsed request.
void modifyCifLayer(const CimodRequest &request)
{
    double layers = evaluateNumber("_numciflays");
    if (layers < 1.0) {
        sendError("No CIF Layers in Databse.  ~cmod not valid");
        return;
    }
    int p = request.position;
    if (p > layers || p < 1) {
        sendError("Invalid CIF Layer Number");
        return;
    }
    int n = truncatedInt(layers);
    sendCommand("/nopr");
    saveSelection();
    switch (request.option) {
    case kDeleteLayer: deleteLayerAt(p, n); break;
    case kPlotLayer: plotLayerAt(p); break;
    case kLayerStatus: listLayers(n); break;
    case kEditLayer:
        if (request.item == kLayerName) renameLayerAt(p, request.value);
        if (request.item == kLayerMaterial) changeMaterialAt(p, request.value);
        if (request.item == kLayerOffset) changeOffsetAt(p, n, request.value);
        break;
    default: break;
    }
    recordLayerAreas();
    restoreSelection();
    sendCommand("/go");
}

} // namespace

int cifmod(const char *commandText)
{
    double route = activeRoute();
    if (route != 17.0) {
        sendError("~CIMOD Only Valid if Issued in PREP7");
        return 1;
    }
    if (checkLayerTable()) {
        sendError("Layer Definitions are Chaneged, ~CIMOD Command Ignored");
        return 1;
    }
    // A text refused for its length is reported once: modifyCifLayer would
    // add that position 0 is no layer.
    CimodRequest request;
    if (parseCimodArguments(commandText, request)) modifyCifLayer(request);
    return 0;
}

} // namespace cifimport
