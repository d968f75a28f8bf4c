// SPDX-License-Identifier: MIT
#include "toolkit/form/FormFont.h"
#include "toolkit/base/TextCrossing.h"

#include <algorithm>
#include <cstdlib>

namespace {

// "MS Sans Serif" is a Windows bitmap face. DejaVu Sans Condensed at the same
// pixel height has the 13-pixel line the layout was made for and is narrow
// enough that every caption fits the control width it was laid out with
// (the check box texts do not fit in plain DejaVu Sans).
QString face(const std::string& name) {
    if (name == "MS Sans Serif" || name == "Microsoft Sans Serif") {
        return QStringLiteral("DejaVu Sans Condensed");
    }
    return ToQString(name);
}

} // namespace

FormFont::TFontStyles FormFont::Style() const {
    TFontStyles style;
    style.setFlag(fsBold, bold);
    style.setFlag(fsItalic, italic);
    style.setFlag(fsUnderline, underline);
    style.setFlag(fsStrikeOut, strikeOut);
    return style;
}

void FormFont::SetStyle(TFontStyles style) {
    bold = style.testFlag(fsBold);
    italic = style.testFlag(fsItalic);
    underline = style.testFlag(fsUnderline);
    strikeOut = style.testFlag(fsStrikeOut);
}

QFont FormFont::ToQFont() const {
    QFont font(face(name));
    // A positive height would include the internal leading; for a sans face the
    // difference is below a pixel at these sizes, so both signs mean pixels.
    font.setPixelSize(std::max(1, std::abs(height)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int MulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}
