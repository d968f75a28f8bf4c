// SPDX-License-Identifier: MIT
#include "toolkit/grid/MatrixText.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

using MatrixText::Rows;
using std::string_view;
constexpr std::size_t npos = string_view::npos;

// --- characters -------------------------------------------------------------

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

unsigned char byteAt(string_view t, std::size_t at) {
    return at < t.size() ? static_cast<unsigned char>(t[at]) : 0;
}

// The length of a space at `at`: the space itself and the no-break (U+00A0),
// narrow no-break (U+202F) and thin (U+2009) spaces that spreadsheets and web
// pages put between digits and between numbers; 0 for anything else.
std::size_t spaceAt(string_view t, std::size_t at) {
    const unsigned char c = byteAt(t, at);
    if (c == ' ') {
        return 1;
    }
    if (c == 0xC2 && byteAt(t, at + 1) == 0xA0) {
        return 2;
    }
    if (c == 0xE2 && byteAt(t, at + 1) == 0x80) {
        const unsigned char d = byteAt(t, at + 2);
        return d == 0xAF || d == 0x89 ? 3 : 0;
    }
    return 0;
}

// A space or a tab: what runs of white space are made of.
std::size_t blankAt(string_view t, std::size_t at) {
    return byteAt(t, at) == '\t' ? 1 : spaceAt(t, at);
}

// Also line ends: the white space between the pieces of a written matrix.
std::size_t whiteAt(string_view t, std::size_t at) {
    return at < t.size() && isLineEnd(t[at]) ? 1 : blankAt(t, at);
}

// Whether a byte can begin one of those spaces: most bytes cannot, which
// saves the full look on the common path.
bool mayBeSpace(unsigned char c) {
    return c == ' ' || c == 0xC2 || c == 0xE2;
}

string_view trimEndSpaces(string_view t) {
    for (;;) {
        if (t.empty()) {
            return t;
        }
        const auto last = static_cast<unsigned char>(t.back());
        if (last != ' ' && last != 0xA0 && last != 0xAF && last != 0x89) {
            return t;
        }
        if (!t.empty() && t.back() == ' ') {
            t.remove_suffix(1);
        } else if (t.size() >= 2 && spaceAt(t, t.size() - 2) == 2) {
            t.remove_suffix(2);
        } else if (t.size() >= 3 && spaceAt(t, t.size() - 3) == 3) {
            t.remove_suffix(3);
        } else {
            return t;
        }
    }
}

string_view trimWhite(string_view t) {
    std::size_t start = 0;
    while (std::size_t n = whiteAt(t, start)) {
        start += n;
    }
    t.remove_prefix(start);
    for (;;) {
        if (!t.empty() && (t.back() == '\t' || isLineEnd(t.back()))) {
            t.remove_suffix(1);
            continue;
        }
        const string_view shorter = trimEndSpaces(t);
        if (shorter.size() == t.size()) {
            return t;
        }
        t = shorter;
    }
}

bool startsWith(string_view t, string_view prefix) {
    return t.substr(0, prefix.size()) == prefix;
}

bool endsWith(string_view t, string_view suffix) {
    return t.size() >= suffix.size() && t.substr(t.size() - suffix.size()) == suffix;
}

constexpr string_view kMinus = "\xE2\x88\x92"; // U+2212, a typographic minus

// A field as it is stored: a typographic minus reads as the ASCII one.
std::string cellText(string_view raw) {
    std::string out;
    if (raw.find(kMinus.front()) == npos) {
        out.assign(raw);
        return out;
    }
    out.reserve(raw.size());
    for (std::size_t at = 0;;) {
        const std::size_t minus = raw.find(kMinus, at);
        if (minus == npos) {
            out.append(raw.substr(at));
            return out;
        }
        out.append(raw.substr(at, minus - at));
        out.push_back('-');
        at = minus + kMinus.size();
    }
}

// --- grouped numbers --------------------------------------------------------

// Where a number written with digit grouping that starts at `at` ends
// (1,234 or 12 345 or $1,234.50, a sign and a currency sign allowed), or npos.
// With commas the groups are joined by commas and a point marks decimals; else
// by one kind of space throughout, and a point or a comma marks decimals. Each
// group after the first has exactly three digits.
std::size_t groupedEnd(string_view t, std::size_t at, bool commas) {
    std::size_t p = at;
    if (byteAt(t, p) == '-' || byteAt(t, p) == '+') {
        ++p;
    } else if (byteAt(t, p) == 0xE2 && t.substr(p, kMinus.size()) == kMinus) {
        p += kMinus.size();
    }
    const unsigned char lead = byteAt(t, p);
    if (lead == '$' || lead == 0xE2 || lead == 0xC2) {
        for (const string_view currency : {"$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5"}) {
            if (t.substr(p, currency.size()) == currency) {
                p += currency.size();
                break;
            }
        }
    }
    std::size_t digits = 0;
    while (digits < 4 && isDigit(char(byteAt(t, p + digits)))) {
        ++digits;
    }
    if (digits == 0 || digits > 3) {
        return npos;
    }
    p += digits;
    string_view joiner;
    int groups = 0;
    for (;;) {
        const std::size_t j = commas ? (byteAt(t, p) == ',' ? 1 : 0) : spaceAt(t, p);
        if (j == 0 || (groups > 0 && t.substr(p, j) != joiner)) {
            break;
        }
        const std::size_t g = p + j;
        if (!isDigit(char(byteAt(t, g))) || !isDigit(char(byteAt(t, g + 1))) ||
            !isDigit(char(byteAt(t, g + 2))) || isDigit(char(byteAt(t, g + 3)))) {
            break;
        }
        joiner = t.substr(p, j);
        p = g + 3;
        ++groups;
    }
    if (groups == 0) {
        return npos;
    }
    const char mark = char(byteAt(t, p));
    if ((mark == '.' || (!commas && mark == ',')) && isDigit(char(byteAt(t, p + 1)))) {
        ++p;
        while (isDigit(char(byteAt(t, p)))) {
            ++p;
        }
    }
    return p;
}

// Where the quoted field opened at `open` closes ("" stands for a quote), or
// npos: without a closing quote the opening one is an ordinary character, so
// a stray quote cannot swallow the rest of the text.
std::size_t closingQuote(string_view text, std::size_t open) {
    for (std::size_t at = open + 1;;) {
        const std::size_t quote = text.find('"', at);
        if (quote == npos) {
            return npos;
        }
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            at = quote + 2;
            continue;
        }
        return quote;
    }
}

// --- plain text: one separator for the whole text ----------------------------

enum class Separator { Tab, Semicolon, Comma, Blank };

constexpr std::array kSeparators = {Separator::Tab, Separator::Semicolon, Separator::Comma,
                                    Separator::Blank};

class Splitter {
public:
    Splitter(string_view text, Separator separator) : text_(text), separator_(separator) {}

    // visit(row, col, field, empty) for each field, row by row; the field's
    // text is built only when Keep is set.
    template <bool Keep, class Visit> void Run(Visit&& visit) {
        at_ = 0;
        if (text_.empty()) {
            return;
        }
        std::size_t row = 0;
        std::size_t col = 0;
        std::string field;
        for (;;) {
            const bool empty = read<Keep>(field);
            visit(row, col++, field, empty);
            if (separator_ == Separator::Blank) {
                skipBlanks();
            }
            if (at_ == text_.size()) {
                break;
            }
            if (isLineEnd(text_[at_])) {
                skipLineEnd();
                if (at_ == text_.size()) {
                    break; // a final line break adds no row
                }
                ++row;
                col = 0;
            } else if (separator_ != Separator::Blank) {
                ++at_;
            }
        }
    }

private:
    void skipSpaces() {
        while (mayBeSpace(byteAt(text_, at_))) {
            const std::size_t n = spaceAt(text_, at_);
            if (n == 0) {
                return;
            }
            at_ += n;
        }
    }

    void skipBlanks() {
        while (std::size_t n = blankAt(text_, at_)) {
            at_ += n;
        }
    }

    void skipLineEnd() {
        const bool crlf = text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n';
        at_ += crlf ? 2 : 1;
    }

    std::size_t fieldEnd(std::size_t from) const {
        std::size_t at = from;
        if (separator_ == Separator::Blank) {
            for (; at < text_.size(); ++at) {
                const auto c = static_cast<unsigned char>(text_[at]);
                if (c == '\t' || isLineEnd(char(c)) || (mayBeSpace(c) && spaceAt(text_, at) != 0)) {
                    break;
                }
            }
            return at;
        }
        const char separator = separator_ == Separator::Tab         ? '\t'
                               : separator_ == Separator::Semicolon ? ';'
                                                                    : ',';
        const char* const data = text_.data();
        while (at < text_.size() && data[at] != separator && data[at] != '\n' && data[at] != '\r') {
            ++at;
        }
        return at;
    }

    // Reads one field into out (when Keep) and says whether it was empty.
    template <bool Keep> bool read(std::string& out) {
        if (separator_ == Separator::Blank) {
            skipBlanks();
        } else {
            skipSpaces();
        }
        if (separator_ != Separator::Blank && at_ < text_.size() && text_[at_] == '"') {
            const std::size_t close = closingQuote(text_, at_);
            if (close != npos) {
                if constexpr (Keep) {
                    out = unquote(text_.substr(at_ + 1, close - at_ - 1));
                }
                const std::size_t end = fieldEnd(close + 1);
                if constexpr (Keep) {
                    out.append(trimEndSpaces(text_.substr(close + 1, end - close - 1)));
                }
                at_ = end;
                return false;
            }
        }
        std::size_t scan = at_;
        if (separator_ == Separator::Comma || separator_ == Separator::Blank) {
            // A grouped number keeps the commas or spaces between its groups.
            const std::size_t grouped = groupedEnd(text_, at_, separator_ == Separator::Comma);
            if (grouped != npos) {
                scan = grouped;
            }
        }
        const std::size_t end = fieldEnd(scan);
        const string_view raw = trimEndSpaces(text_.substr(at_, end - at_));
        if constexpr (Keep) {
            out = cellText(raw);
        }
        at_ = end;
        return raw.empty();
    }

    static std::string unquote(string_view inside) {
        std::string out;
        out.reserve(inside.size());
        for (std::size_t at = 0;;) {
            const std::size_t quote = inside.find('"', at);
            out.append(inside.substr(at, quote == npos ? npos : quote + 1 - at));
            if (quote == npos) {
                return out;
            }
            at = quote + 2; // the second quote of a pair
        }
    }

    string_view text_;
    Separator separator_;
    std::size_t at_ = 0;
};

// How a separator splits the lines of a text. A line that is one empty field
// (an empty or blank line) says nothing either way.
struct Tally {
    std::size_t split = 0;  // lines it splits into two fields or more
    bool consistent = true; // every other line into the same number of fields
};

// The same for a one-character separator in a text without quotes, counted
// straight through: a spreadsheet's tab text, the usual big paste.
Tally tallyPlain(string_view text, char separator) {
    Tally tally;
    std::size_t width = 0;
    std::size_t fields = 1;
    bool blank = true; // no character but spaces on the line so far
    auto endLine = [&] {
        if (fields == 1) {
            tally.consistent = tally.consistent && blank;
            return;
        }
        ++tally.split;
        if (width == 0) {
            width = fields;
        } else if (width != fields) {
            tally.consistent = false;
        }
    };
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const char c = *at++;
        if (c == separator) {
            ++fields;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && at != end && *at == '\n') {
                ++at;
            }
            endLine();
            fields = 1;
            blank = true;
        } else if (blank) {
            const std::size_t space = spaceAt(text, std::size_t(at - 1 - text.data()));
            blank = space != 0;
            at += space > 1 ? space - 1 : 0;
        }
    }
    if (!text.empty() && !isLineEnd(text.back())) {
        endLine();
    }
    tally.consistent = tally.consistent && tally.split > 0;
    return tally;
}

Tally tally(string_view text, Separator separator) {
    if ((separator == Separator::Tab || separator == Separator::Semicolon) &&
        text.find('"') == npos) {
        return tallyPlain(text, separator == Separator::Tab ? '\t' : ';');
    }
    Tally tally;
    std::size_t width = 0;
    std::size_t fields = 0;
    bool firstEmpty = false;
    auto endLine = [&] {
        if (fields == 1 && firstEmpty) {
            return;
        }
        if (fields < 2) {
            tally.consistent = false;
            return;
        }
        ++tally.split;
        if (width == 0) {
            width = fields;
        } else if (width != fields) {
            tally.consistent = false;
        }
    };
    std::size_t line = 0;
    Splitter(text, separator)
        .Run<false>([&](std::size_t row, std::size_t, const std::string&, bool empty) {
            if (row != line) {
                endLine();
                line = row;
                fields = 0;
            }
            if (fields++ == 0) {
                firstEmpty = empty;
            }
        });
    if (fields > 0) {
        endLine();
    }
    tally.consistent = tally.consistent && tally.split > 0;
    return tally;
}

// Whether a line of the text is one quoted field ended by a line break, as a
// copy of one column writes a field with a space or a separator in it. Runs of
// white space know no quotes, so they are never the separator of such a text.
bool hasQuotedLine(string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        while (std::size_t n = spaceAt(text, at)) {
            at += n;
        }
        if (byteAt(text, at) == '"') {
            const std::size_t close = closingQuote(text, at);
            if (close == npos) {
                return false;
            }
            at = close + 1;
            while (std::size_t n = spaceAt(text, at)) {
                at += n;
            }
            if (at < text.size() && isLineEnd(text[at])) {
                return true;
            }
        }
        at = text.find_first_of("\r\n", at);
        at = at == npos ? npos : at + 1;
    }
    return false;
}

// The first separator, in the order tab, semicolon, comma, white space, that
// splits every line into the same number of fields; else the one that splits
// the most lines; a text that none splits is one field a line.
Separator separatorOf(string_view text) {
    Separator best = Separator::Tab;
    std::size_t bestSplit = 0;
    for (const Separator separator : kSeparators) {
        if (separator == Separator::Blank && hasQuotedLine(text)) {
            break;
        }
        const Tally t = tally(text, separator);
        if (t.consistent) {
            return separator;
        }
        if (t.split > bestSplit) {
            best = separator;
            bestSplit = t.split;
        }
    }
    return best;
}

// --- matrices as people write them -------------------------------------------

std::vector<string_view> nonBlankLines(string_view text) {
    std::vector<string_view> lines;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = at;
        while (end < text.size() && !isLineEnd(text[end])) {
            ++end;
        }
        const string_view line = trimWhite(text.substr(at, end - at));
        if (!line.empty()) {
            lines.push_back(line);
        }
        if (end == text.size()) {
            break;
        }
        at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The pieces of a line between runs of white space.
std::vector<string_view> wordsOf(string_view line) {
    std::vector<string_view> words;
    std::size_t at = 0;
    for (;;) {
        while (std::size_t n = whiteAt(line, at)) {
            at += n;
        }
        if (at >= line.size()) {
            return words;
        }
        const std::size_t start = at;
        while (at < line.size() && whiteAt(line, at) == 0) {
            ++at;
        }
        words.push_back(line.substr(start, at - start));
    }
}

std::vector<std::string> cellsOf(const std::vector<string_view>& words) {
    std::vector<std::string> cells;
    cells.reserve(words.size());
    for (const string_view word : words) {
        cells.push_back(cellText(word));
    }
    return cells;
}

bool isIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentifierChar(char c) {
    return isIdentifierStart(c) || isDigit(c);
}

std::size_t identifierEnd(string_view t, std::size_t at, bool dots) {
    if (at >= t.size() || !isIdentifierStart(t[at])) {
        return npos;
    }
    ++at;
    while (at < t.size() && (isIdentifierChar(t[at]) || (dots && t[at] == '.'))) {
        ++at;
    }
    return at;
}

std::size_t skipWhite(string_view t, std::size_t at) {
    while (std::size_t n = whiteAt(t, at)) {
        at += n;
    }
    return at;
}

// Side by side: blocks of columns, each with the same rows (how R and Octave
// print a matrix too wide for the terminal).
bool appendBlock(Rows& rows, Rows&& block, bool first) {
    if (block.empty() || (!first && block.size() != rows.size())) {
        return false;
    }
    if (first) {
        rows = std::move(block);
        return true;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::move(block[r].begin(), block[r].end(), std::back_inserter(rows[r]));
    }
    return true;
}

// Markdown and org tables: | 1 | 2 |. The rows above the first rule row are
// the header, and rule rows are no cells.
bool isRuleRow(string_view line) {
    return line.find('-') != npos && line.find('|') != npos &&
           line.find_first_not_of("|-:+ ") == npos;
}

std::optional<Rows> pipeTable(string_view text) {
    const std::size_t start = skipWhite(text, 0);
    if (byteAt(text, start) != '|') {
        // Without a pipe in front, only a rule row on the second line makes a table.
        const std::size_t firstEnd = text.find_first_of("\r\n", start);
        if (firstEnd == npos) {
            return std::nullopt;
        }
        const std::size_t second = skipWhite(text, firstEnd);
        const std::size_t secondEnd = text.find_first_of("\r\n", second);
        if (!isRuleRow(
                trimWhite(text.substr(second, secondEnd == npos ? npos : secondEnd - second)))) {
            return std::nullopt;
        }
    }
    const std::vector<string_view> lines = nonBlankLines(text);
    const bool framed = std::all_of(lines.begin(), lines.end(),
                                    [](string_view line) { return line.front() == '|'; });
    if (!framed) {
        // Markdown may leave the outer pipes out; its rule row then says it is a table.
        if (lines.size() < 2 || !isRuleRow(lines[1]) ||
            !std::all_of(lines.begin(), lines.end(),
                         [](string_view line) { return line.find('|') != npos; })) {
            return std::nullopt;
        }
    }
    const auto rule = std::find_if(lines.begin(), lines.end(), isRuleRow);
    auto body = rule == lines.end() ? lines.begin() : rule;
    Rows rows;
    for (; body != lines.end(); ++body) {
        string_view line = *body;
        if (isRuleRow(line)) {
            continue;
        }
        if (line.front() == '|') {
            line.remove_prefix(1);
        }
        if (!line.empty() && line.back() == '|') {
            line.remove_suffix(1);
        }
        auto& row = rows.emplace_back();
        for (std::size_t at = 0;;) {
            const std::size_t bar = line.find('|', at);
            row.push_back(cellText(trimWhite(line.substr(at, bar == npos ? npos : bar - at))));
            if (bar == npos) {
                break;
            }
            at = bar + 1;
        }
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

// R's print of a matrix: a header [,1] [,2] … over rows labelled [1,] [2,] ….
bool isLabel(string_view word, bool column, std::size_t number) {
    const string_view open = column ? string_view("[,") : string_view("[");
    const string_view close = column ? string_view("]") : string_view(",]");
    if (word.size() < open.size() + close.size() || !startsWith(word, open) ||
        !endsWith(word, close)) {
        return false;
    }
    return word.substr(open.size(), word.size() - open.size() - close.size()) ==
           std::to_string(number);
}

std::optional<Rows> rPrint(string_view text) {
    if (!startsWith(trimWhite(text.substr(0, 64)), "[,1]")) {
        return std::nullopt;
    }
    const std::vector<string_view> lines = nonBlankLines(text);
    Rows rows;
    std::size_t columns = 0;
    for (std::size_t at = 0; at < lines.size();) {
        const std::vector<string_view> header = wordsOf(lines[at++]);
        for (std::size_t c = 0; c < header.size(); ++c) {
            if (!isLabel(header[c], true, columns + c + 1)) {
                return std::nullopt;
            }
        }
        Rows block;
        while (at < lines.size() && !startsWith(lines[at], "[,")) {
            std::vector<string_view> words = wordsOf(lines[at++]);
            if (words.size() != header.size() + 1 ||
                !isLabel(words.front(), false, block.size() + 1)) {
                return std::nullopt;
            }
            words.erase(words.begin());
            block.push_back(cellsOf(words));
        }
        if (!appendBlock(rows, std::move(block), columns == 0)) {
            return std::nullopt;
        }
        columns += header.size();
    }
    return rows;
}

// Octave's and MATLAB's display: "A =", then the rows; a wide matrix comes in
// blocks headed "Columns 1 through 8:" (or "and", or "Column 9:").
bool isColumnsHeading(const std::vector<string_view>& words) {
    return !words.empty() && (words.front() == "Columns" || words.front() == "Column") &&
           words.size() <= 4;
}

// MATLAB's "3×3 int32 matrix" line above some displays.
bool isSizeLine(const std::vector<string_view>& words) {
    if (words.size() < 2 || !endsWith(words.back(), "matrix")) {
        return false;
    }
    const string_view size = words.front();
    const std::size_t times = size.find_first_not_of("0123456789");
    return times != npos && times > 0 &&
           (size.substr(times, 1) == "x" || size.substr(times, 2) == "\xC3\x97");
}

std::optional<Rows> octaveDisplay(string_view text) {
    const std::size_t start = skipWhite(text, 0);
    const std::size_t name = identifierEnd(text, start, false);
    if (name == npos) {
        return std::nullopt;
    }
    std::size_t at = name;
    while (std::size_t n = blankAt(text, at)) {
        at += n;
    }
    if (byteAt(text, at) != '=') {
        return std::nullopt;
    }
    std::vector<string_view> lines = nonBlankLines(text.substr(at + 1));
    const string_view rest =
        trimWhite(text.substr(at + 1, text.find_first_of("\r\n", at) - at - 1));
    if (!rest.empty()) {
        // "a = 5": one line holds the whole value.
        if (lines.size() != 1 || rest.find_first_of("[]{}()=,;") != npos) {
            return std::nullopt;
        }
        return Rows{cellsOf(wordsOf(rest))};
    }
    Rows rows;
    Rows block;
    bool first = true;
    for (const string_view line : lines) {
        const std::vector<string_view> words = wordsOf(line);
        if (isColumnsHeading(words)) {
            if (!block.empty()) {
                if (!appendBlock(rows, std::move(block), first)) {
                    return std::nullopt;
                }
                first = false;
                block.clear();
            }
            continue;
        }
        if (isSizeLine(words)) {
            continue;
        }
        if (line.find_first_of("[]{}()=,;|&\\") != npos) {
            return std::nullopt;
        }
        block.push_back(cellsOf(words));
    }
    if (!appendBlock(rows, std::move(block), first)) {
        return std::nullopt;
    }
    return rows;
}

// LaTeX: "1 & 2 \\ 3 & 4", inside \begin{pmatrix} … \end{pmatrix} (any
// …matrix, array or tabular) or alone, also between $ … $, \[ … \] or
// \left( … \right).
string_view stripMath(string_view t) {
    for (;;) {
        t = trimWhite(t);
        if (t.size() >= 4 && startsWith(t, "$$") && endsWith(t, "$$")) {
            t = t.substr(2, t.size() - 4);
        } else if (t.size() >= 2 && t.front() == '$' && t.back() == '$') {
            t = t.substr(1, t.size() - 2);
        } else if (startsWith(t, "\\[") && endsWith(t, "\\]")) {
            t = t.substr(2, t.size() - 4);
        } else if (startsWith(t, "\\(") && endsWith(t, "\\)")) {
            t = t.substr(2, t.size() - 4);
        } else if (startsWith(t, "\\left") && t.rfind("\\right") != npos) {
            const std::size_t right = t.rfind("\\right");
            const string_view close = t.substr(right + 6);
            if (close.size() > 2 || right < 6) {
                return t;
            }
            std::size_t open = 5;
            open += byteAt(t, open) == '\\' ? 2 : 1;
            t = t.substr(open, right - open);
        } else {
            return t;
        }
    }
}

bool isMatrixEnvironment(string_view name) {
    if (endsWith(name, "*")) {
        name.remove_suffix(1);
    }
    return endsWith(name, "matrix") || name == "array" || name == "tabular";
}

std::optional<Rows> latexBody(string_view body, bool alone) {
    Rows rows;
    for (std::size_t at = 0; at <= body.size();) {
        std::size_t end = body.find("\\\\", at);
        string_view line = body.substr(at, end == npos ? npos : end - at);
        at = end == npos ? body.size() + 1 : end + 2;
        if (end != npos && byteAt(body, at) == '[') { // \\[2pt]: a row's spacing
            const std::size_t close = body.find(']', at);
            at = close == npos ? at : close + 1;
        }
        line = trimWhite(line);
        for (const string_view rule : {"\\hline", "\\toprule", "\\midrule", "\\bottomrule"}) {
            while (startsWith(line, rule)) {
                line = trimWhite(line.substr(rule.size()));
            }
        }
        if (line.empty() && end == npos) {
            break; // after a final \\ .
        }
        auto& row = rows.emplace_back();
        for (std::size_t from = 0;;) {
            const std::size_t amp = line.find('&', from);
            const string_view cell = trimWhite(line.substr(from, amp == npos ? npos : amp - from));
            if (alone && wordsOf(cell).size() > 1) {
                return std::nullopt; // words with an & in plain text, not a matrix
            }
            row.push_back(cellText(cell));
            if (amp == npos) {
                break;
            }
            from = amp + 1;
        }
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

std::optional<Rows> latex(string_view text) {
    const string_view t = stripMath(text);
    constexpr string_view kBegin = "\\begin{";
    if (!startsWith(t, kBegin)) {
        if (t.find("\\begin") != npos || (t.find('&') == npos && t.find("\\\\") == npos)) {
            return std::nullopt;
        }
        return latexBody(t, true);
    }
    const std::size_t nameEnd = t.find('}', kBegin.size());
    if (nameEnd == npos) {
        return std::nullopt;
    }
    const string_view name = t.substr(kBegin.size(), nameEnd - kBegin.size());
    const std::string end = "\\end{" + std::string(name) + "}";
    if (!isMatrixEnvironment(name) || !endsWith(t, end)) {
        return std::nullopt;
    }
    std::size_t at = nameEnd + 1;
    for (const auto& [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
        // [r] of pmatrix*, {ccc} of array: how the columns are set, no cells.
        if (byteAt(t, skipWhite(t, at)) == open) {
            int depth = 0;
            for (at = skipWhite(t, at); at < t.size(); ++at) {
                depth += t[at] == open ? 1 : t[at] == close ? -1 : 0;
                if (depth == 0) {
                    ++at;
                    break;
                }
            }
        }
    }
    const std::size_t bodyEnd = t.size() - end.size();
    if (at > bodyEnd) {
        return std::nullopt;
    }
    const string_view body = t.substr(at, bodyEnd - at);
    if (body.find("\\begin") != npos) {
        return std::nullopt;
    }
    return latexBody(body, false);
}

// Lists of lists and bracketed matrices: Python, JSON, numpy's print and repr
// ([[1 2]\n [3 4]], array([[1, 2], [3, 4]])), Wolfram ({{1, 2}, {3, 4}}) and
// MATLAB ([1 2; 3 4], also "A = [1 2; 3 4];").
class Brackets {
public:
    explicit Brackets(string_view text) : t_(text) {}

    std::optional<Rows> Parse() {
        at_ = skipWhite(t_, 0);
        assignment();
        const bool call = opening();
        if (at_ >= t_.size() || (t_[at_] != '[' && t_[at_] != '{')) {
            return std::nullopt;
        }
        open_ = t_[at_];
        close_ = open_ == '[' ? ']' : '}';
        ++at_;
        at_ = skipWhite(t_, at_);
        const bool ok = at_ < t_.size() && t_[at_] == open_ ? nested() : flat();
        if (!ok || rows_.empty() || (call && !closing())) {
            return std::nullopt;
        }
        at_ = skipWhite(t_, at_);
        if (byteAt(t_, at_) == ';') { // MATLAB's statement end
            at_ = skipWhite(t_, at_ + 1);
        }
        if (at_ != t_.size()) {
            return std::nullopt;
        }
        return std::move(rows_);
    }

private:
    // "A = " before the matrix.
    void assignment() {
        const std::size_t name = identifierEnd(t_, at_, false);
        if (name == npos) {
            return;
        }
        std::size_t at = name;
        while (std::size_t n = blankAt(t_, at)) {
            at += n;
        }
        if (byteAt(t_, at) == '=' && byteAt(t_, at + 1) != '=') {
            at_ = skipWhite(t_, at + 1);
        }
    }

    // "array(", "np.array(", "matrix(" before the matrix.
    bool opening() {
        const std::size_t name = identifierEnd(t_, at_, true);
        if (name == npos || byteAt(t_, name) != '(') {
            return false;
        }
        at_ = skipWhite(t_, name + 1);
        return true;
    }

    // The call's close, after any ", dtype=int64".
    bool closing() {
        at_ = skipWhite(t_, at_);
        if (byteAt(t_, at_) == ',') {
            const std::size_t paren = t_.find(')', at_);
            if (paren == npos || t_.substr(at_, paren - at_).find_first_of("[]{}(\"") != npos) {
                return false;
            }
            at_ = paren;
        }
        if (byteAt(t_, at_) != ')') {
            return false;
        }
        ++at_;
        return true;
    }

    static bool isStop(char c) { return string_view("[]{}(),;=&|").find(c) != npos; }

    string_view element() {
        const std::size_t start = at_;
        while (at_ < t_.size() && whiteAt(t_, at_) == 0 && !isStop(t_[at_])) {
            ++at_;
        }
        return t_.substr(start, at_ - start);
    }

    // [[1, 2], [3, 4]] or [[1 2]\n [3 4]]: a row in brackets of its own.
    bool nested() {
        for (;;) {
            if (byteAt(t_, at_) != open_) {
                return false;
            }
            ++at_;
            std::vector<std::string> row;
            bool separated = true;
            for (;;) {
                at_ = skipWhite(t_, at_);
                if (byteAt(t_, at_) == close_) {
                    ++at_;
                    break;
                }
                if (byteAt(t_, at_) == ',' && !separated) {
                    ++at_;
                    separated = true;
                    continue;
                }
                const string_view piece = element();
                if (piece.empty()) {
                    return false;
                }
                row.push_back(cellText(piece));
                separated = false;
            }
            if (row.empty()) {
                return false;
            }
            rows_.push_back(std::move(row));
            at_ = skipWhite(t_, at_);
            if (byteAt(t_, at_) == ',') {
                at_ = skipWhite(t_, at_ + 1);
            }
            if (byteAt(t_, at_) == close_) {
                ++at_;
                return true;
            }
        }
    }

    // [1 2 3; 4 5 6], [1, 2, 3] or rows on lines of their own.
    bool flat() {
        std::vector<std::string> row;
        bool separated = true;
        auto endRow = [&] {
            if (!row.empty()) {
                rows_.push_back(std::move(row));
                row.clear();
            }
            separated = true;
        };
        for (;;) {
            while (std::size_t n = blankAt(t_, at_)) {
                at_ += n;
            }
            if (at_ >= t_.size()) {
                return false;
            }
            const char c = t_[at_];
            if (c == close_) {
                ++at_;
                endRow();
                return true;
            }
            if (c == ';' || isLineEnd(c)) {
                ++at_;
                endRow();
                continue;
            }
            if (c == ',') {
                if (separated) {
                    return false;
                }
                ++at_;
                separated = true;
                continue;
            }
            const string_view piece = element();
            if (piece.empty()) {
                return false;
            }
            row.push_back(cellText(piece));
            separated = false;
        }
    }

    string_view t_;
    std::size_t at_ = 0;
    char open_ = '[';
    char close_ = ']';
    Rows rows_;
};

// The matrix a text writes in one of the notations above, or nothing: then it
// is plain text. A notation holds no double quote, so what a copy writes (a
// field with any notation's marks is quoted) is never read as one.
std::optional<Rows> notation(string_view text) {
    if (text.find('"') != npos) {
        return std::nullopt;
    }
    const std::size_t start = skipWhite(text, 0);
    if (start == text.size()) {
        return std::nullopt;
    }
    const char first = text[start];
    std::optional<Rows> rows;
    if (first == '[') {
        rows = rPrint(text);
    }
    if (!rows) {
        rows = pipeTable(text);
    }
    if (!rows && (first == '[' || first == '{' || isIdentifierStart(first))) {
        rows = Brackets(text).Parse();
    }
    if (!rows && isIdentifierStart(first)) {
        rows = octaveDisplay(text);
    }
    if (!rows) {
        rows = latex(text);
    }
    return rows;
}

// Runs visit(row, col, std::string&&) over the fields of a text, row by row.
template <class Visit> void splitText(string_view text, Visit&& visit) {
    if (std::optional<Rows> rows = notation(text)) {
        for (std::size_t r = 0; r < rows->size(); ++r) {
            auto& row = (*rows)[r];
            for (std::size_t c = 0; c < row.size(); ++c) {
                visit(r, c, std::move(row[c]));
            }
        }
        return;
    }
    Splitter(text, separatorOf(text))
        .Run<true>([&visit](std::size_t row, std::size_t col, std::string& field, bool) {
            visit(row, col, std::move(field));
        });
}

// What a field must be quoted for: what would split it, be dropped from its
// ends, read as a notation's mark or change on the way back.
bool needsQuotes(string_view text) {
    if (text.find_first_of("\t\r\n\",;=[]{}|&\\ ") != npos || text.find(kMinus) != npos) {
        return true;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (spaceAt(text, at) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace MatrixText {

Rows Split(std::string_view text) {
    Rows rows;
    splitText(text, [&rows](std::size_t row, std::size_t, std::string&& field) {
        if (row == rows.size()) {
            // Rows are usually as long as the one before.
            const std::size_t width = rows.empty() ? 0 : rows.back().size();
            rows.emplace_back().reserve(width);
        }
        rows.back().push_back(std::move(field));
    });
    return rows;
}

std::vector<int> RowLengths(std::string_view text) {
    std::vector<int> lengths;
    if (std::optional<Rows> rows = notation(text)) {
        for (const auto& row : *rows) {
            lengths.push_back(int(row.size()));
        }
        return lengths;
    }
    Splitter(text, separatorOf(text))
        .Run<false>([&lengths](std::size_t row, std::size_t, const std::string&, bool) {
            if (row == lengths.size()) {
                lengths.push_back(0);
            }
            ++lengths.back();
        });
    return lengths;
}

void ForEachField(std::string_view text, const FieldVisit& visit) {
    splitText(text, [&visit](std::size_t row, std::size_t col, std::string&& field) {
        visit(int(row), int(col), std::move(field));
    });
}

std::size_t Width(const Rows& rows) {
    std::size_t width = 0;
    for (const auto& row : rows) {
        width = std::max(width, row.size());
    }
    return width;
}

void AppendField(std::string_view text, std::string& out) {
    if (!needsQuotes(text)) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (std::size_t at = 0;;) {
        const std::size_t quote = text.find('"', at);
        out.append(text.substr(at, quote == std::string_view::npos ? quote : quote + 1 - at));
        if (quote == std::string_view::npos) {
            break;
        }
        out.push_back('"');
        at = quote + 1;
    }
    out.push_back('"');
}

bool Format(int col, int row, int width, int height, const Reader& read, std::size_t maxBytes,
            std::string& out) {
    // Sized first: growing a text of many megabytes step by step copies it
    // over and over, and a block too large is refused before any is built.
    std::size_t size = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            size += read(col + c, row + r).size() + 1;
        }
        if (size > maxBytes) {
            return false;
        }
    }
    std::string text;
    text.reserve(size + size / 8);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (c > 0) {
                text.push_back('\t');
            }
            AppendField(read(col + c, row + r), text);
            if (text.size() > maxBytes) {
                return false;
            }
        }
        text.push_back('\n');
    }
    if (text.size() > maxBytes) {
        return false;
    }
    out = std::move(text);
    return true;
}

} // namespace MatrixText
