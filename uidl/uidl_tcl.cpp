// uidl_tcl.cpp --
//
//	DURIZ Tcl generation: writes the uidlmenu procedure of each menu entry
//	(and the uidlexec procedure of a menu with entry commands) inside the
//	namespace ::duriz::uidlmenu::uidlmenuItems. The menu system calls a
//	uidlmenu procedure with name 1 for the entry's branch descriptor and
//	with name 0 for the descriptors of its children; a heading or a head
//	function gets a group procedure of its own, whose HEAD tag makes the
//	parent skip the entries the group lists.

#include "uidl_records.h"

#include <tcl.h>

#include <cstring>

// The fixed texts. Each "%s" takes, in order, the values the step names.

static const char UIDLEXEC_OPEN[] =
    "   proc uidlexec(%s) {args} {\n"
    "      global env\n";
static const char UIDLEXEC_LINE[] =
    "      vel_sendcommand %s\n";
static const char UIDLEXEC_CLOSE[] =
    "   }\n";

static const char ROOT_PROC[] =
    "   proc uidlmenu(%s) { top {name 0} {level 0} } {\n"
    "      global env\n"
    "      set level 0\n";

static const char MENU_PROC[] =
    "   proc uidlmenu(%s) { top {name 0} {level {}}} {\n"
    "      global env\n"
    "      incr level\n"
    "      set str [::msgcat::mc \"%s\"]\n"
    "      set branchName [list %s__$top \"$str\" [list branch headlevel__$level] {}]\n";

// Also the procedure of a head function's group.
static const char DIALOG_PROC[] =
    "   proc uidlmenu(%s) { top {name 0} {level {}} } {\n"
    "      global env\n"
    "      incr level\n";

static const char GROUP_PROC[] =
    "   proc uidlmenu(%s) {top {name 0} {level {}}} {\n"
    "      global env\n"
    "      incr level\n";

static const char LABEL[] =
    "      set str [::msgcat::mc \"%s\"]\n";
static const char BRANCH_HEAD[] =
    "      set branchName [list %s__$top \"$str\" [list branch HEAD headlevel__$level] {}]\n";
static const char BRANCH[] =
    "      set branchName [list %s__$top \"$str\" [list branch headlevel__$level] {}]\n";
static const char LEAVES[] =
    "      set branchLeafs [list]\n";

static const char PICK_LEAF[] =
    "      if { [info exists env(VELKOR_MENU_UIDL)] && \\\n"
    "            $env(VELKOR_MENU_UIDL) } {\n"
    "         set str \"$str +\"\n"
    "      } else {\n"
    "         set str \"$str\"\n"
    "      }\n"
    "      set branchName [list %s__$top \"$str\" [list leaf leaflevel__$level] pickicon]\n";

static const char DOTS[] =
    "      if { [info exists env(VELKOR_MENU_UIDL)] && \\\n"
    "            $env(VELKOR_MENU_UIDL) } {\n"
    "         set str \"$str ...\"\n"
    "      } else {\n"
    "         set str \"$str\"\n"
    "      }\n";

static const char DLG_LEAF[] =
    "      set branchName [list %s__$top \"$str\" [list leaf leaflevel__$level] dlgicon]\n";

static const char NAME_TEST[] =
    "      if {$name == 1} {\n"
    "         return $branchName;\n"
    "      }\n";

// Ends without a line feed: the node entries follow on its last line.
static const char NODE_LIST_OPEN[] =
    "      set skips [list]\n"
    "      foreach node [list";

// NODE_LOOP in five pieces: its separator variant differs in the HEAD
// test, its head-function variant in the blanks before the last $level.
static const char NODE_LOOP_START[] =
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
static const char NODE_LOOP_HEAD_TEST[] =
    "            if {[lsearch $tags HEAD] != -1} {\n";
static const char NODE_LOOP_HEAD_TEST_SEPARATOR[] =
    "            if { [lsearch $tags HEAD] != -1 } {\n";
static const char NODE_LOOP_GROUP_CALL[] =
    "               if { ![catch {duriz::uidlmenu::uidlmenuItems::uidlmenu([lindex $node 0]) %s 0";
static const char NODE_LOOP_LEVEL[] = " $level";
static const char NODE_LOOP_LEVEL_HEAD_FUNCTION[] = "  $level";
static const char NODE_LOOP_END[] =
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

static const char CLOSE[] =
    "      if { [string match {} $branchLeafs] } {\n"
    "         return -code error\n"
    "      }\n"
    "      return $branchLeafs\n"
    "   }\n";

static const char HEAD_CATCH[] =
    "      if { [catch {duriz::uidlmenu::uidlmenuItems::uidlmenu(%s_HEAD$top) %s $name $level} branchLeafs] } {\n"
    "         return -code error\n"
    "      }\n";

enum NodeLoopVariant { LOOP_PLAIN, LOOP_SEPARATOR, LOOP_HEAD_FUNCTION };

// put --
//	Appends the fixed text to text with each "%s" replaced, in order, by
//	the values; the values are copied as they are.
static void put(Tcl_DString *text, const char *fixed, const char *value1 = nullptr,
                const char *value2 = nullptr, const char *value3 = nullptr)
{
    const char *values[] = {value1, value2, value3};
    int next = 0;
    const char *p = fixed;
    for (const char *mark; (mark = std::strstr(p, "%s")) != nullptr; p = mark + 2) {
        Tcl_DStringAppend(text, p, static_cast<int>(mark - p));
        Tcl_DStringAppend(text, values[next++], -1);
    }
    Tcl_DStringAppend(text, p, -1);
}

// proc_key --
//	The procedure key of text: every '&' turned into 'n', blanks removed.
static void proc_key(Tcl_DString *key, const char *text)
{
    Tcl_DStringInit(key);
    for (const char *p = text; *p != '\0'; p++) {
        if (*p != ' ') {
            char c = *p == '&' ? 'n' : *p;
            Tcl_DStringAppend(key, &c, 1);
        }
    }
}

// 1 when key has '-' as its fifth and as its last character.
static int head_key(const char *key)
{
    size_t length = std::strlen(key);
    return length >= 5 && key[4] == '-' && key[length - 1] == '-';
}

// One list of the filter test: any failing filter makes the procedure
// raise an error.
static void filter_list_test(Tcl_DString *text, const TextList *filters, const char *type)
{
    if (filters->count == 0) {
        return;
    }
    Tcl_DStringAppend(text, "      if {", -1);
    for (int i = 0; i < filters->count; i++) {
        const char *filter = filters->texts[i];
        if (i > 0) {
            Tcl_DStringAppend(text, " || ", -1);
        }
        Tcl_DStringAppend(text, "![vel_getfilter ", -1);
        Tcl_DStringAppend(text, type, -1);
        Tcl_DStringAppend(text, " ", -1);
        Tcl_DStringAppend(text, filter[0] == '#' ? filter + 1 : filter, -1);
        Tcl_DStringAppend(text, "]", -1);
    }
    Tcl_DStringAppend(text, "} {\n         return -code error\n      }\n", -1);
}

static void filter_test(Tcl_DString *text, const TextList *keyword, const TextList *product)
{
    filter_list_test(text, keyword, "0");
    filter_list_test(text, product, "1");
}

// node_entry --
//	Appends the node entry of a child with node key key and the item's
//	filters (each with its type, 0 keyword or 1 product).
static void node_entry(Tcl_DString *text, const char *key, const UidlMenuItem *item)
{
    const TextList *lists[] = {&item->keyword_filters, &item->product_filters};
    if (lists[0]->count == 0 && lists[1]->count == 0) {
        put(text, " %s", key);
        return;
    }
    put(text, " [list %s [list ", key);
    for (int type = 0; type < 2; type++) {
        for (int i = 0; i < lists[type]->count; i++) {
            put(text, type == 0 ? " [list %s 0]" : " [list %s 1]", lists[type]->texts[i]);
        }
    }
    Tcl_DStringAppend(text, "]]", -1);
}

// node_loop --
//	Appends the loop over the node entries of the procedure with key key.
static void node_loop(Tcl_DString *text, const char *key, NodeLoopVariant variant)
{
    put(text, NODE_LOOP_START, key);
    put(text, variant == LOOP_SEPARATOR ? NODE_LOOP_HEAD_TEST_SEPARATOR : NODE_LOOP_HEAD_TEST);
    put(text, NODE_LOOP_GROUP_CALL, key);
    put(text, variant == LOOP_HEAD_FUNCTION ? NODE_LOOP_LEVEL_HEAD_FUNCTION : NODE_LOOP_LEVEL);
    put(text, NODE_LOOP_END);
}

// The generator's texts for one block.
struct MenuText {
    Tcl_DString head;
    Tcl_DString tail;
    Tcl_DString nodes;
    Tcl_DString groups;
    Tcl_DString group_key;
    int group_open;
};

// Closes the open group procedure, if any.
static void close_group(MenuText *menu, NodeLoopVariant variant)
{
    if (menu->group_open) {
        node_loop(&menu->groups, Tcl_DStringValue(&menu->group_key), variant);
        put(&menu->groups, CLOSE);
        menu->group_open = 0;
    }
}

// open_group --
//	Starts the group procedure with key group_key (already set) for item:
//	fixed is GROUP_PROC or DIALOG_PROC, branch BRANCH_HEAD or BRANCH.
static void open_group(MenuText *menu, const UidlMenuItem *item, const char *fixed,
                       const char *label, const char *branch)
{
    const char *key = Tcl_DStringValue(&menu->group_key);
    put(&menu->groups, fixed, key);
    put(&menu->groups, LABEL, label);
    put(&menu->groups, branch, key);
    put(&menu->groups, LEAVES);
    filter_test(&menu->groups, &item->keyword_filters, &item->product_filters);
    put(&menu->groups, NAME_TEST);
    put(&menu->groups, NODE_LIST_OPEN);
    menu->group_open = 1;
}

// strip_ends --
//	text without its first and last characters; empty for a text shorter
//	than two characters.
static void strip_ends(Tcl_DString *inner, const char *text)
{
    Tcl_DStringInit(inner);
    size_t length = std::strlen(text);
    if (length >= 2) {
        Tcl_DStringAppend(inner, text + 1, static_cast<int>(length - 2));
    }
}

// heading_label --
//	The label of a heading: its text without the first and last
//	characters, or "NeverSeen" unchanged.
static void heading_label(Tcl_DString *label, const char *text)
{
    if (fold_compare(text, "neverseen") == 0) {
        Tcl_DStringInit(label);
        Tcl_DStringAppend(label, text, -1);
    } else {
        strip_ends(label, text);
    }
}

// menu_item_text --
//	Adds the item to the menu's node list and to its groups.
static void menu_item_text(MenuText *menu, const char *key, const UidlMenuItem *item)
{
    Tcl_DString t;
    proc_key(&t, item->text == nullptr ? "" : item->text);
    const char *itemKey = Tcl_DStringValue(&t);

    if (item->kind == ITEM_SEPARATOR) {
        close_group(menu, LOOP_SEPARATOR);
    } else if (item->kind == ITEM_HEADING) {
        Tcl_DString nodeKey;
        Tcl_DStringInit(&nodeKey);
        put(&nodeKey, "%s_%s", key, itemKey);
        node_entry(&menu->nodes, Tcl_DStringValue(&nodeKey), item);
        close_group(menu, LOOP_PLAIN);
        Tcl_DStringFree(&menu->group_key);
        Tcl_DStringAppend(&menu->group_key, Tcl_DStringValue(&nodeKey), -1);
        Tcl_DString label;
        heading_label(&label, item->text);
        open_group(menu, item, GROUP_PROC, Tcl_DStringValue(&label), BRANCH_HEAD);
        Tcl_DStringFree(&label);
        Tcl_DStringFree(&nodeKey);
    } else if (head_key(itemKey)) {
        node_entry(&menu->nodes, itemKey, item);
        close_group(menu, LOOP_HEAD_FUNCTION);
        Tcl_DStringFree(&menu->group_key);
        put(&menu->group_key, "%s_HEAD%s", itemKey, key);
        open_group(menu, item, DIALOG_PROC, item->text, BRANCH);
    } else {
        node_entry(&menu->nodes, itemKey, item);
        if (menu->group_open) {
            node_entry(&menu->groups, itemKey, item);
        }
    }
    Tcl_DStringFree(&t);
}

static void write_text(FILE *out, Tcl_DString *text)
{
    std::fwrite(Tcl_DStringValue(text), 1, Tcl_DStringLength(text), out);
}

// generate_menu --
//	Writes the uidlexec procedure of the menu (when it has entry
//	commands), its uidlmenu procedure and the procedures of its groups.
static void generate_menu(FILE *out, const UidlBlock *block, const char *key)
{
    if (block->entry_commands.count > 0) {
        Tcl_DString exec;
        Tcl_DStringInit(&exec);
        put(&exec, UIDLEXEC_OPEN, key);
        for (int i = 0; i < block->entry_commands.count; i++) {
            put(&exec, UIDLEXEC_LINE, block->entry_commands.texts[i]);
        }
        put(&exec, UIDLEXEC_CLOSE);
        write_text(out, &exec);
        Tcl_DStringFree(&exec);
    }

    MenuText menu;
    Tcl_DStringInit(&menu.head);
    Tcl_DStringInit(&menu.tail);
    Tcl_DStringInit(&menu.nodes);
    Tcl_DStringInit(&menu.groups);
    Tcl_DStringInit(&menu.group_key);
    menu.group_open = 0;

    if (std::strcmp(key, "Root") == 0) {
        put(&menu.head, ROOT_PROC, key);
    } else {
        put(&menu.head, MENU_PROC, key, block->menu_string, key);
    }
    put(&menu.head, LEAVES);
    filter_test(&menu.head, &block->keyword_filters, &block->product_filters);
    put(&menu.head, NAME_TEST);

    for (int i = 0; i < block->item_count; i++) {
        menu_item_text(&menu, key, &block->items[i]);
    }
    if (Tcl_DStringLength(&menu.nodes) > 0) {
        put(&menu.tail, NODE_LIST_OPEN);
        Tcl_DStringAppend(&menu.tail, Tcl_DStringValue(&menu.nodes), Tcl_DStringLength(&menu.nodes));
        node_loop(&menu.tail, key, LOOP_PLAIN);
    }
    put(&menu.tail, CLOSE);
    close_group(&menu, LOOP_PLAIN);
    put(&menu.tail, "\n\n");

    write_text(out, &menu.head);
    write_text(out, &menu.tail);
    write_text(out, &menu.groups);
    Tcl_DStringFree(&menu.head);
    Tcl_DStringFree(&menu.tail);
    Tcl_DStringFree(&menu.nodes);
    Tcl_DStringFree(&menu.groups);
    Tcl_DStringFree(&menu.group_key);
}

// plain_action --
//	1 for a dialog that runs at once without showing anything: no field,
//	no call, an immediate type and not visible.
static int plain_action(const UidlBlock *block)
{
    for (int i = 0; i < block->control_count; i++) {
        if (block->controls[i].field_count > 0) {
            return 0;
        }
    }
    return block->call_count == 0 && block->immediate_action && !block->visible_dialog;
}

// generate_dialog --
//	Writes the uidlmenu procedure of a functional or picking dialog; a head
//	dialog lists the group of its head function.
static void generate_dialog(FILE *out, const UidlBlock *block, const char *key)
{
    const char *label = block->menu_string;
    int head = block->kind == BLOCK_FUNCTION && !block->visible_dialog && head_key(key);
    Tcl_DString text;
    Tcl_DStringInit(&text);
    if (std::strcmp(key, "Root") == 0) {
        put(&text, ROOT_PROC, key);
    } else {
        put(&text, DIALOG_PROC, key);
        if (head) {
            Tcl_DString inner;
            strip_ends(&inner, label);
            put(&text, LABEL, Tcl_DStringValue(&inner));
            put(&text, BRANCH_HEAD, key);
            Tcl_DStringFree(&inner);
        } else if (block->kind == BLOCK_PICKER) {
            put(&text, LABEL, label);
            put(&text, PICK_LEAF, key);
        } else {
            put(&text, LABEL, label);
            if (label[0] != '\0' && !plain_action(block)) {
                put(&text, DOTS);
            }
            put(&text, DLG_LEAF, key);
        }
    }
    put(&text, LEAVES);
    filter_test(&text, &block->keyword_filters, &block->product_filters);
    put(&text, NAME_TEST);
    if (head) {
        put(&text, HEAD_CATCH, key, key);
    }
    put(&text, CLOSE);
    put(&text, "\n\n");
    write_text(out, &text);
    Tcl_DStringFree(&text);
}

// generate_block --
//	Writes the Tcl text of the block; nothing for a block without label or
//	name, nor for a menu with an empty name.
void generate_block(FILE *out, const UidlBlock *block)
{
    if (block->menu_string == nullptr || block->internal_name == nullptr) {
        return;
    }
    if (block->kind == BLOCK_MENU && block->internal_name[0] == '\0') {
        return;
    }
    Tcl_DString key;
    proc_key(&key, block->internal_name);
    if (block->kind == BLOCK_MENU) {
        generate_menu(out, block, Tcl_DStringValue(&key));
    } else {
        generate_dialog(out, block, Tcl_DStringValue(&key));
    }
    Tcl_DStringFree(&key);
}
