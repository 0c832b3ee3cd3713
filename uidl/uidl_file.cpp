// uidl_file.cpp --
//
//	Conversion of one UIDL (granule) file into one DURIZ Tcl file, and the
//	reading of block headers: the ":N" line with the block's name and the
//	header lines that follow it.

#include "uidl_records.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

static const char bufferFile[] = "UIDLBufferFile";

// next_line --
//	Makes the next line of the file the current line. Returns 0, and marks
//	the reader ended, at the end of the file. An overlong line keeps its
//	first 255 characters and logs a warning.
int next_line(UidlReader *reader)
{
    int cut = 0;
    if (reader->ended || read_line(reader->in, reader->line, &cut) == -1) {
        reader->ended = 1;
        reader->line[0] = '\0';
        return 0;
    }
    if (cut) {
        log_warning(bufferFile, "read_line",
                    "Line longer than 255 characters.  Rest of line ignored:  %s", reader->line);
    }
    return 1;
}

// empty_block --
//	Releases every text of the block and empties it; the kind stays until
//	the next header replaces it.
void empty_block(UidlBlock *block)
{
    BlockKind kind = block->kind;
    std::free(block->internal_name);
    std::free(block->menu_string);
    text_list_clear(&block->entry_commands);
    text_list_clear(&block->keyword_filters);
    text_list_clear(&block->product_filters);
    for (int i = 0; i < block->item_count; i++) {
        UidlMenuItem *item = &block->items[i];
        std::free(item->text);
        text_list_clear(&item->keyword_filters);
        text_list_clear(&item->product_filters);
    }
    std::free(block->items);
    std::free(block->controls);
    *block = UidlBlock{};
    block->kind = kind;
}

// The block name rules: which prefix keeps how much of the name.
struct NameRule {
    const char *prefix;
    size_t dropped;     // characters removed from the front
};

static const NameRule nameRules[] = {
    {"Men_", 4},
    {"MenuRoot", 4},
    {"Fnc_", 0},
    {"Hlp_", 4},
};

// block_name --
//	The internal name of the block named name, or null for an unknown
//	block (logged).
static const char *block_name(const char *name)
{
    for (const NameRule &rule : nameRules) {
        if (fold_prefix(name, rule.prefix)) {
            return name + rule.dropped;
        }
    }
    log_error(bufferFile, "buffer_in_header_data", "Unknown block:  %s", name);
    return nullptr;
}

// The block types of ":T", in the order they are compared.
struct TypeRule {
    const char *prefix;
    const char *subtype;    // compared after prefix matched, or null
    BlockKind kind;
    int immediate;
    int BlockCounters::*counter;
};

static const TypeRule typeRules[] = {
    {"Command", nullptr, BLOCK_FUNCTION, 0, &BlockCounters::functional_dialogs},
    {"Cmd", "Cmd_N", BLOCK_FUNCTION, 1, &BlockCounters::functional_dialogs},
    {"Cmd", "Cmd_P", BLOCK_PICKER, 0, &BlockCounters::functional_pickers},
    {"Cmd", nullptr, BLOCK_FUNCTION, 0, &BlockCounters::functional_dialogs},
    {"Finish", nullptr, BLOCK_FINISH, 1, nullptr},
    {"Help", nullptr, BLOCK_HELP, 0, nullptr},
    {"Hidden", nullptr, BLOCK_HIDDEN, 0, nullptr},
    {"Menu", nullptr, BLOCK_MENU, 0, &BlockCounters::menus},
};

// block_type --
//	Sets the kind of the block from the rest of its ":T" line.
static void block_type(UidlBlock *block, const char *rest)
{
    BlockCounters &counts = converter_run().file_counts;
    const char *word = rest == nullptr ? "" : skip_blanks(rest);
    size_t length = token_length(word);
    if (length == 0) {
        block->kind = BLOCK_UNKNOWN;
        return;
    }
    if (block->kind != BLOCK_UNKNOWN) {
        log_warning(bufferFile, "buffer_header_data", "More than one :T not allowed.  Skipping second.");
        return;
    }
    // Compare the word alone: the rules look at most 7 characters of it.
    char type[UIDL_TEXT_SIZE];
    std::memcpy(type, word, length);
    type[length] = '\0';
    for (const TypeRule &rule : typeRules) {
        if (fold_prefix(type, rule.prefix) && (rule.subtype == nullptr || fold_prefix(type, rule.subtype))) {
            block->kind = rule.kind;
            block->immediate_action |= rule.immediate;
            if (rule.counter != nullptr) {
                counts.*rule.counter += 1;
            }
            return;
        }
    }
    block->kind = BLOCK_UNKNOWN;
    counts.unknowns++;
}

// add_header_text --
//	Appends the rest of a ":C", ":K" or ":P" line, leading blanks removed,
//	to list; a line whose rest is empty or blank is skipped. Returns 0
//	when the list was full.
static int add_header_text(TextList *list, const char *rest, int limit, const char *noStorage)
{
    const char *text = rest == nullptr ? "" : skip_blanks(rest);
    if (*text == '\0') {
        return 1;
    }
    int stored = text_list_add(list, text, limit);
    if (stored < 0 && noStorage != nullptr) {
        std::fputs(noStorage, stdout);
    }
    return stored != 0;
}

// set_menu_string --
//	The rest of an ":A" line without its leading and trailing blanks
//	becomes the label; a rest of blanks only gives an empty label.
static void set_menu_string(UidlBlock *block, const char *rest)
{
    if (rest == nullptr) {
        return;
    }
    const char *text = skip_blanks(rest);
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') {
        length--;
    }
    char *label = copy_text(text, length);
    if (label == nullptr) {
        std::fputs("Error allocating memory for menu string. \n", stdout);
        return;
    }
    std::free(block->menu_string);
    block->menu_string = label;
}

static void ignore_line(UidlBlock *, const char *)
{
}

static void entry_command_line(UidlBlock *block, const char *rest)
{
    if (!add_header_text(&block->entry_commands, rest, UIDL_MAX_ENTRY_COMMANDS,
                         "Error allocating memory for entry command. \n")) {
        log_error(bufferFile, "buffer_in_header_data",
                  "Cannot access index %d.  Out of scope.  Skipping command...",
                  UIDL_MAX_ENTRY_COMMANDS);
    }
}

// Filters beyond the 500th of a header are dropped, as in a body.
static void keyword_filter_line(UidlBlock *block, const char *rest)
{
    add_header_text(&block->keyword_filters, rest, UIDL_MAX_FILTERS,
                    "Error allocating memory for keyword filter. \n");
}

static void product_filter_line(UidlBlock *block, const char *rest)
{
    add_header_text(&block->product_filters, rest, UIDL_MAX_FILTERS, nullptr);
}

// The header lines and their handlers, which take the rest of the line
// (null when no blank follows the token). The title (":D") and the help
// reference (":H") are read but not kept: the generated menus show
// neither.
struct HeaderRule {
    const char *token;
    void (*handle)(UidlBlock *block, const char *rest);
};

static const HeaderRule headerRules[] = {
    {":!", ignore_line},
    {":A", set_menu_string},
    {":B", ignore_line},
    {":C", entry_command_line},
    {":D", ignore_line},
    {":H", ignore_line},
    {":K", keyword_filter_line},
    {":P", product_filter_line},
    {":S", ignore_line},
    {":T", block_type},
};

// header_line --
//	Handles the current line when it is a header line; returns 0 when it
//	is not (it then ends the header).
static int header_line(UidlBlock *block, const char *line)
{
    const char *token = skip_blanks(line);
    size_t length = token_length(token);
    for (const HeaderRule &rule : headerRules) {
        if (length == 2 && fold_compare_n(token, rule.token, 2) == 0) {
            rule.handle(block, rest_of_line(token));
            return 1;
        }
    }
    return 0;
}

// buffer_in_header_data --
//	Reads the header of a block; the current line is its ":N" line. Leaves
//	the first line that is not a header line as the current line (or the
//	reader ended).
void buffer_in_header_data(UidlReader *reader, UidlBlock *block)
{
    if (std::strncmp(reader->line, ":N", 2) != 0) {
        std::printf("Error while processing buffer_in_header_data(...):  Buffer does not contain :N  %s \n",
                    reader->line);
        return;
    }
    block->kind = BLOCK_UNKNOWN;
    const char *blank = std::strchr(reader->line, ' ');
    const char *name = blank == nullptr ? "" : skip_blanks(blank + 1);
    const char *internal = block_name(name);
    char *internal_name = nullptr;
    if (internal != nullptr) {
        internal_name = copy_text(internal, std::strlen(internal));
        if (internal_name == nullptr) {
            std::fputs("Error allocating memory for internal name. \n", stdout);
        }
    }

    while (next_line(reader) && header_line(block, reader->line)) {
    }

    BlockKind kind = block->kind;
    if (kind != BLOCK_MENU && kind != BLOCK_FUNCTION && kind != BLOCK_PICKER) {
        log_warning(bufferFile, "buffer_in_header_data", "No :T specified.  Assuming Functional Dialog.");
        block->kind = BLOCK_FUNCTION;
        converter_run().file_counts.functional_dialogs++;
    }
    if (internal_name != nullptr && block->kind != BLOCK_MENU) {
        size_t length = std::strlen(internal_name);
        while (length > 0 && internal_name[length - 1] == ' ') {
            internal_name[--length] = '\0';
        }
    }
    block->internal_name = internal_name;
}

// output_name --
//	The input name up to and including its last '.', followed by "EUI".
static std::string output_name(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    std::string out(name, dot == nullptr ? 0 : dot - name + 1);
    out += "EUI";
    return out;
}

// convert_blocks --
//	Converts the blocks of the file from the current line (its first ":N"
//	line) on, writing each block's Tcl text as soon as it has been read.
static void convert_blocks(UidlReader *reader, FILE *out)
{
    UidlBlock block{};
    while (!reader->ended) {
        const char *token = skip_blanks(reader->line);
        size_t length = token_length(token);
        if (length == 2 && fold_compare_n(token, ":N", 2) == 0) {
            buffer_in_header_data(reader, &block);
            if (reader->ended) {
                log_error(bufferFile, "read_file", "Reached EOF while processing block");
                break;
            }
            buffer_in_data_controls(reader, &block);
            generate_block(out, &block);
            empty_block(&block);
        }
        next_line(reader);
    }
    empty_block(&block);
}

// read_file --
//	Converts the UIDL file name into name.EUI. Returns 1, or 0 after
//	reporting through the interpreter why the file could not be converted
//	(no output is then written).
int read_file(const char *name)
{
    ConverterRun &run = converter_run();
    std::error_code ignored;
    if (name == nullptr || *name == '\0') {
        report_failure("File name not specified.\n", nullptr, nullptr);
        return 0;
    }
    if (std::filesystem::is_directory(name, ignored)) {
        report_failure("\"", name, "\" is a directory.  Must be a valid file.");
        return 0;
    }
    UidlReader reader{};
    reader.in = std::fopen(name, "r");
    if (reader.in == nullptr) {
        report_failure("Unable to read file \"", name, "\"");
        return 0;
    }
    std::string outName = output_name(name);

    while (next_line(&reader) && std::strncmp(reader.line, ":N", 2) != 0) {
    }

    // Writing over the input would destroy it before it has been read.
    FILE *out = std::filesystem::equivalent(name, outName, ignored) ? nullptr
        : std::fopen(outName.c_str(), "w");
    if (out == nullptr) {
        std::fclose(reader.in);
        report_failure("Unable to write file \"", outName.c_str(), "\"");
        return 0;
    }
    std::fputs("namespace eval ::duriz::uidlmenu::uidlmenuItems {\n", out);
    convert_blocks(&reader, out);
    std::fputs("}\n", out);
    int written = !std::ferror(out);
    written = (std::fclose(out) == 0) && written;
    std::fclose(reader.in);
    if (!written) {
        std::remove(outName.c_str());
        report_failure("Unable to write file \"", outName.c_str(), "\"");
        return 0;
    }
    if (run.log_to_display) {
        print_file_report(&run.file_counts);
    }
    BlockCounters &totals = run.run_totals;
    totals.functional_dialogs += run.file_counts.functional_dialogs;
    totals.menus += run.file_counts.menus;
    totals.helps += run.file_counts.helps;
    totals.functional_pickers += run.file_counts.functional_pickers;
    totals.unknowns += run.file_counts.unknowns;
    run.file_counts = BlockCounters{};
    return 1;
}
