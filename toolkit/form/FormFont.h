// SPDX-License-Identifier: MIT
#pragma once
// A font as a form description stores it (name, height in pixels, colour,
// style, charset) and the one place that turns it into a QFont. Its parts are
// properties, so the builder sets Font.Height and the like by name.

#include <string>

#include <QFont>
#include <QObject>

#include "toolkit/base/Colors.h"

struct FormFont {
    Q_GADGET
    Q_PROPERTY(TFontCharset Charset MEMBER charset)
    Q_PROPERTY(TColor Color MEMBER color)
    Q_PROPERTY(int Height MEMBER height)
    Q_PROPERTY(std::string Name MEMBER name)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)

public:
    // Qt picks glyphs by Unicode; a stored charset only has to be one of these.
    enum TFontCharset {
        ANSI_CHARSET = 0,
        DEFAULT_CHARSET = 1,
        SYMBOL_CHARSET = 2,
        MAC_CHARSET = 77,
        SHIFTJIS_CHARSET = 128,
        HANGEUL_CHARSET = 129,
        GB2312_CHARSET = 134,
        CHINESEBIG5_CHARSET = 136,
        GREEK_CHARSET = 161,
        TURKISH_CHARSET = 162,
        HEBREW_CHARSET = 177,
        ARABIC_CHARSET = 178,
        BALTIC_CHARSET = 186,
        RUSSIAN_CHARSET = 204,
        THAI_CHARSET = 222,
        EASTEUROPE_CHARSET = 238,
        OEM_CHARSET = 255
    };
    Q_ENUM(TFontCharset)
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    std::string name = "MS Sans Serif";
    int height = -11; // negative: character height in pixels, as stored
    TColor color = clWindowText;
    TFontCharset charset = DEFAULT_CHARSET;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    // The face stands in for the stored one where that is not installed.
    QFont ToQFont() const;
};

// Multiplies and divides with rounding to the nearest, halves away from zero.
int MulDiv(int number, int numerator, int denominator);
