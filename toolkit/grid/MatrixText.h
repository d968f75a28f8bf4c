// SPDX-License-Identifier: MIT
#pragma once
// A block of cell texts as plain text on the clipboard: split what another
// program gives us into rows and fields, and write a block back the way
// spreadsheets read it (tab-separated, LF at each row's end).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace MatrixText {

// Each row holds the fields of one line, in order; a row may be shorter than
// others, and the cells to the right of its end are not part of the block.
using Rows = std::vector<std::vector<std::string>>;

// A matrix written in a notation people paste (numpy's print and repr,
// Python and JSON lists, MATLAB brackets and Octave's "A =" display, a LaTeX
// matrix body, Wolfram lists, Markdown and org tables, R's print) gives its
// entries, never its brackets or labels. Any other text is split at one
// separator for the whole text: the first of tab, semicolon, comma and runs of
// white space (no-break, narrow no-break and thin spaces too) that splits
// every line into the same number of fields, else the one that splits the most
// lines. Lines end at CR LF, LF or CR; one final line break adds no row, and
// the empty text has none. Except in white space, a field in double quotes may
// hold separators, line breaks and doubled quotes. A grouped number (1,234,
// 12 345, $1,234.50) stays one field. Spaces around a field are dropped, a
// typographic minus reads as '-'; every line holds at least one field, so an
// empty line empties the first cell of its row.
Rows Split(std::string_view text);

// The number of fields on each line, as Split gives them, without keeping the fields.
std::vector<int> RowLengths(std::string_view text);

// visit(row, col, field) for each field of Split, row by row, without keeping them.
using FieldVisit = std::function<void(int row, int col, std::string&& field)>;
void ForEachField(std::string_view text, const FieldVisit& visit);

// The widest row of a block.
std::size_t Width(const Rows& rows);

using Reader = std::function<const std::string&(int col, int row)>;

// The block of width x height cells from (col, row) as tab-separated lines,
// each ended by LF. A field that holds a tab, a line break, a double quote, a
// space, a separator, a notation's mark or a typographic minus is quoted, so
// that Split gives it back whole.
// Returns false, leaving out unchanged, once the text would pass maxBytes.
bool Format(int col, int row, int width, int height, const Reader& read, std::size_t maxBytes,
            std::string& out);

// One field as Format writes it, appended to out.
void AppendField(std::string_view text, std::string& out);

} // namespace MatrixText
