// SPDX-License-Identifier: MIT
// The in-place editor: what opens it, what it shows and what it writes.

#include "tests/toolkit/grid/GridFixture.h"

#include "toolkit/base/TextCrossing.h"
#include "toolkit/grid/CellStore.h"
#include "toolkit/grid/GridEditor.h"

struct OpenCase {
    const char* name;
    std::function<void(GridTest&)> trigger;
    QString text;     // what the editor shows
    QString selected; // its selected text
    std::string stored;
};

class GridEditorOpens : public GridTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(GridEditorOpens, OnItsTriggersWithTheCellsText) {
    const OpenCase& c = GetParam();
    grid_->SetCells(0, 0, "12");
    c.trigger(*this);
    ASSERT_TRUE(grid_->EditorMode());
    LineTextEdit* editor = grid_->InplaceEditor();
    EXPECT_EQ(editor->objectName(), "InplaceEditor");
    EXPECT_FALSE(editor->hasFrame());
    EXPECT_EQ(editor->maxLength(), INT_MAX);
    EXPECT_EQ(editor->font(), grid_->font());
    EXPECT_EQ(editor->geometry(), grid_->CellRect(0, 0));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->Line().Text(), c.text);
    EXPECT_EQ(editor->Line().SelectedText(), c.selected);
    EXPECT_EQ(grid_->Cells(0, 0), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridEditorOpens,
    ::testing::Values(OpenCase{"enter_selects_all", Keys(Qt::Key_Return), "12", "12", "12"},
                      OpenCase{"f2_puts_the_caret_at_the_end", Keys(Qt::Key_F2), "12", "", "12"},
                      OpenCase{"press_on_current_selects_all", PressCell(0, 0), "12", "12", "12"},
                      OpenCase{"typed_digit_replaces", Typed("7"), "7", "", "7"},
                      OpenCase{"typed_space_replaces", Typed(" "), " ", "", " "},
                      OpenCase{"typed_text_goes_on", Typed("-45"), "-45", "", "-45"},
                      OpenCase{"non_ascii_text",
                               Typed("\xc5\xa1"
                                     "1"),
                               QString::fromUtf8("\xc5\xa1"
                                                 "1"),
                               "",
                               "\xc5\xa1"
                               "1"},
                      OpenCase{"backspace_empties", Keys(Qt::Key_Backspace), "", "", ""},
                      // The whole text is selected, so the word key deletes all of it.
                      OpenCase{"ctrl_backspace_empties",
                               [](G& t) { t.Key(Qt::Key_Backspace, kCtrl); }, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, TypedSevenAtStartOpensTheEditorOnTheOrigin) {
    Type("7");
    ASSERT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor()->Line().Text(), "7");
    EXPECT_EQ(grid_->Cells(0, 0), "7");
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(GridTest, WithoutEditingNoTriggerOpensAnEditor) {
    grid_->SetOptions(kFormOptions & ~goEditing);
    grid_->SetCells(0, 0, "12");
    Key(Qt::Key_Return);
    Key(Qt::Key_F2);
    Type("7");
    Key(Qt::Key_Backspace);
    Press(Center(0, 0));
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor(), nullptr);
    EXPECT_EQ(grid_->Cells(0, 0), "12");
    EXPECT_EQ(clicks_.size(), 1u); // the press still clicks
}

TEST_F(GridTest, EveryEditWritesThroughAndNothingIsEverRestored) {
    grid_->SetCells(1, 0, "12");
    Key(Qt::Key_Right);
    Key(Qt::Key_F2);
    LineTextEdit* editor = grid_->InplaceEditor();
    Type("3");
    EXPECT_EQ(grid_->Cells(1, 0), "123");
    Type("4");
    EXPECT_EQ(grid_->Cells(1, 0), "1234");
    Key(Qt::Key_Escape);
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(1, 0), "1234");
    // QLineEdit's own functions act on the editor's window; the store follows them too.
    editor->selectAll();
    editor->cut();
    EXPECT_EQ(grid_->Cells(1, 0), "");
    editor->paste();
    EXPECT_EQ(grid_->Cells(1, 0), "1234");
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_->Cells(1, 0), "234");
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(1, 0), "234");
    EXPECT_EQ(grid_->Store().Size(), 1u);
    EXPECT_EQ(clicks_.size(), 1u); // only the Right key
}

TEST_F(GridTest, LoadingTheEditorWritesNothingBack) {
    // Bytes that would not survive a round trip through the editor's text.
    const std::string raw("\xff"
                          "1",
                          2);
    grid_->SetCells(0, 0, raw);
    Key(Qt::Key_F2);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid_->Cells(0, 0), raw);
}

TEST_F(GridTest, EditorTakesTextsLongerThanALineEditsDefault) {
    grid_->SetCells(0, 0, std::string(40000, 'x'));
    Key(Qt::Key_F2);
    Type("y");
    EXPECT_EQ(grid_->Cells(0, 0), std::string(40000, 'x') + "y");
}

TEST_F(GridTest, EditorClosesWhenTheFocusGoesToAnotherControlKeepingTheText) {
    Type("56");
    after_->setFocus();
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(0, 0), "56");
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(GridTest, EditorFollowsTextSetFromCode) {
    Key(Qt::Key_F2);
    grid_->SetCells(0, 0, "99");
    EXPECT_EQ(grid_->InplaceEditor()->Line().Text(), "99");
    grid_->SetCells(1, 0, "5");
    EXPECT_EQ(grid_->InplaceEditor()->Line().Text(), "99");
}

struct CaretCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int caret;
    const char* selected;
};

class GridEditorCaret : public GridTest, public ::testing::WithParamInterface<CaretCase> {};

// The caret starts in the middle of "12345"; the cell and its text never change.
TEST_P(GridEditorCaret, CtrlHomeAndCtrlEndActAsHomeAndEnd) {
    const CaretCase& c = GetParam();
    grid_->SetCells(0, 0, "12345");
    Key(Qt::Key_F2);
    grid_->InplaceEditor()->Select(2, 2);
    Key(c.key, c.mods);
    EXPECT_EQ(grid_->InplaceEditor()->Line().Caret(), c.caret);
    EXPECT_EQ(grid_->InplaceEditor()->Line().SelectedText(), QString::fromUtf8(c.selected));
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->Col(), 0);
    EXPECT_EQ(grid_->Row(), 0);
    EXPECT_EQ(grid_->Cells(0, 0), "12345");
    EXPECT_TRUE(clicks_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridEditorCaret,
    ::testing::Values(CaretCase{"ctrl_home", Qt::Key_Home, kCtrl, 0, ""},
                      CaretCase{"ctrl_end", Qt::Key_End, kCtrl, 5, ""},
                      CaretCase{"ctrl_shift_home_selects", Qt::Key_Home, kCtrl | kShift, 0, "12"},
                      CaretCase{"ctrl_shift_end_selects", Qt::Key_End, kCtrl | kShift, 5, "345"}),
    [](const auto& info) { return std::string(info.param.name); });

// The editor keeps one level of undo, and the store follows it: Ctrl+Z writes
// the earlier text through, a second Ctrl+Z the changed one again. Replacing
// the text by big pastes keeps no record of what was replaced.
TEST_F(GridTest, CtrlZInTheEditorUndoesTheLastChangeThroughTheStore) {
    grid_->SetCells(0, 0, "12");
    Key(Qt::Key_Return); // opens with the whole text selected
    QString last = QStringLiteral("12");
    for (char digit = '0'; digit <= '3'; ++digit) {
        const QString big(1 << 20, QLatin1Char(digit));
        QApplication::clipboard()->setText(big);
        grid_->InplaceEditor()->SelectAll();
        Key(Qt::Key_V, kCtrl);
        ASSERT_EQ(grid_->Cells(0, 0), big.toStdString());
        EXPECT_FALSE(grid_->InplaceEditor()->isUndoAvailable());
        if (digit < '3') {
            last = big;
        }
    }
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), last.toStdString());
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), std::string(1 << 20, '3'));
}

// What the editor loads when it opens is no change: Ctrl+Z never brings back
// a text from before the editor was last opened.
TEST_F(GridTest, CtrlZNeverReachesPastTheEditorsOpening) {
    Type("5");
    Key(Qt::Key_Return);
    Key(Qt::Key_F2);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "5");
    Type("6");
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "5");
}

// A key held with Alt or Super is a command, never text: it neither opens the
// editor over the cell nor types into the open editor.
TEST_F(GridTest, ChordsWithAltOrSuperTypeNothing) {
    grid_->SetCells(0, 0, "12");
    const Qt::KeyboardModifiers chords[] = {Qt::AltModifier, Qt::MetaModifier,
                                            Qt::ControlModifier | Qt::AltModifier,
                                            Qt::ShiftModifier | Qt::AltModifier};
    for (const Qt::KeyboardModifiers mods : chords) {
        Key('7', mods);
        EXPECT_FALSE(grid_->EditorMode()) << mods;
        EXPECT_EQ(grid_->Cells(0, 0), "12") << mods;
    }
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->EditorMode());
    for (const Qt::KeyboardModifiers mods : chords) {
        Key('7', mods);
        EXPECT_EQ(grid_->InplaceEditor()->Line().Text(), "12") << mods;
        EXPECT_EQ(grid_->Cells(0, 0), "12") << mods;
    }
    Type("7");
    EXPECT_EQ(grid_->Cells(0, 0), "127");
    EXPECT_TRUE(clicks_.empty());
}

// What the editor shows is what its cell holds, after a failure as after a
// success: where the grid could not store an edit (it ran out of memory, and
// said so), the editor shows the cell's text again.
TEST(GridEditorAlone, ShowsTheCellsTextWhenTheGridCouldNotStoreTheEdit) {
    QWidget grid;
    CellStore store;
    store.Set(0, 0, "777");
    GridEditor editor(store, &grid, &grid);
    bool stores = false;
    QObject::connect(&editor, &GridEditor::Edited, [&](const QString& text) {
        if (stores) {
            store.Set(0, 0, ToStdString(text));
        }
    });
    grid.show();
    editor.Open(0, 0, QRect(0, 0, 64, 24), GridEditor::Start::SelectAll);
    editor.ReplaceSelection(QString(100000, u'5'));
    EXPECT_EQ(editor.Line().Text(), "777");
    EXPECT_EQ(static_cast<QLineEdit&>(editor).text(), "777");
    stores = true;
    editor.SelectAll();
    editor.ReplaceSelection(QStringLiteral("42"));
    EXPECT_EQ(editor.Line().Text(), "42");
    EXPECT_EQ(store.Get(0, 0), "42");
}

namespace {

// Where the first character's ink lies within a cell: the box of its dark pixels.
QRect InkOfFirstCharacter(QWidget* viewport, const QRect& cell, const QFont& font) {
    const QImage image = viewport->grab().toImage();
    // Inside the grid lines and left of the second character (and the caret).
    const int width = QFontMetrics(font).horizontalAdvance(QLatin1Char('1')) + 2;
    const QRect within(cell.x() + 1, cell.y() + 1, width, cell.height() - 2);
    QRect ink;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

} // namespace

TEST_F(GridTest, TheEditorShowsTheTextWhereTheCellDrewIt) {
    grid_->SetCells(1, 0, "12");
    const QRect cell = grid_->CellRect(1, 0);
    const QRect drawn = InkOfFirstCharacter(grid_->viewport(), cell, grid_->font());
    ASSERT_FALSE(drawn.isEmpty());
    Key(Qt::Key_Right);
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->EditorMode());
    EXPECT_EQ(InkOfFirstCharacter(grid_->viewport(), cell, grid_->font()), drawn);
}
