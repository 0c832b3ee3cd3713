// uidl_body.cpp --
//
//	Reading of block bodies, up to the ":E" line: the items of a menu with
//	the filters that guard them, and the command sections, "Cal_" lines
//	and options of a dialog. Each command section becomes a dialog
//	control whose fields are classified by their property lines.

#include "uidl_body.h"

#include "uidl_log.h"
#include "uidl_text.h"

#include <new>

namespace uidl {

namespace {

constexpr char kBodyRoutine[] = "buffer_in_data_controls";
constexpr char kControlRoutine[] = "buffer_dlg_control";
constexpr char kEndInControls[] = "Reached End Of File while processing Dialog controls";

// The filters that the next menu item takes over.
struct PendingFilters {
    std::vector<std::string> keyword;
    std::vector<std::string> product;
};

// next_body_line --
//   Reads the next line; at the end of the file logs that the block ended.
void next_body_line(UidlReader &reader)
{
    if (!next_line(reader)) {
        log_error(kBufferFile, kBodyRoutine, "Reached EOF while processing block");
    }
}

// add_item --
//   Appends an item of kind with a copy of text (none for a separator); it
//   takes over the pending filters. Items beyond the 500th, or without
//   storage, are dropped with their filters.
void add_item(UidlBlock &block, ItemKind kind, std::optional<std::string_view> text,
              PendingFilters &pending)
{
    if (block.items.size() < kMaxItems) {
        try {
            UidlMenuItem item;
            item.kind = kind;
            if (text) {
                item.text.emplace(*text);
            }
            block.items.push_back(std::move(item));
            block.items.back().keyword_filters = std::move(pending.keyword);
            block.items.back().product_filters = std::move(pending.product);
        } catch (const std::bad_alloc &) {
        }
    }
    pending.keyword.clear();
    pending.product.clear();
}

// menu_item --
//   Adds the item that the line text (leading blanks removed), with its
//   first token token, names. Returns false when the line is no item.
bool menu_item(UidlBlock &block, std::string_view text, std::string_view token,
               PendingFilters &pending)
{
    if (fold_prefix(token, "-") || fold_prefix(token, "NeverSeen")) {
        add_item(block, ITEM_HEADING, text, pending);
    } else if (fold_prefix(token, "Fnc_")) {
        add_item(block, ITEM_FUNCTION, text, pending);
    } else if (fold_prefix(token, "Men_")) {
        add_item(block, ITEM_MENU, token.substr(4), pending);
    } else if (fold_prefix(token, "Sep_")) {
        add_item(block, ITEM_SEPARATOR, std::nullopt, pending);
    } else {
        return false;
    }
    return true;
}

// filter_line --
//   A "K_" or "P_" token: "LN" adds the rest of the token to the pending
//   list (beyond 500, or empty, it is dropped), "CM" and "FL" are ignored,
//   anything else is logged.
void filter_line(std::string_view token, std::vector<std::string> &pending, char letter)
{
    std::string_view kind = token.substr(2);
    if (fold_compare_n(kind, "CM", 2) == 0 || fold_compare_n(kind, "FL", 2) == 0) {
        return;
    }
    if (fold_compare_n(kind, "LN", 2) != 0) {
        log_error(kBufferFile, kBodyRoutine, "Unknown:  %c_%.*s", letter,
                  static_cast<int>(kind.size()), kind.data());
        return;
    }
    std::string_view filter = token.substr(4);
    if (!filter.empty()) {
        add_text(pending, filter, kMaxFilters);
    }
}

// common_keyword --
//   The keywords that menus and dialogs share; the others are logged with
//   the whole line.
void common_keyword(const UidlReader &reader, std::string_view token, bool dialog,
                    PendingFilters &pending, bool &visible)
{
    if (fold_prefix(token, "K_")) {
        filter_line(token, pending.keyword, 'K');
    } else if (fold_prefix(token, "P_")) {
        filter_line(token, pending.product, 'P');
    } else if (fold_equal(token, "Inp_P")) {
        if (dialog) {
            visible = false;
        }
    } else if (fold_equal(token, "Fmt_H") || fold_equal(token, "Inp_NoApply")
               || fold_equal(token, "Rmk_") || fold_equal(token, ":S")
               || fold_prefix(token, "!") || fold_prefix(token, ":!")) {
        // Layout and refresh options the generated menus do not use.
    } else {
        log_error(kBufferFile, kBodyRoutine, "Unknown control:  %.*s",
                  static_cast<int>(reader.line.size()), reader.line.data());
    }
}

// ends_section --
//   True when the line, leading blanks removed, ends a command section.
bool ends_section(std::string_view line)
{
    return fold_prefix(line, "Cmd_") || fold_prefix(line, "Cal_") || fold_prefix(line, ":E")
        || fold_prefix(line, "! Exclude_from_paths");
}

// command_section --
//   Reads the command section that the current line (with first token
//   token) opens and hands it to buffer_dlg_control. Leaves the line that
//   ended the section as the current line, or the reader ended.
void command_section(UidlReader &reader, UidlBlock &block, std::string_view token)
{
    std::vector<std::string> entries;
    entries.reserve(16);
    // A "Fld_0" line opens a section without a command and without a field.
    add_text(entries, fold_equal(token, "Fld_0") ? std::string_view() : token, kMaxSectionEntries);
    for (;;) {
        if (!next_line(reader)) {
            log_error(kBufferFile, kBodyRoutine, kEndInControls);
            break;
        }
        std::string_view line = skip_blanks(reader.line);
        if (ends_section(line)) {
            break;
        }
        if (entries.size() >= kMaxSectionEntries) {
            log_error(kBufferFile, kBodyRoutine, "Max number of commands reached");
            break;
        }
        add_text(entries, line, kMaxSectionEntries);
    }
    buffer_dlg_control(block, entries);
}

// call_lines --
//   Counts the run of "Cal_" lines from the current line on; a refresh
//   call is not counted, nor calls beyond the 1000th.
void call_lines(UidlReader &reader, UidlBlock &block)
{
    for (;;) {
        std::string_view token = first_token(skip_blanks(reader.line));
        if (!fold_prefix(token, "Cal_")) {
            return;
        }
        if (!fold_equal(token.substr(4), "REFRESH") && block.call_count < kMaxCalls) {
            block.call_count++;
        }
        if (!next_line(reader)) {
            log_error(kBufferFile, kBodyRoutine, kEndInControls);
            return;
        }
    }
}

// The "Typ_" keywords, compared in this order over n characters.
struct FieldRule {
    std::string_view keyword;
    std::size_t n;
    FieldType type;
};

const FieldRule kTypeRules[] = {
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
const FieldRule kFallbackRules[] = {
    {"Def_", 4, FIELD_HIDDEN},
    {"Dlm_", 4, FIELD_HIDDEN},
    {"Prm_", 4, FIELD_LABEL},
    {"Typ_KP", 6, FIELD_PICKING},
};

// last_match --
//   The type of the last entry from first to end that matches one of rules
//   (each entry by its first matching rule), or 0. Entries that do not
//   begin with only are passed over; every keyword of rules begins with
//   only, so the comparisons start after it.
template <std::size_t N>
int last_match(const std::vector<std::string> &entries, std::size_t first, std::size_t end,
               const FieldRule (&rules)[N], std::string_view only)
{
    int type = 0;
    std::size_t skip = only.size();
    for (std::size_t i = first; i < end; i++) {
        if (!fold_prefix(entries[i], only)) {
            continue;
        }
        std::string_view rest = std::string_view(entries[i]).substr(skip);
        for (const FieldRule &rule : rules) {
            // A first character that differs settles it (every rule
            // compares beyond only).
            if (!rest.empty() && fold(static_cast<unsigned char>(rest[0]))
                    != fold(static_cast<unsigned char>(rule.keyword[skip]))) {
                continue;
            }
            if (fold_compare_n(rest, rule.keyword.substr(skip), rule.n - skip) == 0) {
                type = rule.type;
                break;
            }
        }
    }
    return type;
}

} // namespace

void buffer_in_data_controls(UidlReader &reader, UidlBlock &block)
{
    PendingFilters pending;
    bool visible = true;
    bool dialog = block.kind == BLOCK_FUNCTION || block.kind == BLOCK_PICKER;
    while (!reader.ended && !fold_prefix(reader.line, ":E")) {
        std::string_view text = skip_blanks(reader.line);
        std::string_view token = first_token(text);
        if (token.empty() || fold_equal(token, ":!") || fold_equal(token, ":S")) {
            next_body_line(reader);
            continue;
        }
        if (block.kind == BLOCK_MENU) {
            if (menu_item(block, text, token, pending)) {
                next_body_line(reader);
                continue;
            }
        } else if (dialog) {
            if (fold_prefix(token, "Cmd_") || fold_equal(token, "Fld_0")) {
                command_section(reader, block, token);
                continue;
            }
            if (fold_prefix(token, "Cal_")) {
                call_lines(reader, block);
                continue;
            }
        } else {
            log_error(kBufferFile, kBodyRoutine, "Unknown block type");
        }
        common_keyword(reader, token, dialog, pending, visible);
        next_line(reader);
    }
    if (dialog) {
        block.visible_dialog = visible;
    }
}

int classify_field(const std::vector<std::string> &entries, std::size_t position)
{
    std::size_t end = position + 1;
    while (end < entries.size() && !fold_prefix(entries[end], "Fld_")) {
        end++;
    }
    int type = last_match(entries, position + 1, end, kTypeRules, "Typ_");
    if (type == 0) {
        type = last_match(entries, position + 1, end, kFallbackRules, "");
    }
    return type;
}

void buffer_dlg_control(UidlBlock &block, const std::vector<std::string> &entries)
{
    if (block.controls.size() >= kMaxControls) {
        log_error(kDlgCtrl, kControlRoutine, "Max number of controls reached (%d)\n",
                  static_cast<int>(kMaxControls));
        return;
    }
    try {
        block.controls.emplace_back();
    } catch (const std::bad_alloc &) {
        log_error(kDlgCtrl, kControlRoutine, "Unable to allocate memory for dialog control %d\n",
                  static_cast<int>(block.controls.size()));
        return;
    }
    UidlControl &control = block.controls.back();
    for (std::size_t i = 0; i < entries.size(); i++) {
        if (!fold_prefix(entries[i], "Fld_")) {
            // The command and the property lines: the menus use none.
            continue;
        }
        control.field_count++;
        if (classify_field(entries, i) != 0) {
            continue;
        }
        log_error(kDlgCtrl, kControlRoutine, "Unable to process dialog control:  %s\n      Field Properties :",
                  entries[i].c_str());
        for (std::size_t j = i + 1; j < entries.size() && !fold_prefix(entries[j], "Fld_")
                 && !fold_prefix(entries[j], "Cal_") && !fold_prefix(entries[j], ":N"); j++) {
            echo_to_log("      ");
            echo_to_log(entries[j]);
            echo_to_log("\n");
        }
        echo_to_log("\n");
    }
}

} // namespace uidl
