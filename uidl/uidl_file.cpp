// uidl_file.cpp --
//
//	Conversion of one UIDL (granule) file into one DURIZ Tcl file, and the
//	reading of block headers: the ":N" line with the block's name and the
//	header lines that follow it.

#include "uidl_file.h"

#include "uidl_body.h"
#include "uidl_log.h"
#include "uidl_tcl.h"
#include "uidl_text.h"

#include <cstdio>
#include <filesystem>
#include <new>

namespace uidl {

namespace {

using Rest = std::optional<std::string_view>;

// The generated text is written out in pieces of about this size.
constexpr std::size_t kOutputPiece = 1 << 16;

// The block name rules: which prefix keeps how much of the name.
struct NameRule {
    std::string_view prefix;
    std::size_t dropped;    // characters removed from the front
};

const NameRule kNameRules[] = {
    {"Men_", 4},
    {"MenuRoot", 4},
    {"Fnc_", 0},
    {"Hlp_", 4},
};

// block_name --
//   The internal name of the block named name, or none for an unknown
//   block (logged).
std::optional<std::string_view> block_name(std::string_view name)
{
    for (const NameRule &rule : kNameRules) {
        if (fold_prefix(name, rule.prefix)) {
            return name.substr(rule.dropped);
        }
    }
    log_error(kBufferFile, "buffer_in_header_data", "Unknown block:  %.*s",
              static_cast<int>(name.size()), name.data());
    return std::nullopt;
}

// The block types of ":T", in the order they are compared.
struct TypeRule {
    std::string_view prefix;
    std::string_view subtype;   // also compared after prefix matched, unless empty
    BlockKind kind;
    bool immediate;
    int BlockCounters::*counter;
};

const TypeRule kTypeRules[] = {
    {"Command", "", BLOCK_FUNCTION, false, &BlockCounters::functional_dialogs},
    {"Cmd", "Cmd_N", BLOCK_FUNCTION, true, &BlockCounters::functional_dialogs},
    {"Cmd", "Cmd_P", BLOCK_PICKER, false, &BlockCounters::functional_pickers},
    {"Cmd", "", BLOCK_FUNCTION, false, &BlockCounters::functional_dialogs},
    {"Finish", "", BLOCK_FINISH, true, nullptr},
    {"Help", "", BLOCK_HELP, false, nullptr},
    {"Hidden", "", BLOCK_HIDDEN, false, nullptr},
    {"Menu", "", BLOCK_MENU, false, &BlockCounters::menus},
};

// block_type --
//   Sets the kind of the block from the rest of its ":T" line and counts
//   it; a second type is logged and ignored.
void block_type(UidlBlock &block, Rest rest)
{
    BlockCounters &counts = converter_run().file_counts;
    std::string_view type = first_token(rest ? skip_blanks(*rest) : std::string_view());
    if (type.empty()) {
        block.kind = BLOCK_UNKNOWN;
        return;
    }
    if (block.kind != BLOCK_UNKNOWN) {
        log_warning(kBufferFile, "buffer_header_data", "More than one :T not allowed.  Skipping second.");
        return;
    }
    for (const TypeRule &rule : kTypeRules) {
        if (fold_prefix(type, rule.prefix) && (rule.subtype.empty() || fold_prefix(type, rule.subtype))) {
            block.kind = rule.kind;
            block.immediate_action = block.immediate_action || rule.immediate;
            if (rule.counter != nullptr) {
                counts.*rule.counter += 1;
            }
            return;
        }
    }
    block.kind = BLOCK_UNKNOWN;
    counts.unknowns++;
}

// store_text --
//   Stores text as value; without storage prints noStorage and leaves value
//   unchanged.
void store_text(std::optional<std::string> &value, std::string_view text, const char *noStorage)
{
    try {
        value.emplace(text);
    } catch (const std::bad_alloc &) {
        std::fputs(noStorage, stdout);
    }
}

// add_header_text --
//   Appends the rest of a ":C", ":K" or ":P" line, leading blanks removed,
//   to list; a line whose rest is empty or blank is skipped. Returns false
//   when the list was full.
bool add_header_text(std::vector<std::string> &list, Rest rest, std::size_t limit,
                     const char *noStorage)
{
    std::string_view text = rest ? skip_blanks(*rest) : std::string_view();
    if (text.empty()) {
        return true;
    }
    int stored = add_text(list, text, limit);
    if (stored < 0 && noStorage != nullptr) {
        std::fputs(noStorage, stdout);
    }
    return stored != 0;
}

// set_menu_string --
//   The rest of an ":A" line without its leading and trailing blanks
//   becomes the label; a rest of blanks only gives an empty label.
void set_menu_string(UidlBlock &block, Rest rest)
{
    if (!rest) {
        return;
    }
    std::string_view text = skip_blanks(*rest);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    store_text(block.menu_string, text, "Error allocating memory for menu string. \n");
}

void ignore_line(UidlBlock &, Rest)
{
}

void entry_command_line(UidlBlock &block, Rest rest)
{
    if (!add_header_text(block.entry_commands, rest, kMaxEntryCommands,
                         "Error allocating memory for entry command. \n")) {
        log_error(kBufferFile, "buffer_in_header_data",
                  "Cannot access index %d.  Out of scope.  Skipping command...",
                  static_cast<int>(kMaxEntryCommands));
    }
}

// keyword_filter_line --
//   Filters beyond the 500th of a header are dropped, as in a body.
void keyword_filter_line(UidlBlock &block, Rest rest)
{
    add_header_text(block.keyword_filters, rest, kMaxFilters,
                    "Error allocating memory for keyword filter. \n");
}

void product_filter_line(UidlBlock &block, Rest rest)
{
    add_header_text(block.product_filters, rest, kMaxFilters, nullptr);
}

// The header lines and their handlers, which take the rest of the line
// (none when no blank follows the token). The title (":D") and the help
// reference (":H") are read but not kept: the generated menus show
// neither.
struct HeaderRule {
    std::string_view token;
    void (*handle)(UidlBlock &block, Rest rest);
};

const HeaderRule kHeaderRules[] = {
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
//   Handles line when it is a header line; returns false when it is not
//   (it then ends the header).
bool header_line(UidlBlock &block, std::string_view line)
{
    std::string_view text = skip_blanks(line);
    std::string_view token = first_token(text);
    // Every header token is ':' and one letter.
    if (token.size() != 2 || token[0] != ':') {
        return false;
    }
    for (const HeaderRule &rule : kHeaderRules) {
        if (fold_equal(token, rule.token)) {
            rule.handle(block, rest_of_line(text));
            return true;
        }
    }
    return false;
}

// output_name --
//   The input name up to and including its last '.', followed by "EUI".
std::string output_name(const std::string &name)
{
    std::size_t dot = name.rfind('.');
    return name.substr(0, dot == std::string::npos ? 0 : dot + 1) + "EUI";
}

// empty_block --
//   Empties the block for the next one; the kind stays until the next
//   header replaces it. The lists keep their storage: most blocks of a
//   file are alike. Every field of UidlBlock but the kind is reset here.
void empty_block(UidlBlock &block)
{
    block.internal_name.reset();
    block.menu_string.reset();
    block.entry_commands.clear();
    block.keyword_filters.clear();
    block.product_filters.clear();
    block.immediate_action = false;
    block.items.clear();
    block.controls.clear();
    block.call_count = 0;
    block.visible_dialog = false;
}

// write_out --
//   Writes text to out and empties it.
void write_out(std::FILE *out, std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), out);
    text.clear();
}

// The output file while it is written. One that is not closed whole is
// removed: a partial output is never left to be read as a whole one.
struct OutputFile {
    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile()
    {
        if (stream != nullptr) {
            std::fclose(stream);
            std::remove(name.c_str());
        }
    }

    // Closes the file; false, with the file removed, when a write or the
    // close failed.
    bool close()
    {
        bool written = !std::ferror(stream);
        written = std::fclose(stream) == 0 && written;
        stream = nullptr;
        if (!written) {
            std::remove(name.c_str());
        }
        return written;
    }

    std::FILE *stream = nullptr;
    std::string name;
};

// convert_blocks --
//   Converts the blocks of the file from the current line (its first ":N"
//   line) on, writing each block's Tcl text as soon as it has been read.
void convert_blocks(UidlReader &reader, std::FILE *out)
{
    UidlBlock block;
    std::string text = "namespace eval ::duriz::uidlmenu::uidlmenuItems {\n";
    while (!reader.ended) {
        if (fold_equal(first_token(skip_blanks(reader.line)), ":N")) {
            buffer_in_header_data(reader, block);
            if (reader.ended) {
                log_error(kBufferFile, "read_file", "Reached EOF while processing block");
                break;
            }
            buffer_in_data_controls(reader, block);
            generate_block(text, block);
            empty_block(block);
            if (text.size() >= kOutputPiece) {
                write_out(out, text);
            }
        }
        next_line(reader);
    }
    text += "}\n";
    write_out(out, text);
}

// add_to_totals --
//   Adds the file's counts to the run's totals and zeroes them.
void add_to_totals(ConverterRun &run)
{
    BlockCounters &totals = run.run_totals;
    totals.functional_dialogs += run.file_counts.functional_dialogs;
    totals.menus += run.file_counts.menus;
    totals.helps += run.file_counts.helps;
    totals.functional_pickers += run.file_counts.functional_pickers;
    totals.unknowns += run.file_counts.unknowns;
    run.file_counts = BlockCounters{};
}

} // namespace

void buffer_in_header_data(UidlReader &reader, UidlBlock &block)
{
    std::string_view line = reader.line;
    if (line.substr(0, 2) != ":N") {
        std::printf("Error while processing buffer_in_header_data(...):  Buffer does not contain :N  %.*s \n",
                    static_cast<int>(line.size()), line.data());
        return;
    }
    block.kind = BLOCK_UNKNOWN;
    Rest rest = rest_of_line(line);
    std::optional<std::string_view> internal = block_name(rest ? skip_blanks(*rest) : std::string_view());
    std::optional<std::string> internal_name;
    if (internal) {
        store_text(internal_name, *internal, "Error allocating memory for internal name. \n");
    }

    while (next_line(reader) && header_line(block, reader.line)) {
    }

    if (block.kind != BLOCK_MENU && block.kind != BLOCK_FUNCTION && block.kind != BLOCK_PICKER) {
        log_warning(kBufferFile, "buffer_in_header_data", "No :T specified.  Assuming Functional Dialog.");
        block.kind = BLOCK_FUNCTION;
        converter_run().file_counts.functional_dialogs++;
    }
    if (internal_name && block.kind != BLOCK_MENU) {
        internal_name->erase(internal_name->find_last_not_of(' ') + 1);
    }
    block.internal_name = std::move(internal_name);
}

bool read_file(const std::string &name)
{
    ConverterRun &run = converter_run();
    std::error_code ignored;
    if (name.empty()) {
        report_failure("File name not specified.\n");
        return false;
    }
    if (std::filesystem::is_directory(name, ignored)) {
        report_failure("\"", name, "\" is a directory.  Must be a valid file.");
        return false;
    }
    UidlReader reader;
    if (!open_text_input(reader.input, name)) {
        report_failure("Unable to read file \"", name, "\"");
        return false;
    }
    OutputFile out;
    out.name = output_name(name);

    while (next_line(reader) && reader.line.compare(0, 2, ":N") != 0) {
    }

    // Writing over the input would destroy it before it has been read.
    if (!std::filesystem::equivalent(name, out.name, ignored)) {
        out.stream = std::fopen(out.name.c_str(), "w");
    }
    if (out.stream == nullptr) {
        report_failure("Unable to write file \"", out.name, "\"");
        return false;
    }
    convert_blocks(reader, out.stream);
    // A failed read ended the input early: what was converted is not the
    // file, and the output goes with it.
    if (read_failed(reader.input)) {
        report_failure("Unable to read file \"", name, "\"");
        return false;
    }
    if (!out.close()) {
        report_failure("Unable to write file \"", out.name, "\"");
        return false;
    }
    if (run.log_to_display) {
        print_file_report(run.file_counts);
    }
    add_to_totals(run);
    return true;
}

} // namespace uidl
