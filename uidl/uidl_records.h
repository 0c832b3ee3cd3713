// uidl_records.h --
//
//	Records and routines shared by the parts of the UIDL converter: the
//	run state and its counters, the block record that is reused for every
//	block of a file, the line reader, and the folded comparisons. Every
//	text limit of the converter is stated here.

#ifndef UIDL_RECORDS_H
#define UIDL_RECORDS_H

#include <cstdio>

// Texts: names and lines hold at most 255 characters plus the NUL.
enum { UIDL_TEXT_SIZE = 256, UIDL_TEXT_MAX = 255 };

// List limits of one block.
enum {
    UIDL_MAX_ENTRY_COMMANDS = 3000,
    UIDL_MAX_FILTERS = 500,
    UIDL_MAX_ITEMS = 500,
    UIDL_MAX_CONTROLS = 500,
    UIDL_MAX_SECTION_ENTRIES = 3000,
    UIDL_MAX_CALLS = 1000
};

struct BlockCounters {
    int functional_dialogs;
    int menus;
    int helps;              // no block kind counts here; always reported 0
    int functional_pickers;
    int unknowns;
};

struct ConverterRun {
    int log_to_file;
    int log_to_display;
    int file_given;
    int list_given;
    char error_log_name[UIDL_TEXT_SIZE];
    char file_name[UIDL_TEXT_SIZE];
    char list_name[UIDL_TEXT_SIZE];
    FILE *error_log;
    int return_code;
    BlockCounters run_totals;
    BlockCounters file_counts;
    int error_count;
    int warning_count;
    char message[UIDL_TEXT_SIZE];
};

// The one run of the process.
ConverterRun &converter_run();

enum BlockKind {
    BLOCK_UNKNOWN = 0,
    BLOCK_FINISH = 1,
    BLOCK_FUNCTION = 2,
    BLOCK_HELP = 3,
    BLOCK_HIDDEN = 4,
    BLOCK_MENU = 5,
    BLOCK_PICKER = 6
};

enum ItemKind {
    ITEM_FUNCTION = 1,
    ITEM_HEADING = 2,
    ITEM_MENU = 3,
    ITEM_SEPARATOR = 4
};

enum FieldType {
    FIELD_CHARACTER = 1,
    FIELD_FILE = 2,
    FIELD_HIDDEN = 3,
    FIELD_LABEL = 4,
    FIELD_LIST = 5,
    FIELD_LOGICAL = 6,
    FIELD_NUMERIC = 7,
    FIELD_PICKING = 8,
    FIELD_SEPARATOR = 9
};

// A list of owned texts (malloc'd) that never holds more than limit.
struct TextList {
    char **texts;
    int count;
    int capacity;
};

struct UidlMenuItem {
    ItemKind kind;
    char *text;             // null for a separator
    TextList keyword_filters;
    TextList product_filters;
};

struct UidlControl {
    int field_count;
};

struct UidlBlock {
    BlockKind kind;
    char *internal_name;
    char *menu_string;
    TextList entry_commands;
    TextList keyword_filters;
    TextList product_filters;
    int immediate_action;
    UidlMenuItem *items;
    int item_count;
    UidlControl *controls;
    int control_count;
    int call_count;
    int visible_dialog;
};

// Input of one UIDL file: the line being examined and whether the file
// has ended (no current line then).
struct UidlReader {
    FILE *in;
    char line[UIDL_TEXT_SIZE];
    int ended;
};

// Text helpers (uidl_text.cpp).
int fold_compare(const char *a, const char *b);
int fold_compare_n(const char *a, const char *b, size_t n);
int fold_prefix(const char *text, const char *keyword);
int read_line(FILE *in, char *buffer, int *cut);
const char *skip_blanks(const char *text);
size_t token_length(const char *text);
const char *rest_of_line(const char *token);
char *copy_text(const char *text, size_t length);
int text_list_add(TextList *list, const char *text, int limit);
void text_list_take(TextList *to, TextList *from);
void text_list_clear(TextList *list);

// Driver and logging (uidl_driver.cpp).
#if defined(__GNUC__)
#define UIDL_FORMAT __attribute__((format(printf, 3, 4)))
#else
#define UIDL_FORMAT
#endif
void log_error(const char *source, const char *routine, const char *format, ...) UIDL_FORMAT;
void log_warning(const char *source, const char *routine, const char *format, ...) UIDL_FORMAT;
void echo_to_log(const char *text);
void report_failure(const char *before, const char *name, const char *after);
void print_file_report(const BlockCounters *counts);

// Reading (uidl_file.cpp, uidl_body.cpp).
int read_file(const char *name);
int next_line(UidlReader *reader);
void buffer_in_header_data(UidlReader *reader, UidlBlock *block);
void buffer_in_data_controls(UidlReader *reader, UidlBlock *block);
void buffer_dlg_control(UidlBlock *block, char **entries, int count);
int classify_field(char **entries, int count, int position);
void empty_block(UidlBlock *block);

// Tcl generation (uidl_tcl.cpp).
void generate_block(FILE *out, const UidlBlock *block);

#endif
