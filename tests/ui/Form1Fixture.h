// SPDX-License-Identifier: MIT
#pragma once
// The main window as the program builds it, shown and active, with the user's
// actions as real mouse and key events and every escaped error recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

// The message of the conversion error for a text that is no integer.
inline std::string NotAnInteger(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

class Form1Fixture {
public:
    void Open(int screenPixelsPerInch = 96) {
        MatrixOrder = 0; // the unit's state lives for a run; each case is a fresh run
        window = std::make_unique<TForm1>(screenPixelsPerInch);
        Form1 = window.get();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void Close() {
        Form1 = nullptr;
        window.reset();
    }

    TForm1& W() { return *window; }
    static QWidget* Focused() { return QApplication::focusWidget(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focused(), key, modifiers);
    }
    // Printable ASCII, one key each, to whatever has the focus at that moment.
    void Type(const std::string& keys) {
        for (char key : keys) {
            QTest::keyClick(Focused(), key);
        }
    }
    // Any text, through the clipboard and Ctrl+V.
    void Paste(const std::string& text) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    }
    // Clicks into Edit1, selects its whole text and replaces it.
    void SetOrder(const std::string& text) {
        QTest::mouseClick(W().Edit1, Qt::LeftButton);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        Paste(text);
    }
    void Formiraj(const std::string& order) {
        SetOrder(order);
        Click(W().Button1);
    }
    void Racunaj() { Click(W().Button2); }
    QPoint CellCentre(int col, int row) {
        const TStringGrid& grid = *W().StringGrid1;
        const GridAxis& cols = grid.ColAxis();
        const GridAxis& rows = grid.RowAxis();
        return {(col - grid.LeftCol()) * cols.Step() + cols.CellSize() / 2,
                (row - grid.TopRow()) * rows.Step() + rows.CellSize() / 2};
    }
    void PressCell(int col, int row) {
        QTest::mouseClick(W().StringGrid1->viewport(), Qt::LeftButton, {}, CellCentre(col, row));
    }
    // Types the rows into the grid from (0, 0) by the keyboard: each text, Enter
    // to close the editor, then Right, or Down and Home at the end of a row.
    void FillByKeyboard(const std::vector<std::vector<std::string>>& rows) {
        PressCell(0, 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                Type(rows[r][c]);
                Key(Qt::Key_Return);
                if (c + 1 < rows[r].size()) {
                    Key(Qt::Key_Right);
                }
            }
            if (r + 1 < rows.size()) {
                Key(Qt::Key_Down);
                Key(Qt::Key_Home);
            }
        }
    }
    std::vector<std::string> Cells(int cols, int rows) {
        std::vector<std::string> texts;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                texts.push_back(W().StringGrid1->Cells(c, r));
            }
        }
        return texts;
    }

    ErrorRecorder errors;
    std::unique_ptr<TForm1> window;
};

class Form1Test : public ::testing::Test, public Form1Fixture {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};
