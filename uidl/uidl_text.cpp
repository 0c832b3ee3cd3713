// uidl_text.cpp --
//
//	Text helpers of the UIDL converter: the folded comparisons that make
//	keywords case-insensitive, the line reader, blank-separated tokens and
//	the owned text lists of the block record.

#include "uidl_records.h"

#include <cstdlib>
#include <cstring>

// Raises the bytes from '<' to 'Z' by 32; so letters fold to lower case
// and "<=>?@" fold onto "\]^_`", as the host's menu tools always did.
static int fold(unsigned char c)
{
    return (c >= 60 && c <= 90) ? c + 32 : c;
}

// fold_compare --
//	Compares two texts after folding; 0 when equal, else the sign of the
//	first difference, like strcmp.
int fold_compare(const char *a, const char *b)
{
    return fold_compare_n(a, b, static_cast<size_t>(-1));
}

// fold_compare_n --
//	As fold_compare over at most n characters, like strncmp.
int fold_compare_n(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        int ca = fold(static_cast<unsigned char>(a[i]));
        int cb = fold(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca - cb;
        }
        if (ca == 0) {
            return 0;
        }
    }
    return 0;
}

// fold_prefix --
//	1 when text begins with keyword, compared folded over the keyword's
//	length.
int fold_prefix(const char *text, const char *keyword)
{
    return fold_compare_n(text, keyword, std::strlen(keyword)) == 0;
}

// The converter runs on one thread: its streams need no locking.
static int next_byte(FILE *in)
{
#if defined(_WIN32)
    return _getc_nolock(in);
#else
    return getc_unlocked(in);
#endif
}

// read_line --
//	Reads the next line of in into buffer (UIDL_TEXT_SIZE bytes) without
//	its line feed and a carriage return before it. Returns the number of
//	characters stored, or -1 at the end of the file, also when bytes came
//	before the end on that line. A line longer than UIDL_TEXT_MAX keeps its
//	first UIDL_TEXT_MAX characters, the rest is read and dropped, and *cut
//	is set (when cut is not null).
int read_line(FILE *in, char *buffer, int *cut)
{
    int length = 0;
    if (cut != nullptr) {
        *cut = 0;
    }
    for (;;) {
        int c = next_byte(in);
        if (c == EOF) {
            buffer[length] = '\0';
            return -1;
        }
        if (c == '\n') {
            break;
        }
        if (c == '\r') {
            int next = next_byte(in);
            if (next == '\n') {
                break;
            }
            if (next != EOF) {
                std::ungetc(next, in);
            }
        }
        if (length < UIDL_TEXT_MAX) {
            buffer[length++] = static_cast<char>(c);
        } else if (cut != nullptr) {
            *cut = 1;
        }
    }
    buffer[length] = '\0';
    return length;
}

// skip_blanks --
//	The text after its leading blanks (the space character only).
const char *skip_blanks(const char *text)
{
    while (*text == ' ') {
        text++;
    }
    return text;
}

// token_length --
//	Length of the token that starts at text: up to a blank or the end.
size_t token_length(const char *text)
{
    size_t n = 0;
    while (text[n] != '\0' && text[n] != ' ') {
        n++;
    }
    return n;
}

// rest_of_line --
//	Everything after the first blank that follows the token at token; null
//	when no blank follows it.
const char *rest_of_line(const char *token)
{
    const char *end = token + token_length(token);
    return *end == ' ' ? end + 1 : nullptr;
}

// copy_text --
//	A malloc'd copy of length characters of text; null when no storage.
char *copy_text(const char *text, size_t length)
{
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// text_list_add --
//	Appends a copy of text to list unless it holds limit texts already.
//	Returns 1 when stored, 0 when the list is full, -1 when no storage.
int text_list_add(TextList *list, const char *text, int limit)
{
    if (list->count >= limit) {
        return 0;
    }
    if (list->count == list->capacity) {
        int capacity = list->capacity == 0 ? 8 : list->capacity * 2;
        if (capacity > limit) {
            capacity = limit;
        }
        void *grown = std::realloc(list->texts, sizeof(char *) * capacity);
        if (grown == nullptr) {
            return -1;
        }
        list->texts = static_cast<char **>(grown);
        list->capacity = capacity;
    }
    char *copy = copy_text(text, std::strlen(text));
    if (copy == nullptr) {
        return -1;
    }
    list->texts[list->count++] = copy;
    return 1;
}

// text_list_take --
//	Moves the texts of from to to (which must be empty); from is left
//	empty.
void text_list_take(TextList *to, TextList *from)
{
    *to = *from;
    *from = TextList{};
}

// text_list_clear --
//	Releases the texts and the storage of list; list is left empty.
void text_list_clear(TextList *list)
{
    for (int i = 0; i < list->count; i++) {
        std::free(list->texts[i]);
    }
    std::free(list->texts);
    *list = TextList{};
}
