// uidl_body.cpp --
//
//	Reading of block bodies, up to the ":E" line: the items of a menu with
//	the filters that guard them, and the command sections, "Cal_" lines
//	and options of a dialog. Each command section becomes a dialog
//	control whose fields are classified by their property lines.

#include "uidl_records.h"

#include <cstdlib>
#include <cstring>

static const char bufferFile[] = "UIDLBufferFile";
static const char dlgCtrl[] = "UIDLDlgCtrl";
static const char bodyRoutine[] = "buffer_in_data_controls";
static const char endInControls[] = "Reached End Of File while processing Dialog controls";

// The filters that the next menu item takes over.
struct PendingFilters {
    TextList keyword;
    TextList product;
};

// 1 when the token of length length is keyword, compared folded.
static int token_is(const char *token, size_t length, const char *keyword)
{
    return length == std::strlen(keyword) && fold_compare_n(token, keyword, length) == 0;
}

// Reads the next line; at the end of the file logs that the block ended.
static void next_body_line(UidlReader *reader)
{
    if (!next_line(reader)) {
        log_error(bufferFile, bodyRoutine, "Reached EOF while processing block");
    }
}

// add_item --
//	Appends an item of kind with a copy of length characters of text
//	(text null for none); it takes over the pending filters. Items beyond
//	the 500th, or without storage, are dropped with their filters.
static void add_item(UidlBlock *block, ItemKind kind, const char *text, size_t length,
                     PendingFilters *pending)
{
    int stored = 0;
    if (block->item_count < UIDL_MAX_ITEMS) {
        if ((block->item_count & (block->item_count - 1)) == 0) {
            // Capacity doubles at each power of two.
            size_t capacity = block->item_count == 0 ? 1 : 2 * block->item_count;
            void *grown = std::realloc(block->items, capacity * sizeof(UidlMenuItem));
            if (grown != nullptr) {
                block->items = static_cast<UidlMenuItem *>(grown);
            }
            stored = grown != nullptr;
        } else {
            stored = 1;
        }
    }
    char *copy = nullptr;
    if (stored && text != nullptr) {
        copy = copy_text(text, length);
        stored = copy != nullptr;
    }
    if (stored) {
        UidlMenuItem *item = &block->items[block->item_count++];
        *item = UidlMenuItem{};
        item->kind = kind;
        item->text = copy;
        text_list_take(&item->keyword_filters, &pending->keyword);
        text_list_take(&item->product_filters, &pending->product);
    } else {
        text_list_clear(&pending->keyword);
        text_list_clear(&pending->product);
    }
}

// menu_item --
//	Adds the item that the line with token at token names. Returns 0 when
//	the line is no item.
static int menu_item(UidlBlock *block, const char *token, size_t length, PendingFilters *pending)
{
    if (fold_prefix(token, "-") || fold_prefix(token, "NeverSeen")) {
        add_item(block, ITEM_HEADING, token, std::strlen(token), pending);
    } else if (fold_prefix(token, "Fnc_")) {
        add_item(block, ITEM_FUNCTION, token, std::strlen(token), pending);
    } else if (fold_prefix(token, "Men_")) {
        add_item(block, ITEM_MENU, token + 4, length - 4, pending);
    } else if (fold_prefix(token, "Sep_")) {
        add_item(block, ITEM_SEPARATOR, nullptr, 0, pending);
    } else {
        return 0;
    }
    return 1;
}

// filter_line --
//	A "K_" or "P_" token: "LN" adds the rest of the token to the pending
//	list (beyond 500, or empty, it is dropped), "CM" and "FL" are ignored.
static void filter_line(const char *token, size_t length, TextList *pending, char letter)
{
    const char *kind = token + 2;
    if (fold_compare_n(kind, "CM", 2) == 0 || fold_compare_n(kind, "FL", 2) == 0) {
        return;
    }
    if (fold_compare_n(kind, "LN", 2) != 0) {
        log_error(bufferFile, bodyRoutine, "Unknown:  %c_%.*s", letter,
                  static_cast<int>(length - 2), kind);
        return;
    }
    char filter[UIDL_TEXT_SIZE];
    std::memcpy(filter, token + 4, length - 4);
    filter[length - 4] = '\0';
    if (filter[0] != '\0') {
        text_list_add(pending, filter, UIDL_MAX_FILTERS);
    }
}

// common_keyword --
//	The keywords that menus and dialogs share; the others are logged.
static void common_keyword(const UidlReader *reader, const char *token, size_t length,
                           int dialog, PendingFilters *pending, int *visible)
{
    if (fold_prefix(token, "K_")) {
        filter_line(token, length, &pending->keyword, 'K');
    } else if (fold_prefix(token, "P_")) {
        filter_line(token, length, &pending->product, 'P');
    } else if (token_is(token, length, "Inp_P")) {
        if (dialog) {
            *visible = 0;
        }
    } else if (token_is(token, length, "Fmt_H") || token_is(token, length, "Inp_NoApply")
               || token_is(token, length, "Rmk_") || token_is(token, length, ":S")
               || fold_prefix(token, "!") || fold_prefix(token, ":!")) {
        // Layout and refresh options the generated menus do not use.
    } else {
        log_error(bufferFile, bodyRoutine, "Unknown control:  %s", reader->line);
    }
}

// 1 when the line, leading blanks removed, ends a command section.
static int ends_section(const char *line)
{
    return fold_prefix(line, "Cmd_") || fold_prefix(line, "Cal_") || fold_prefix(line, ":E")
        || fold_prefix(line, "! Exclude_from_paths");
}

// command_section --
//	Reads the command section that the current line (with token at token)
//	opens and hands it to buffer_dlg_control. Leaves the line that ended
//	the section as the current line, or the reader ended.
static void command_section(UidlReader *reader, UidlBlock *block, const char *token, size_t length)
{
    TextList entries{};
    // A "Fld_0" line opens a section without a command and without a field.
    char first[UIDL_TEXT_SIZE];
    size_t kept = token_is(token, length, "Fld_0") ? 0 : length;
    std::memcpy(first, token, kept);
    first[kept] = '\0';
    text_list_add(&entries, first, UIDL_MAX_SECTION_ENTRIES);
    for (;;) {
        if (!next_line(reader)) {
            log_error(bufferFile, bodyRoutine, endInControls);
            break;
        }
        const char *line = skip_blanks(reader->line);
        if (ends_section(line)) {
            break;
        }
        if (entries.count >= UIDL_MAX_SECTION_ENTRIES) {
            log_error(bufferFile, bodyRoutine, "Max number of commands reached");
            break;
        }
        text_list_add(&entries, line, UIDL_MAX_SECTION_ENTRIES);
    }
    buffer_dlg_control(block, entries.texts, entries.count);
    text_list_clear(&entries);
}

// call_lines --
//	Counts the run of "Cal_" lines from the current line on; a refresh
//	call is not counted, nor calls beyond the 1000th.
static void call_lines(UidlReader *reader, UidlBlock *block)
{
    for (;;) {
        const char *token = skip_blanks(reader->line);
        if (!fold_prefix(token, "Cal_")) {
            return;
        }
        if (!token_is(token + 4, token_length(token) - 4, "REFRESH")
            && block->call_count < UIDL_MAX_CALLS) {
            block->call_count++;
        }
        if (!next_line(reader)) {
            log_error(bufferFile, bodyRoutine, endInControls);
            return;
        }
    }
}

// buffer_in_data_controls --
//	Reads the body of the block from the current line up to the line that
//	begins with ":E", which stays the current line (or the reader ended).
void buffer_in_data_controls(UidlReader *reader, UidlBlock *block)
{
    PendingFilters pending{};
    int visible = 1;
    int dialog = block->kind == BLOCK_FUNCTION || block->kind == BLOCK_PICKER;
    while (!reader->ended && !fold_prefix(reader->line, ":E")) {
        const char *token = skip_blanks(reader->line);
        size_t length = token_length(token);
        if (length == 0 || token_is(token, length, ":!") || token_is(token, length, ":S")) {
            next_body_line(reader);
            continue;
        }
        if (block->kind == BLOCK_MENU) {
            if (menu_item(block, token, length, &pending)) {
                next_body_line(reader);
                continue;
            }
        } else if (dialog) {
            if (fold_prefix(token, "Cmd_") || token_is(token, length, "Fld_0")) {
                command_section(reader, block, token, length);
                continue;
            }
            if (fold_prefix(token, "Cal_")) {
                call_lines(reader, block);
                continue;
            }
        } else {
            log_error(bufferFile, bodyRoutine, "Unknown block type");
        }
        common_keyword(reader, token, length, dialog, &pending, &visible);
        next_line(reader);
    }
    text_list_clear(&pending.keyword);
    text_list_clear(&pending.product);
    if (dialog) {
        block->visible_dialog = visible;
    }
}

// The "Typ_" keywords, compared in this order over n characters.
struct FieldRule {
    const char *keyword;
    size_t n;
    FieldType type;
};

static const FieldRule typeRules[] = {
    {"Typ_Char", 8, FIELD_CHARACTER},
    {"Typ_File", 8, FIELD_FILE},
    {"Typ_Def_", 8, FIELD_HIDDEN},
    {"Typ_Lab", 7, FIELD_LABEL},
    {"Typ_Lis", 7, FIELD_LIST},
    {"Typ_MLis", 8, FIELD_LIST},
    {"Typ_Idx", 7, FIELD_LIST},
    {"Typ_Color", 9, FIELD_LIST},
    {"Typ_Logi", 7, FIELD_LOGICAL},
    {"Typ_Int", 6, FIELD_NUMERIC},
    {"Typ_Real", 7, FIELD_NUMERIC},
    {"Typ_AREA", 8, FIELD_PICKING},
    {"Typ_ELEM", 8, FIELD_PICKING},
    {"Typ_KEYP", 8, FIELD_PICKING},
    {"Typ_LINE", 8, FIELD_PICKING},
    {"Typ_NODE", 8, FIELD_PICKING},
    {"Typ_TRAC", 8, FIELD_PICKING},
    {"Typ_VOLU", 8, FIELD_PICKING},
    {"Typ_Resu", 8, FIELD_PICKING},
    {"Typ_XYZ", 7, FIELD_PICKING},
    {"Typ_Sep", 8, FIELD_SEPARATOR},
};

// Property lines that type a field that has no known "Typ_" line.
static const FieldRule fallbackRules[] = {
    {"Def_", 4, FIELD_HIDDEN},
    {"Dlm_", 4, FIELD_HIDDEN},
    {"Prm_", 4, FIELD_LABEL},
    {"Typ_KP", 6, FIELD_PICKING},
};

// last_match --
//	The type of the last entry from first to end that matches a rule of
//	rules (each entry by its first matching rule), or 0.
template <size_t N>
static int last_match(char **entries, int first, int end, const FieldRule (&rules)[N], const char *only)
{
    int type = 0;
    for (int i = first; i < end; i++) {
        if (only != nullptr && !fold_prefix(entries[i], only)) {
            continue;
        }
        for (const FieldRule &rule : rules) {
            if (fold_compare_n(entries[i], rule.keyword, rule.n) == 0) {
                type = rule.type;
                break;
            }
        }
    }
    return type;
}

// classify_field --
//	The type of the field whose "Fld_" line is entries[position], decided
//	by its property lines up to the next "Fld_" line; 0 when none types it.
int classify_field(char **entries, int count, int position)
{
    int end = position + 1;
    while (end < count && !fold_prefix(entries[end], "Fld_")) {
        end++;
    }
    int type = last_match(entries, position + 1, end, typeRules, "Typ_");
    if (type == 0) {
        type = last_match(entries, position + 1, end, fallbackRules, nullptr);
    }
    return type;
}

// buffer_dlg_control --
//	Adds one control to the block for the command section entries: counts
//	its fields and logs those whose type cannot be told, echoing their
//	property lines.
void buffer_dlg_control(UidlBlock *block, char **entries, int count)
{
    static const char routine[] = "buffer_dlg_control";
    if (block->control_count >= UIDL_MAX_CONTROLS) {
        log_error(dlgCtrl, routine, "Max number of controls reached (%d)\n", UIDL_MAX_CONTROLS);
        return;
    }
    if ((block->control_count & (block->control_count - 1)) == 0) {
        size_t capacity = block->control_count == 0 ? 1 : 2 * block->control_count;
        void *grown = std::realloc(block->controls, capacity * sizeof(UidlControl));
        if (grown == nullptr) {
            log_error(dlgCtrl, routine, "Unable to allocate memory for dialog control %d\n",
                      block->control_count);
            return;
        }
        block->controls = static_cast<UidlControl *>(grown);
    }
    UidlControl control{};
    for (int i = 0; i < count; i++) {
        if (!fold_prefix(entries[i], "Fld_")) {
            // The command and the property lines: the menus use none.
            continue;
        }
        control.field_count++;
        if (classify_field(entries, count, i) != 0) {
            continue;
        }
        log_error(dlgCtrl, routine, "Unable to process dialog control:  %s\n      Field Properties :",
                  entries[i]);
        for (int j = i + 1; j < count && !fold_prefix(entries[j], "Fld_")
                 && !fold_prefix(entries[j], "Cal_") && !fold_prefix(entries[j], ":N"); j++) {
            echo_to_log("      ");
            echo_to_log(entries[j]);
            echo_to_log("\n");
        }
        echo_to_log("\n");
    }
    block->controls[block->control_count++] = control;
}
