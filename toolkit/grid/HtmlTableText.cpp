// SPDX-License-Identifier: MIT
#include "toolkit/grid/HtmlTableText.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "toolkit/grid/MatrixText.h"

namespace {

// What libxml2 finds wrong in a page is no concern of a paste.
void Quiet(void*, const char*, ...) {}

bool Is(const xmlChar* name, const char* what) {
    return std::strcmp(reinterpret_cast<const char*>(name), what) == 0;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Digits as a spreadsheet writes an integer: an optional minus, no leading zero.
bool PlainInteger(std::string_view value) {
    const std::string_view digits = value.substr(!value.empty() && value[0] == '-' ? 1 : 0);
    return !digits.empty() && digits.size() <= 15 && (digits[0] != '0' || value == "0") &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A spreadsheet's number as the cell's text: an integer's digits, else as written.
void ValueText(std::string_view value, std::string& text) {
    while (!value.empty() && IsSpace(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && IsSpace(value.back())) {
        value.remove_suffix(1);
    }
    if (PlainInteger(value)) {
        text.assign(value); // the common case, without a round through double
        return;
    }
    double number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || stop != end || !std::isfinite(number) ||
        number != std::trunc(number)) {
        text.assign(value);
        return;
    }
    if (number == 0) {
        text.assign("0"); // also -0
        return;
    }
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", number);
    text.assign(digits);
}

int SpanOf(const char* text, int most) {
    int span = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, span);
    (void)stop;
    return error == std::errc() && span >= 1 ? std::min(span, most) : 1;
}

class TableReader final : public RicherText {
public:
    explicit TableReader(std::size_t maxBytes) : max_(maxBytes) {}
    ~TableReader() override {
        if (parser_ != nullptr) {
            htmlFreeParserCtxt(parser_);
        }
    }
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    bool Take(std::string_view bytes) override {
        if (over_ || ended_) {
            return !over_; // the first table is all we take: the rest is not parsed
        }
        std::string head;
        if (parser_ == nullptr) {
            // The first bytes say the encoding: held until there are enough.
            head_.append(bytes);
            if (head_.size() < 4) {
                return true;
            }
            head = std::exchange(head_, std::string());
            bytes = head;
            Start(bytes);
        }
        Parse(bytes);
        return !over_;
    }

    bool Finish(std::string& text) override {
        if (parser_ == nullptr && !head_.empty()) {
            Start(head_);
            Parse(head_);
        }
        if (parser_ != nullptr && !ended_ && !over_) {
            const std::string carried = std::exchange(carry_, std::string());
            Feed(carried);
            htmlParseChunk(parser_, nullptr, 0, 1);
            RaiseFailure();
        }
        EndRow();
        if (over_ || out_.empty()) {
            return false;
        }
        text = std::move(out_);
        return true;
    }

private:
    // libxml2 (2.9) can lose its place in a tag cut between two pieces, and
    // then never finds the tag's end: each piece it is given ends outside a
    // tag, what follows the last tag's start waits for the next piece.
    void Parse(std::string_view bytes) {
        if (!carry_.empty()) {
            const std::size_t end = bytes.find('>');
            const std::size_t take = end == std::string_view::npos ? bytes.size() : end + 1;
            carry_.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (end == std::string_view::npos) {
                return;
            }
            const std::string carried = std::exchange(carry_, std::string());
            Feed(carried);
        }
        const std::size_t open = bytes.rfind('<');
        const std::size_t close = bytes.rfind('>');
        if (open != std::string_view::npos && (close == std::string_view::npos || close < open)) {
            carry_.assign(bytes.substr(open));
            bytes = bytes.substr(0, open);
        }
        Feed(bytes);
    }

    void Feed(std::string_view bytes) {
        // In slices, as libxml2 counts in int.
        constexpr std::size_t kSlice = 1 << 20;
        while (!bytes.empty() && !over_ && !ended_) {
            const std::size_t n = std::min(bytes.size(), kSlice);
            htmlParseChunk(parser_, bytes.data(), int(n), 0);
            bytes.remove_prefix(n);
            RaiseFailure();
#if LIBXML_VERSION < 21100
            // Before 2.11 the push parser keeps every byte it was given: what
            // it has read is dropped here, so that the page is never held whole.
            xmlParserInputShrink(parser_->input);
#endif
        }
        Bound(carry_.size());
    }

    void Start(std::string_view first) {
        static std::once_flag once;
        std::call_once(once, [] { xmlInitParser(); });
        htmlSAXHandler sax{};
        sax.startElement = [](void* self, const xmlChar* name, const xmlChar** attributes) {
            static_cast<TableReader*>(self)->Guarded(
                [&](TableReader& r) { r.Open(name, attributes); });
        };
        sax.endElement = [](void* self, const xmlChar* name) {
            static_cast<TableReader*>(self)->Guarded([&](TableReader& r) { r.Close(name); });
        };
        sax.characters = [](void* self, const xmlChar* text, int length) {
            static_cast<TableReader*>(self)->Guarded([&](TableReader& r) {
                r.Text(std::string_view(reinterpret_cast<const char*>(text), std::size_t(length)));
            });
        };
        sax.ignorableWhitespace = sax.characters;
        sax.warning = Quiet;
        sax.error = Quiet;
        sax.fatalError = Quiet;
        // Browsers may write the page in UTF-16, with or without its mark.
        xmlCharEncoding encoding = XML_CHAR_ENCODING_UTF8;
        if (first.size() >= 2) {
            const auto b0 = static_cast<unsigned char>(first[0]);
            const auto b1 = static_cast<unsigned char>(first[1]);
            if ((b0 == 0xFF && b1 == 0xFE) || (b0 != 0 && b1 == 0)) {
                encoding = XML_CHAR_ENCODING_UTF16LE;
            } else if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 != 0)) {
                encoding = XML_CHAR_ENCODING_UTF16BE;
            }
        }
        parser_ = htmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr, encoding);
        if (parser_ == nullptr) {
            throw std::bad_alloc();
        }
        htmlCtxtUseOptions(parser_, HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                        HTML_PARSE_NOWARNING | XML_PARSE_HUGE);
    }

    // Nothing may unwind through libxml2: a failure stops the parse and is
    // raised again once it has returned.
    template <typename Work> void Guarded(Work work) {
        if (failure_) {
            return;
        }
        try {
            work(*this);
        } catch (...) {
            failure_ = std::current_exception();
            xmlStopParser(parser_);
        }
    }
    void RaiseFailure() {
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
    }

    static const char* Attribute(const xmlChar** attributes, const char* name) {
        for (const xmlChar** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
            if (Is(a[0], name)) {
                return a[1] != nullptr ? reinterpret_cast<const char*>(a[1]) : "";
            }
        }
        return nullptr;
    }

    void Open(const xmlChar* name, const xmlChar** attributes) {
        if (Is(name, "script") || Is(name, "style") || Is(name, "title") || Is(name, "template")) {
            ++hidden_;
            return;
        }
        if (Is(name, "table")) {
            ++tables_;
            return;
        }
        if (tables_ != 1) {
            if (tables_ > 1 && inCell_) {
                Separate(Is(name, "tr") || Is(name, "br") || Is(name, "p") || Is(name, "div"));
            }
            return;
        }
        if (Is(name, "tr")) {
            EndRow();
            inRow_ = true;
        } else if (Is(name, "td") || Is(name, "th")) {
            EndCell();
            if (!inRow_) {
                inRow_ = true;
            }
            OpenCell(attributes);
        } else if (inCell_) {
            Separate(Is(name, "br") || Is(name, "p") || Is(name, "div") || Is(name, "li"));
        }
    }

    void Close(const xmlChar* name) {
        if (Is(name, "script") || Is(name, "style") || Is(name, "title") || Is(name, "template")) {
            hidden_ = std::max(0, hidden_ - 1);
            return;
        }
        if (Is(name, "table")) {
            if (tables_ == 1) {
                EndRow();
                ended_ = true;
                xmlStopParser(parser_);
            }
            tables_ = std::max(0, tables_ - 1);
            return;
        }
        if (tables_ != 1) {
            return;
        }
        if (Is(name, "td") || Is(name, "th")) {
            EndCell();
        } else if (Is(name, "tr")) {
            EndRow();
        } else if (inCell_ && (Is(name, "p") || Is(name, "div") || Is(name, "li"))) {
            Separate(true);
        }
    }

    void Text(std::string_view text) {
        if (!inCell_ || hidden_ > 0) {
            return;
        }
        for (const char c : text) {
            if (IsSpace(c)) {
                space_ = true;
                continue;
            }
            if (!cell_.empty() && (space_ || lineBreak_)) {
                cell_ += lineBreak_ ? '\n' : ' ';
            }
            space_ = lineBreak_ = false;
            cell_ += c;
        }
        Bound(cell_.size());
    }

    // A break or a space before the next text, none at a cell's ends.
    void Separate(bool lineBreak) {
        if (lineBreak) {
            lineBreak_ = true;
        } else {
            space_ = true;
        }
    }

    void OpenCell(const xmlChar** attributes) {
        inCell_ = true;
        cell_.clear();
        space_ = lineBreak_ = false;
        hasValue_ = false;
        for (const char* name : {"sdval", "x:num"}) {
            const char* value = Attribute(attributes, name);
            if (value != nullptr && *value != '\0') {
                ValueText(value, value_);
                hasValue_ = true;
                break;
            }
        }
        const char* cols = Attribute(attributes, "colspan");
        const char* rows = Attribute(attributes, "rowspan");
        colSpan_ = cols != nullptr ? SpanOf(cols, 1000) : 1; // the most HTML allows
        rowSpan_ = rows != nullptr ? SpanOf(rows, 65534) : 1;
    }

    void EndCell() {
        if (!inCell_) {
            return;
        }
        inCell_ = false;
        SkipCovered();
        const std::size_t first = column_;
        Field(hasValue_ ? value_ : cell_);
        for (int i = 1; i < colSpan_; ++i) {
            Field({});
        }
        if (rowSpan_ > 1) {
            if (covered_.size() < column_) {
                covered_.resize(column_, 0);
            }
            std::fill(covered_.begin() + std::ptrdiff_t(first),
                      covered_.begin() + std::ptrdiff_t(column_), rowSpan_ - 1);
        }
        cell_.clear();
    }

    void EndRow() {
        EndCell();
        if (!inRow_) {
            return;
        }
        inRow_ = false;
        // Cells a span from above covers to the right of this row's last.
        const auto last =
            std::find_if(covered_.rbegin(), covered_.rend(), [](int n) { return n > 0; });
        const std::size_t through = std::size_t(covered_.rend() - last);
        while (column_ < through) {
            if (covered_[column_] > 0) {
                --covered_[column_];
            }
            Field({});
        }
        out_ += '\n';
        column_ = 0;
        Bound(0);
    }

    // Columns a cell from a row above spans are left empty.
    void SkipCovered() {
        while (column_ < covered_.size() && covered_[column_] > 0) {
            --covered_[column_];
            Field({});
        }
    }

    void Field(std::string_view text) {
        if (column_ > 0) {
            out_ += '\t';
        }
        MatrixText::AppendField(text, out_);
        ++column_;
        Bound(0);
    }

    void Bound(std::size_t pending) {
        if (out_.size() + pending > max_) {
            over_ = true;
            xmlStopParser(parser_);
        }
    }

    std::size_t max_;
    htmlParserCtxtPtr parser_ = nullptr;
    std::string head_;  // the first bytes, until the encoding can be told
    std::string carry_; // a tag cut off at a piece's end
    std::exception_ptr failure_;
    std::string out_;
    int tables_ = 0;     // tables open; the first one's cells are taken
    bool ended_ = false; // the first table has ended
    bool over_ = false;  // its text passed the bound
    int hidden_ = 0;     // inside a script, a style or the title
    bool inRow_ = false;
    bool inCell_ = false;
    std::string cell_;
    std::string value_; // the value the cell states, if hasValue_
    bool hasValue_ = false;
    bool space_ = false;
    bool lineBreak_ = false;
    int colSpan_ = 1;
    int rowSpan_ = 1;
    std::size_t column_ = 0;
    std::vector<int> covered_; // for each column, how many rows below a span still covers
};

} // namespace

namespace HtmlTableText {

RicherFormat Format() {
    return {"text/html",
            [](std::size_t maxBytes) { return std::make_unique<TableReader>(maxBytes); }};
}

std::optional<std::string> FromHtml(std::string_view html, std::size_t maxBytes) {
    TableReader reader(maxBytes);
    std::string text;
    if (!reader.Take(html) || !reader.Finish(text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace HtmlTableText
