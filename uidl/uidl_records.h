// uidl_records.h --
//
//	Records of the UIDL converter: the run state and its counters, the
//	block record that is reused for every block of a file, the input a
//	file is read from, and every text and list limit of the converter.

#ifndef UIDL_RECORDS_H
#define UIDL_RECORDS_H

#include <tcl.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uidl {

// Names, lines and log messages hold at most this many characters.
constexpr std::size_t kMaxText = 255;

// List limits of one block.
constexpr std::size_t kMaxEntryCommands = 3000;
constexpr std::size_t kMaxFilters = 500;
constexpr std::size_t kMaxItems = 500;
constexpr std::size_t kMaxControls = 500;
constexpr std::size_t kMaxSectionEntries = 3000;
constexpr int kMaxCalls = 1000;

struct BlockCounters {
    int functional_dialogs = 0;
    int menus = 0;
    int helps = 0;              // no block kind counts here; always reported 0
    int functional_pickers = 0;
    int unknowns = 0;
};

struct ConverterRun {
    Tcl_Interp *interp = nullptr;   // takes the failure reports; may be null
    bool log_to_file = false;
    bool log_to_display = false;
    bool file_given = false;
    bool list_given = false;
    std::string error_log_name;     // each name at most kMaxText characters
    std::string file_name;
    std::string list_name;
    std::FILE *error_log = nullptr;
    int return_code = 0;
    BlockCounters run_totals;
    BlockCounters file_counts;
    int error_count = 0;
    int warning_count = 0;
    std::string message;            // the entry being logged, at most kMaxText
};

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

struct UidlMenuItem {
    ItemKind kind = ITEM_FUNCTION;
    std::optional<std::string> text;    // none for a separator
    std::vector<std::string> keyword_filters;
    std::vector<std::string> product_filters;
};

struct UidlControl {
    int field_count = 0;
};

// One block of a file; reused for the next one, which empty_block (in
// uidl_file.cpp) prepares field by field.
struct UidlBlock {
    BlockKind kind = BLOCK_UNKNOWN;
    std::optional<std::string> internal_name;
    std::optional<std::string> menu_string;
    std::vector<std::string> entry_commands;    // at most kMaxEntryCommands
    std::vector<std::string> keyword_filters;   // at most kMaxFilters
    std::vector<std::string> product_filters;   // at most kMaxFilters
    bool immediate_action = false;
    std::vector<UidlMenuItem> items;            // at most kMaxItems
    std::vector<UidlControl> controls;          // at most kMaxControls
    int call_count = 0;                         // at most kMaxCalls
    bool visible_dialog = false;
};

// Bytes a text stream reads ahead.
constexpr std::size_t kReadAhead = 1 << 16;

// A text stream read a block at a time, so that a line costs no library
// call: lines are handed out as views into the block. It owns the
// stream: a conversion stopped by a failure still closes it.
struct TextInput {
    TextInput() = default;
    TextInput(const TextInput &) = delete;
    TextInput &operator=(const TextInput &) = delete;
    ~TextInput()
    {
        if (stream != nullptr) {
            std::fclose(stream);
        }
    }

    std::FILE *stream = nullptr;
    std::unique_ptr<char[]> block;  // kReadAhead bytes read ahead, once read
    std::size_t position = 0;       // the first byte not yet taken
    std::size_t filled = 0;         // bytes of block holding input
    bool nul_read = false;          // a NUL byte came in some block so far
    bool overlong = false;          // the line being read is longer than a block
    std::array<char, kMaxText> overlong_start;  // then its first characters
};

// Input of one UIDL file: the line being examined, a view into the input
// valid until the next line is read, and whether the file has ended (no
// current line then).
struct UidlReader {
    TextInput input;
    std::string_view line;
    bool ended = false;
};

} // namespace uidl

#endif
