// SPDX-License-Identifier: MIT
#include "toolkit/grid/MatrixText.h"

#include <algorithm>

namespace {

enum class Separator { Tab, Comma, Space };

Separator separatorOf(std::string_view text) {
    if (text.find('\t') != std::string_view::npos) {
        return Separator::Tab;
    }
    if (text.find_first_of(",;") != std::string_view::npos) {
        return Separator::Comma;
    }
    return Separator::Space;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

class Splitter {
public:
    explicit Splitter(std::string_view text) : text_(text), separator_(separatorOf(text)) {}

    // visit(row, col, std::string&& field) for each field, row by row.
    template <class Visit> void Run(Visit&& visit) {
        at_ = 0;
        if (text_.empty()) {
            return;
        }
        std::size_t row = 0;
        std::size_t col = 0;
        for (;;) {
            visit(row, col++, field());
            if (separator_ == Separator::Space) {
                skipSpaces();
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
            } else if (separator_ != Separator::Space) {
                ++at_;
            }
        }
    }

private:
    bool isSeparator(char c) const {
        switch (separator_) {
        case Separator::Tab:
            return c == '\t';
        case Separator::Comma:
            return c == ',' || c == ';';
        case Separator::Space:
            return c == ' ';
        }
        return false;
    }

    void skipSpaces() {
        while (at_ < text_.size() && text_[at_] == ' ') {
            ++at_;
        }
    }

    void skipLineEnd() {
        const bool crlf = text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n';
        at_ += crlf ? 2 : 1;
    }

    std::string field() {
        skipSpaces();
        std::string out;
        if (separator_ != Separator::Space && at_ < text_.size() && text_[at_] == '"') {
            quoted(out);
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !isSeparator(text_[at_]) && !isLineEnd(text_[at_])) {
            ++at_;
        }
        std::string_view rest = text_.substr(start, at_ - start);
        rest.remove_suffix(rest.size() - (rest.find_last_not_of(' ') + 1));
        out.append(rest);
        return out;
    }

    // Reads "..." with "" for a quote. Without a closing quote the opening one
    // is an ordinary character, so a stray quote cannot swallow the rest of
    // the text. Each quote after an unclosed one is half of a pair, so that a
    // later quoted field closes at once: the text is read through once only.
    void quoted(std::string& out) {
        std::size_t at = at_ + 1;
        std::string content;
        for (;;) {
            const std::size_t quote = text_.find('"', at);
            if (quote == std::string_view::npos) {
                return; // unclosed: read as plain text from the opening quote
            }
            content.append(text_.substr(at, quote - at));
            if (quote + 1 < text_.size() && text_[quote + 1] == '"') {
                content.push_back('"');
                at = quote + 2;
                continue;
            }
            at_ = quote + 1;
            out = std::move(content);
            return;
        }
    }

    std::string_view text_;
    Separator separator_;
    std::size_t at_ = 0;
};

bool needsQuotes(std::string_view text) {
    return text.find_first_of("\t\r\n\"") != std::string_view::npos ||
           (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

} // namespace

namespace MatrixText {

Rows Split(std::string_view text) {
    Rows rows;
    Splitter(text).Run([&rows](std::size_t row, std::size_t, std::string&& field) {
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
    Splitter(text).Run([&lengths](std::size_t row, std::size_t, std::string&&) {
        if (row == lengths.size()) {
            lengths.push_back(0);
        }
        ++lengths.back();
    });
    return lengths;
}

void ForEachField(std::string_view text, const FieldVisit& visit) {
    Splitter(text).Run([&visit](std::size_t row, std::size_t col, std::string&& field) {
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
