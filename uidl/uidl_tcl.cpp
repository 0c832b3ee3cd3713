// uidl_tcl.cpp --
//
//	DURIZ Tcl generation: writes the uidlmenu procedure of each menu entry
//	(and the uidlexec procedure of a menu with entry commands) inside the
//	namespace ::duriz::uidlmenu::uidlmenuItems. The menu system calls a
//	uidlmenu procedure with name 1 for the entry's branch descriptor and
//	with name 0 for the descriptors of its children; a heading or a head
//	function gets a group procedure of its own, whose HEAD tag makes the
//	parent skip the entries the group lists.

#include "uidl_tcl.h"

#include "uidl_text.h"

#include <tcl.h>

#include <algorithm>
#include <array>

namespace uidl {

namespace {

// The fixed texts. Each "%s" takes, in order, the values the step names.

constexpr std::string_view kUidlexecOpen =
    "   proc uidlexec(%s) {args} {\n"
    "      global env\n";
constexpr std::string_view kUidlexecLine =
    "      vel_sendcommand %s\n";
constexpr std::string_view kUidlexecClose =
    "   }\n";

constexpr std::string_view kRootProc =
    "   proc uidlmenu(%s) { top {name 0} {level 0} } {\n"
    "      global env\n"
    "      set level 0\n";

constexpr std::string_view kMenuProc =
    "   proc uidlmenu(%s) { top {name 0} {level {}}} {\n"
    "      global env\n"
    "      incr level\n"
    "      set str [::msgcat::mc \"%s\"]\n"
    "      set branchName [list %s__$top \"$str\" [list branch headlevel__$level] {}]\n";

// Also the procedure of a head function's group.
constexpr std::string_view kDialogProc =
    "   proc uidlmenu(%s) { top {name 0} {level {}} } {\n"
    "      global env\n"
    "      incr level\n";

constexpr std::string_view kGroupProc =
    "   proc uidlmenu(%s) {top {name 0} {level {}}} {\n"
    "      global env\n"
    "      incr level\n";

constexpr std::string_view kLabel =
    "      set str [::msgcat::mc \"%s\"]\n";
constexpr std::string_view kBranchHead =
    "      set branchName [list %s__$top \"$str\" [list branch HEAD headlevel__$level] {}]\n";
constexpr std::string_view kBranch =
    "      set branchName [list %s__$top \"$str\" [list branch headlevel__$level] {}]\n";
constexpr std::string_view kLeaves =
    "      set branchLeafs [list]\n";

constexpr std::string_view kPickLeaf =
    "      if { [info exists env(VELKOR_MENU_UIDL)] && \\\n"
    "            $env(VELKOR_MENU_UIDL) } {\n"
    "         set str \"$str +\"\n"
    "      } else {\n"
    "         set str \"$str\"\n"
    "      }\n"
    "      set branchName [list %s__$top \"$str\" [list leaf leaflevel__$level] pickicon]\n";

constexpr std::string_view kDots =
    "      if { [info exists env(VELKOR_MENU_UIDL)] && \\\n"
    "            $env(VELKOR_MENU_UIDL) } {\n"
    "         set str \"$str ...\"\n"
    "      } else {\n"
    "         set str \"$str\"\n"
    "      }\n";

constexpr std::string_view kDlgLeaf =
    "      set branchName [list %s__$top \"$str\" [list leaf leaflevel__$level] dlgicon]\n";

constexpr std::string_view kNameTest =
    "      if {$name == 1} {\n"
    "         return $branchName;\n"
    "      }\n";

// Ends without a line feed: the node entries follow on its last line.
constexpr std::string_view kNodeListOpen =
    "      set skips [list]\n"
    "      foreach node [list";

// NODE_LOOP in five pieces: its separator variant differs in the HEAD
// test, its head-function variant in the blanks before the last $level.
constexpr std::string_view kNodeLoopStart =
    "] {\n"
    "         if { [lsearch $skips [lindex $node 0]] != -1 } {\n"
    "            continue\n"
    "         }\n"
    "         set ignore 0\n"
    "         if { [llength $node] == 2 } {\n"
    "            set filters [lindex $node 1]\n"
    "            foreach filter $filters {\n"
    "               foreach {filt type} $filter {\n"
    "                  if { ![vel_getfilter $type $filt] } {\n"
    "                     set ignore 1\n"
    "                     continue\n"
    "                  }\n"
    "               }\n"
    "            }\n"
    "         }\n"
    "         if {$ignore} { continue }\n"
    "         if {![catch {duriz::uidlmenu::uidlmenuItems::uidlmenu([lindex $node 0]) %s [expr $name+1] $level} branch] && [llength $branch]} {\n"
    "            if { [string match {} $branch] } {\n"
    "               continue\n"
    "            }\n"
    "            set tags [lindex $branch 2]\n";
constexpr std::string_view kNodeLoopHeadTest =
    "            if {[lsearch $tags HEAD] != -1} {\n";
constexpr std::string_view kNodeLoopHeadTestSeparator =
    "            if { [lsearch $tags HEAD] != -1 } {\n";
constexpr std::string_view kNodeLoopGroupCall =
    "               if { ![catch {duriz::uidlmenu::uidlmenuItems::uidlmenu([lindex $node 0]) %s 0";
constexpr std::string_view kNodeLoopLevel = " $level";
constexpr std::string_view kNodeLoopLevelHeadFunction = "  $level";
constexpr std::string_view kNodeLoopEnd =
    "} nodes2] } {\n"
    "                  foreach n $nodes2 {\n"
    "                     regsub (.*)__(.*) [lindex $n 0] {\\1} new\n"
    "                     lappend skips $new\n"
    "                  }\n"
    "               } else {\n"
    "                  continue\n"
    "               }\n"
    "            } else {\n"
    "               set skips [list]\n"
    "            }\n"
    "            lappend branchLeafs $branch\n"
    "         } else {\n"
    "            #puts \"root error $node = $branch\"\n"
    "         }\n"
    "      }\n";

constexpr std::string_view kClose =
    "      if { [string match {} $branchLeafs] } {\n"
    "         return -code error\n"
    "      }\n"
    "      return $branchLeafs\n"
    "   }\n";

constexpr std::string_view kHeadCatch =
    "      if { [catch {duriz::uidlmenu::uidlmenuItems::uidlmenu(%s_HEAD$top) %s $name $level} branchLeafs] } {\n"
    "         return -code error\n"
    "      }\n";

// placeholders --
//   The number of "%s" placeholders in text.
constexpr std::size_t placeholders(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", at + 2)) {
        count++;
    }
    return count;
}

// pieces_of --
//   Text cut at its N placeholders: the N + 1 pieces around them.
template <std::size_t N>
constexpr std::array<std::string_view, N + 1> pieces_of(std::string_view text)
{
    std::array<std::string_view, N + 1> pieces{};
    for (std::size_t i = 0; i < N; i++) {
        std::size_t mark = text.find("%s");
        pieces[i] = text.substr(0, mark);
        text = text.substr(mark + 2);
    }
    pieces[N] = text;
    return pieces;
}

// The pieces of each fixed text, cut when the program is built.
template <const std::string_view &Fixed>
constexpr auto kPieces = pieces_of<placeholders(Fixed)>(Fixed);

// put --
//   Appends the fixed text Fixed to out with each "%s" replaced, in order,
//   by the next of values, copied as they are. That every placeholder has
//   its value is checked when the program is built.
template <const std::string_view &Fixed, class... Values>
void put(std::string &out, const Values &...values)
{
    static_assert(placeholders(Fixed) == sizeof...(Values), "one value for each %s of the text");
    const std::string_view list[] = {std::string_view(values)..., std::string_view()};
    const auto &pieces = kPieces<Fixed>;
    for (std::size_t i = 0; i < sizeof...(Values); i++) {
        out.append(pieces[i]);
        out.append(list[i]);
    }
    out.append(pieces.back());
}

enum NodeLoopVariant { kLoopPlain, kLoopSeparator, kLoopHeadFunction };

// proc_key --
//   The procedure key of text: every '&' turned into 'n', blanks removed.
std::string proc_key(std::string_view text)
{
    std::string key(text.size(), '\0');
    std::size_t length = 0;
    for (char c : text) {
        if (c != ' ') {
            key[length++] = c == '&' ? 'n' : c;
        }
    }
    key.resize(length);
    return key;
}

// head_key --
//   True when key has '-' as its fifth and as its last character.
bool head_key(std::string_view key)
{
    return key.size() >= 5 && key[4] == '-' && key.back() == '-';
}

// filter_list_test --
//   One list of the filter test: any failing filter makes the procedure
//   raise an error. type is "0" for keyword filters, "1" for product
//   filters; a leading '#' of a filter is left out.
void filter_list_test(std::string &text, const std::vector<std::string> &filters, std::string_view type)
{
    if (filters.empty()) {
        return;
    }
    text += "      if {";
    for (std::size_t i = 0; i < filters.size(); i++) {
        std::string_view filter = filters[i];
        if (i > 0) {
            text += " || ";
        }
        text.append("![vel_getfilter ").append(type).append(" ");
        text.append(filter.substr(filter.starts_with('#') ? 1 : 0)).append("]");
    }
    text += "} {\n         return -code error\n      }\n";
}

void filter_test(std::string &text, const std::vector<std::string> &keyword,
                 const std::vector<std::string> &product)
{
    filter_list_test(text, keyword, "0");
    filter_list_test(text, product, "1");
}

// node_entry --
//   Appends the node entry of a child with node key key and the item's
//   filters (each with its type, 0 keyword or 1 product, as written).
void node_entry(std::string &text, std::string_view key, const UidlMenuItem &item)
{
    if (item.keyword_filters.empty() && item.product_filters.empty()) {
        text.append(" ").append(key);
        return;
    }
    text.append(" [list ").append(key).append(" [list ");
    for (const std::string &filter : item.keyword_filters) {
        text.append(" [list ").append(filter).append(" 0]");
    }
    for (const std::string &filter : item.product_filters) {
        text.append(" [list ").append(filter).append(" 1]");
    }
    text += "]]";
}

// node_loop --
//   Appends the loop over the node entries of the procedure with key key.
void node_loop(std::string &text, std::string_view key, NodeLoopVariant variant)
{
    put<kNodeLoopStart>(text, key);
    if (variant == kLoopSeparator) {
        put<kNodeLoopHeadTestSeparator>(text);
    } else {
        put<kNodeLoopHeadTest>(text);
    }
    put<kNodeLoopGroupCall>(text, key);
    if (variant == kLoopHeadFunction) {
        put<kNodeLoopLevelHeadFunction>(text);
    } else {
        put<kNodeLoopLevel>(text);
    }
    put<kNodeLoopEnd>(text);
}

// The generator's texts for one menu block that are written after the
// items have been seen.
struct MenuText {
    std::string nodes;
    std::string groups;
    std::string group_key;
    bool group_open = false;
};

// close_group --
//   Closes the open group procedure, if any.
void close_group(MenuText &menu, NodeLoopVariant variant)
{
    if (menu.group_open) {
        node_loop(menu.groups, menu.group_key, variant);
        put<kClose>(menu.groups);
        menu.group_open = false;
    }
}

// open_group --
//   Starts the group procedure with key group_key (already set) for item: a
//   heading's group or a head function's, with label.
void open_group(MenuText &menu, const UidlMenuItem &item, bool heading, std::string_view label)
{
    const std::string &key = menu.group_key;
    if (heading) {
        put<kGroupProc>(menu.groups, key);
        put<kLabel>(menu.groups, label_word(label));
        put<kBranchHead>(menu.groups, key);
    } else {
        put<kDialogProc>(menu.groups, key);
        put<kLabel>(menu.groups, label_word(label));
        put<kBranch>(menu.groups, key);
    }
    put<kLeaves>(menu.groups);
    filter_test(menu.groups, item.keyword_filters, item.product_filters);
    put<kNameTest>(menu.groups);
    put<kNodeListOpen>(menu.groups);
    menu.group_open = true;
}

// strip_ends --
//   text without its first and last characters; empty for a text shorter
//   than two characters.
std::string_view strip_ends(std::string_view text)
{
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
}

// heading_label --
//   The label of a heading: its text without the first and last
//   characters, or "NeverSeen" unchanged.
std::string_view heading_label(std::string_view text)
{
    return fold_compare(text, "neverseen") == 0 ? text : strip_ends(text);
}

// menu_item_text --
//   Adds the item to the menu's node list and to its groups.
void menu_item_text(MenuText &menu, std::string_view key, const UidlMenuItem &item)
{
    std::string_view text = item.text ? std::string_view(*item.text) : std::string_view();
    std::string itemKey = proc_key(text);

    if (item.kind == ITEM_SEPARATOR) {
        close_group(menu, kLoopSeparator);
    } else if (item.kind == ITEM_HEADING) {
        std::string nodeKey = std::string(key) + "_" + itemKey;
        node_entry(menu.nodes, nodeKey, item);
        close_group(menu, kLoopPlain);
        menu.group_key = nodeKey;
        open_group(menu, item, true, heading_label(text));
    } else if (head_key(itemKey)) {
        node_entry(menu.nodes, itemKey, item);
        close_group(menu, kLoopHeadFunction);
        menu.group_key = itemKey + "_HEAD" + std::string(key);
        open_group(menu, item, false, text);
    } else {
        node_entry(menu.nodes, itemKey, item);
        if (menu.group_open) {
            node_entry(menu.groups, itemKey, item);
        }
    }
}

// generate_menu --
//   Appends the uidlexec procedure of the menu (when it has entry
//   commands), its uidlmenu procedure and the procedures of its groups.
void generate_menu(std::string &out, const UidlBlock &block, const std::string &key)
{
    if (!block.entry_commands.empty()) {
        put<kUidlexecOpen>(out, key);
        for (const std::string &command : block.entry_commands) {
            put<kUidlexecLine>(out, command);
        }
        put<kUidlexecClose>(out);
    }

    if (key == "Root") {
        put<kRootProc>(out, key);
    } else {
        put<kMenuProc>(out, key, label_word(*block.menu_string), key);
    }
    put<kLeaves>(out);
    filter_test(out, block.keyword_filters, block.product_filters);
    put<kNameTest>(out);

    MenuText menu;
    for (const UidlMenuItem &item : block.items) {
        menu_item_text(menu, key, item);
    }
    if (!menu.nodes.empty()) {
        put<kNodeListOpen>(out);
        out += menu.nodes;
        node_loop(out, key, kLoopPlain);
    }
    put<kClose>(out);
    close_group(menu, kLoopPlain);
    out += "\n\n";
    out += menu.groups;
}

// plain_action --
//   True for a dialog that runs at once without showing anything: no
//   field, no call, an immediate type and not visible.
bool plain_action(const UidlBlock &block)
{
    for (const UidlControl &control : block.controls) {
        if (control.field_count > 0) {
            return false;
        }
    }
    return block.call_count == 0 && block.immediate_action && !block.visible_dialog;
}

// generate_dialog --
//   Appends the uidlmenu procedure of a functional or picking dialog; a
//   head dialog lists the group of its head function.
void generate_dialog(std::string &out, const UidlBlock &block, const std::string &key)
{
    const std::string &label = *block.menu_string;
    bool head = block.kind == BLOCK_FUNCTION && !block.visible_dialog && head_key(key);
    if (key == "Root") {
        put<kRootProc>(out, key);
    } else {
        put<kDialogProc>(out, key);
        if (head) {
            put<kLabel>(out, label_word(strip_ends(label)));
            put<kBranchHead>(out, key);
        } else if (block.kind == BLOCK_PICKER) {
            put<kLabel>(out, label_word(label));
            put<kPickLeaf>(out, key);
        } else {
            put<kLabel>(out, label_word(label));
            if (!label.empty() && !plain_action(block)) {
                put<kDots>(out);
            }
            put<kDlgLeaf>(out, key);
        }
    }
    put<kLeaves>(out);
    filter_test(out, block.keyword_filters, block.product_filters);
    put<kNameTest>(out);
    if (head) {
        put<kHeadCatch>(out, key, key);
    }
    put<kClose>(out);
    out += "\n\n";
}

// special_in_quotes --
//   True for the characters that Tcl treats specially in a quoted word
//   inside a braced body.
bool special_in_quotes(char c)
{
    switch (c) {
    case '\\':
    case '"':
    case '[':
    case ']':
    case '$':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

// sound_in_quotes --
//   True when text parses as the contents of a double-quoted word inside
//   a braced procedure body: its braces balance, and its quotes,
//   backslashes, brackets and variable names end where they should.
bool sound_in_quotes(std::string_view text)
{
    Tcl_Parse parse;
    const char *end = nullptr;
    std::string braced = "{" + std::string(text) + "}";
    if (Tcl_ParseBraces(nullptr, braced.c_str(), static_cast<int>(braced.size()), &parse, 0, &end)
        != TCL_OK) {
        return false;
    }
    Tcl_FreeParse(&parse);
    if (end != braced.c_str() + braced.size()) {
        return false;
    }
    std::string quoted = "\"" + std::string(text) + "\"";
    if (Tcl_ParseQuotedString(nullptr, quoted.c_str(), static_cast<int>(quoted.size()), &parse, 0,
                              &end) != TCL_OK) {
        return false;
    }
    Tcl_FreeParse(&parse);
    return end == quoted.c_str() + quoted.size();
}

} // namespace

std::string label_word(std::string_view label)
{
    if (std::none_of(label.begin(), label.end(), special_in_quotes) || sound_in_quotes(label)) {
        return std::string(label);
    }
    std::string word;
    for (char c : label) {
        if (special_in_quotes(c)) {
            word += '\\';
        }
        word += c;
    }
    return word;
}

void generate_block(std::string &out, const UidlBlock &block)
{
    if (!block.menu_string || !block.internal_name) {
        return;
    }
    if (block.kind == BLOCK_MENU && block.internal_name->empty()) {
        return;
    }
    std::string key = proc_key(*block.internal_name);
    if (block.kind == BLOCK_MENU) {
        generate_menu(out, block, key);
    } else {
        generate_dialog(out, block, key);
    }
}

} // namespace uidl
