// SPDX-License-Identifier: MIT
// HTML tables as LibreOffice Calc, Gnumeric and browsers put them on the
// clipboard (small pages made here in their manner), read into the text a
// paste takes: tab-separated, as our own copy writes it.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "toolkit/grid/HtmlTableText.h"
#include "toolkit/grid/MatrixText.h"

namespace {

constexpr std::size_t kBound = 1 << 20;

// Calc: a head with a style sheet, cells with their values (sdval) beside
// what they show, an empty cell as a line break.
const char* const kCalc = R"html(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">
<html>
<head>
	<meta http-equiv="content-type" content="text/html; charset=utf-8"/>
	<title></title>
	<meta name="generator" content="LibreOffice 7.4.7.2 (Linux)"/>
	<style type="text/css">
		body,div,table,thead,tbody,tfoot,tr,th,td,p { font-family:"Liberation Sans"; font-size:x-small }
	</style>
</head>
<body>
<table cellspacing="0" border="0">
	<colgroup width="85"></colgroup>
	<colgroup span="2" width="85"></colgroup>
	<tr>
		<td height="17" align="right" sdval="1234" sdnum="1033;0;#,##0">1,234</td>
		<td align="right" sdval="3.7" sdnum="1033;0;0">4</td>
		<td align="right" sdval="10" sdnum="1033;0;[$$-409]#,##0">$10</td>
	</tr>
	<tr>
		<td height="17" align="left">abc</td>
		<td align="left"><br></td>
		<td align="right" sdval="-5" sdnum="1033;">-5</td>
	</tr>
	<tr>
		<td height="17" align="right" sdval="1E+20" sdnum="1033;">1E+20</td>
		<td align="left">two<br>lines</td>
		<td align="right" sdval="-0" sdnum="1033;">0</td>
	</tr>
</table>
<!-- ************************************************************************** -->
</body>

</html>
)html";

// Gnumeric: upper-case tags, a caption, no values: the cells give what they show.
const char* const kGnumeric =
    R"html(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<meta name="generator" content="Gnumeric 1.12.55 via GPFH/0.5">
<style type="text/css">
td { font-family: helvetica, sans-serif; }
</style>
</head>
<body>
<P><TABLE border="1">
<CAPTION>Sheet1</CAPTION>
<TR>
<TD  align="right" valign="bottom"  style="color:#000000;">1,234</TD>
<TD  align="right" valign="bottom" ><FONT color="#000000">5</FONT></TD>
</TR>
<TR>
<TD  valign="bottom" >$1,234.50</TD>
<TD  valign="bottom" ></TD>
</TR>
</TABLE>
</body>
</html>
)html";

// A browser: only the fragment, head cells, inline markup, white space in
// the source, a script, and a second table that is not the copy's.
const char* const kBrowser =
    "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
    "<table class=\"wikitable\"><thead><tr><th>a</th><th> b\n c </th></tr></thead>"
    "<tbody><tr><td>1</td><td><b>2</b>3 <script>x = 1</script></td></tr>"
    "<tr><td>\xe2\x88\x92"
    "7</td><td><table><tr><td>in</td><td>ner</td></tr></table></td></tr>"
    "</tbody></table><p>after</p><table><tr><td>second</td></tr></table>";

struct Case {
    const char* name;
    std::string html;
    MatrixText::Rows cells;
};

// The cells as our own copy writes them: the text a paste is handed.
std::string AsCopied(const MatrixText::Rows& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text += '\t';
            }
            MatrixText::AppendField(row[c], text);
        }
        text += '\n';
    }
    return text;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class HtmlTableTextTest : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(HtmlTableTextTest, GivesTheTableAsOurCopyWritesIt) {
    const std::optional<std::string> text = HtmlTableText::FromHtml(GetParam().html, kBound);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, AsCopied(GetParam().cells));
    EXPECT_EQ(MatrixText::Split(*text), GetParam().cells); // and a paste reads it back
}

TEST_P(HtmlTableTextTest, PiecesCutAnywhereGiveTheSame) {
    // As a transfer brings it: pieces of any size, cut inside tags and characters.
    for (const std::size_t size : {1, 7, 100}) {
        const RicherFormat format = HtmlTableText::Format();
        auto reader = format.start(kBound);
        const std::string& html = GetParam().html;
        for (std::size_t at = 0; at < html.size(); at += size) {
            ASSERT_TRUE(reader->Take(std::string_view(html).substr(at, size)));
        }
        std::string text;
        ASSERT_TRUE(reader->Finish(text));
        EXPECT_EQ(text, AsCopied(GetParam().cells)) << "pieces of " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlTableTextTest,
    testing::Values(Case{"CalcValuesInPlaceOfWhatCellsShow",
                         kCalc,
                         {{"1234", "3.7", "10"},
                          {"abc", "", "-5"},
                          {"100000000000000000000", "two\nlines", "0"}}},
                    Case{"GnumericWhatCellsShow", kGnumeric, {{"1,234", "5"}, {"$1,234.50", ""}}},
                    Case{"BrowserFirstTableOnly",
                         kBrowser,
                         {{"a", "b c"},
                          {"1", "23"},
                          {"\xe2\x88\x92"
                           "7",
                           "in ner"}}},
                    Case{"SpansLeaveTheCoveredCellsEmpty",
                         "<table><tr><td colspan=2>1</td><td rowspan=2>2</td></tr>"
                         "<tr><td>3</td><td>4</td></tr><tr><td>5</td></tr></table>",
                         {{"1", "", "2"}, {"3", "4", ""}, {"5"}}},
                    Case{"ARowSpanAtTheRowsEnd",
                         "<table><tr><td>1</td><td rowspan=3>2</td></tr><tr><td>3</td></tr>"
                         "<tr><td>4</td></tr><tr><td>5</td></tr></table>",
                         {{"1", "2"}, {"3", ""}, {"4", ""}, {"5"}}},
                    Case{"EntitiesAndQuotes",
                         "<table><tr><td>a\"b</td><td>&#9;x</td><td>1&amp;2</td></tr></table>",
                         {{"a\"b", "x", "1&2"}}},
                    Case{"CellsWithoutRowsOrClosingTags",
                         "<table><td>1<td>2<tr><td>3</table>",
                         {{"1", "2"}, {"3"}}},
                    Case{"Utf16WithItsMark",
                         std::string("\xff\xfe<\0t\0a\0b\0l\0e\0>\0<\0t\0d\0>\0"
                                     "9\0<\0/\0t\0a\0b\0l\0e\0>\0",
                                     42),
                         {{"9"}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(HtmlTableText, APageWithoutATableGivesNothing) {
    EXPECT_EQ(HtmlTableText::FromHtml("<p>1 2 3</p><div>4</div>", kBound), std::nullopt);
    EXPECT_EQ(HtmlTableText::FromHtml("<table></table>", kBound), std::nullopt);
    EXPECT_EQ(HtmlTableText::FromHtml("", kBound), std::nullopt);
}

TEST(HtmlTableText, TheTextIsBounded) {
    std::string html = "<table>";
    for (int i = 0; i < 1000; ++i) {
        html += "<tr><td>12345</td><td>67890</td></tr>";
    }
    html += "</table>";
    EXPECT_EQ(HtmlTableText::FromHtml(html, 12000)->size(), std::size_t(12000));
    EXPECT_EQ(HtmlTableText::FromHtml(html, 11999), std::nullopt);
    // One huge cell is stopped as it is read, not once the table ends.
    auto reader = HtmlTableText::Format().start(1000);
    EXPECT_TRUE(reader->Take("<table><tr><td>"));
    EXPECT_FALSE(reader->Take(std::string(2000, '1') + "<b>"));
    std::string text;
    EXPECT_FALSE(reader->Finish(text));
}

TEST(HtmlTableText, APasteReadsItBackCellForCell) {
    const std::string text = *HtmlTableText::FromHtml(kCalc, kBound);
    const MatrixText::Rows rows = MatrixText::Split(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"100000000000000000000", "two\nlines", "0"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"abc", "", "-5"}));
}
