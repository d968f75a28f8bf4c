// SPDX-License-Identifier: MIT
// Block operations with the editor closed: paste, copy, cut, delete, undo and
// the edit menu.

#include <QMenu>
#include <QMimeData>

#include "tests/toolkit/grid/GridFixture.h"
#include "toolkit/grid/GridBlockEdit.h"

namespace {

struct Edited {
    TBlockAction action;
    int cols;
    int rows;
    bool operator==(const Edited&) const = default;
};

class GridBlockEditTest : public GridTest {
public:
    void SetUp() override {
        GridTest::SetUp();
        edit_ = new GridBlockEdit(*grid_); // the grid owns it
        grid_->OnBlockEdit = [this](const TBlockEdit& edit) {
            edited_.push_back({edit.action, edit.cols, edit.rows});
            outside_.push_back(edit.outside);
            current_.push_back(edit.current);
        };
        EventGuard::SetHandler(
            [this](const Exception& error) { errors_.push_back(error.Message()); });
    }
    void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }
    bool Selected(int col, int row) const {
        return grid_->ColAxis().IsSelected(col) && grid_->RowAxis().IsSelected(row);
    }
    // The menu that a right press, the Menu key or Shift+F10 opened.
    QMenu* OpenMenu() {
        QMenu* menu = nullptr;
        for (int i = 0; i < 50 && menu == nullptr; ++i) {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                QTest::qWait(10);
            }
        }
        return menu;
    }

    GridBlockEdit* edit_ = nullptr;
    std::vector<Edited> edited_;
    std::vector<std::int64_t> outside_;
    std::vector<std::string> current_;
    std::vector<std::string> errors_;
};

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
};
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class GridPasteKeys : public GridBlockEditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridPasteKeys, PasteTheBlockAtTheCurrentCellAndSelectIt) {
    grid_->SetCells(2, 1, "old");
    grid_->SetCells(3, 2, "right of a short line");
    MoveTo(1, 1);
    SetClipboard("1\t2\t\"a\tb\"\r\n4\r\n");
    Key(GetParam().key, GetParam().mods);
    EXPECT_EQ(grid_->Cells(1, 1), "1");
    EXPECT_EQ(grid_->Cells(2, 1), "2");
    EXPECT_EQ(grid_->Cells(3, 1), "a\tb");
    EXPECT_EQ(grid_->Cells(1, 2), "4");
    EXPECT_EQ(grid_->Cells(3, 2), "right of a short line");
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_TRUE(Selected(1, 1));
    EXPECT_TRUE(Selected(3, 2));
    EXPECT_FALSE(Selected(4, 1));
    EXPECT_FALSE(Selected(1, 3));
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Paste, 3, 2}}));
    EXPECT_TRUE(errors_.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, GridPasteKeys,
                         ::testing::Values(KeyCase{"CtrlV", Qt::Key_V, kCtrl},
                                           KeyCase{"ShiftInsert", Qt::Key_Insert, kShift}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridBlockEditTest, BigPasteLandsWholeInALaterTurnAndHoldsOffInputMeanwhile) {
    // Any text longer than this goes the way a big one does. The block is big
    // enough that the worker is still at it while the inputs below are made.
    edit_->SetInTurnsChars(8);
    constexpr int kRows = 1000;
    constexpr int kCols = 100;
    grid_->SetCells(1, 1, "old");
    MoveTo(1, 1);
    QString text;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            text += (c > 0 ? "\t" : "") + QString::number(r * kCols + c);
        }
        text += "\n";
    }
    SetClipboard(text);
    Key(Qt::Key_V, kCtrl);
    ASSERT_TRUE(edit_->Pasting());
    // Nothing written yet; keys, presses and a second paste are held off.
    EXPECT_EQ(grid_->Cells(1, 1), "old");
    Key(Qt::Key_Right);
    Key(Qt::Key_Delete);
    Key(Qt::Key_F2);
    Type("9");
    SetClipboard("second");
    Key(Qt::Key_V, kCtrl);
    Press(Center(3, 3));
    DoubleClick(Center(2, 2));
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !edit_->Pasting(); }, 10000));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            ASSERT_EQ(grid_->Cells(1 + c, 1 + r), std::to_string(r * kCols + c)) << c << "," << r;
        }
    }
    EXPECT_EQ(grid_->Store().Size(), std::size_t(kRows) * kCols);
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_TRUE(Selected(4, 4));
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Paste, kCols, kRows}}));
    EXPECT_TRUE(errors_.empty());
    // Its undo holds exactly what it replaced; keys work again.
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(1, 1), "old");
    EXPECT_EQ(grid_->Store().Size(), 1u);
}

// A clipboard whose owner answers only when the test says so.
class GridSlowClipboard : public GridBlockEditTest {
public:
    void SetUp() override {
        GridBlockEditTest::SetUp();
        edit_->SetReader([this](QObject*, ClipboardText::Answer answer) {
            ++reads_;
            answer_ = std::move(answer);
            return true;
        });
    }
    void Answer(const QString& text) {
        ASSERT_TRUE(answer_);
        const ClipboardText::Answer answer = std::move(answer_);
        answer_ = nullptr;
        answer(text);
    }

    ClipboardText::Answer answer_;
    int reads_ = 0;
};

TEST_F(GridSlowClipboard, PasteLandsWhereTheKeyWasPressedAndHoldsOffEditsUntilThen) {
    grid_->SetCells(3, 2, "kept");
    MoveTo(1, 1);
    Key(Qt::Key_V, kCtrl);
    ASSERT_TRUE(edit_->Pasting());
    // While the owner has not answered, nothing moves, writes or opens the editor.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Type("55");
    Key(Qt::Key_Return);
    Key(Qt::Key_F2);
    Key(Qt::Key_Delete);
    Press(Center(3, 2));
    DoubleClick(Center(1, 1));
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(reads_, 1);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_EQ(grid_->Cells(3, 2), "kept");
    Answer("1\t2");
    EXPECT_FALSE(edit_->Pasting());
    EXPECT_EQ(grid_->Cells(1, 1), "1");
    EXPECT_EQ(grid_->Cells(2, 1), "2");
    EXPECT_EQ(grid_->Cells(3, 2), "kept");
    EXPECT_EQ(grid_->Store().Size(), 3u);
    EXPECT_TRUE(clicks_.empty());
    // Keys are the grid's again.
    Key(Qt::Key_Right);
    EXPECT_EQ(grid_->Col(), 2);
}

TEST_F(GridSlowClipboard, EscapeGivesThePasteUpAndItsTextLandsNowhere) {
    MoveTo(1, 1);
    Key(Qt::Key_V, kCtrl);
    ASSERT_TRUE(edit_->Pasting());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(edit_->Pasting());
    Key(Qt::Key_Right);
    EXPECT_EQ(grid_->Col(), 2);
    Answer("1\t2");
    EXPECT_EQ(grid_->Store().Size(), 0u);
    EXPECT_TRUE(edited_.empty());
    EXPECT_TRUE(errors_.empty());
    // A later paste reads afresh and lands where it was asked for.
    Key(Qt::Key_V, kCtrl);
    Answer("7");
    EXPECT_EQ(grid_->Cells(2, 1), "7");
}

TEST_F(GridSlowClipboard, GridFormedAnewMeanwhileGivesThePasteUp) {
    MoveTo(1, 1);
    Key(Qt::Key_V, kCtrl);
    Order(3);
    Answer("1\t2");
    EXPECT_FALSE(edit_->Pasting());
    EXPECT_EQ(grid_->Store().Size(), 0u);
    EXPECT_TRUE(edited_.empty());
}

struct Corner {
    const char* name;
    int col, row; // where the walk to the other corner starts
    int otherCol, otherRow;
};
void PrintTo(const Corner& c, std::ostream* out) {
    *out << c.name;
}

class GridPasteIntoSelection : public GridBlockEditTest,
                               public ::testing::WithParamInterface<Corner> {};

TEST_P(GridPasteIntoSelection, BlockLandsAtItsTopLeftWhicheverWayItWasMade) {
    const Corner& c = GetParam();
    MoveTo(c.col, c.row);
    for (int i = c.col; i != c.otherCol; i += c.otherCol > c.col ? 1 : -1) {
        Key(c.otherCol > c.col ? Qt::Key_Right : Qt::Key_Left, kShift);
    }
    for (int i = c.row; i != c.otherRow; i += c.otherRow > c.row ? 1 : -1) {
        Key(c.otherRow > c.row ? Qt::Key_Down : Qt::Key_Up, kShift);
    }
    clicks_.clear();
    SetClipboard("1\t2\t3\n4\t5\t6\n");
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(grid_->Cells(1, 1), "1");
    EXPECT_EQ(grid_->Cells(3, 1), "3");
    EXPECT_EQ(grid_->Cells(3, 2), "6");
    EXPECT_EQ(grid_->Store().Size(), 6u);
    // The block is the selection, its top-left current.
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_TRUE(Selected(1, 1));
    EXPECT_TRUE(Selected(3, 2));
    EXPECT_FALSE(Selected(0, 1));
    EXPECT_FALSE(Selected(1, 3));
    EXPECT_TRUE(clicks_.empty());
}

INSTANTIATE_TEST_SUITE_P(Directions, GridPasteIntoSelection,
                         ::testing::Values(Corner{"Downward", 1, 1, 2, 2},
                                           Corner{"UpwardLeft", 3, 3, 1, 1},
                                           Corner{"UpwardRight", 1, 3, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GrowCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int col0, row0, col1, row1; // the selection afterwards
    int col, row;               // the current cell afterwards
};
void PrintTo(const GrowCase& c, std::ostream* out) {
    *out << c.name;
}

class GridAfterPaste : public GridBlockEditTest, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(GridAfterPaste, ShiftMovesFromTheFarCornerWithTheTopLeftAsAnchor) {
    const GrowCase& c = GetParam();
    MoveTo(1, 1);
    SetClipboard("1\t2\n3\t4");
    Key(Qt::Key_V, kCtrl);
    Key(c.key, c.mods);
    EXPECT_EQ(grid_->Col(), c.col);
    EXPECT_EQ(grid_->Row(), c.row);
    for (int col = 0; col < 5; ++col) {
        for (int row = 0; row < 5; ++row) {
            const bool inside = col >= c.col0 && col <= c.col1 && row >= c.row0 && row <= c.row1;
            EXPECT_EQ(Selected(col, row), inside) << col << "," << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, GridAfterPaste,
    ::testing::Values(GrowCase{"ShiftDown", Qt::Key_Down, kShift, 1, 1, 2, 3, 2, 3},
                      GrowCase{"ShiftUp", Qt::Key_Up, kShift, 1, 1, 2, 1, 2, 1},
                      GrowCase{"ShiftCtrlEnd", Qt::Key_End, kShift | kCtrl, 1, 1, 4, 4, 4, 4},
                      GrowCase{"ShiftCtrlHome", Qt::Key_Home, kShift | kCtrl, 0, 0, 1, 1, 0, 0},
                      GrowCase{"PlainRight", Qt::Key_Right, Qt::NoModifier, 2, 1, 2, 1, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridBlockEditTest, AfterAPasteAtTheLargestOrderShiftCtrlEndReachesFromItsTopLeft) {
    Order(INT_MAX);
    SetClipboard("1\t2\t3\n4\t5\t6\n7\t8\t9");
    Key(Qt::Key_V, kCtrl);
    Key(Qt::Key_End, kShift | kCtrl);
    EXPECT_TRUE(Selected(0, 0));
    EXPECT_TRUE(Selected(INT_MAX - 1, INT_MAX - 1));
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_->Store().Size(), 0u);
    EXPECT_EQ(edited_.back(), (Edited{TBlockAction::Delete, INT_MAX, INT_MAX}));
}

TEST_F(GridBlockEditTest, OneValueFillsTheSelectionAndOneUndoTakesItBack) {
    grid_->SetCells(2, 2, "old");
    grid_->SetCells(4, 4, "outside");
    MoveTo(1, 1);
    Key(Qt::Key_Right, kShift);
    Key(Qt::Key_Right, kShift);
    Key(Qt::Key_Down, kShift);
    SetClipboard("7\n");
    Key(Qt::Key_V, kCtrl);
    for (int col = 1; col <= 3; ++col) {
        for (int row = 1; row <= 2; ++row) {
            EXPECT_EQ(grid_->Cells(col, row), "7") << col << "," << row;
        }
    }
    EXPECT_EQ(grid_->Store().Size(), 7u);
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Paste, 3, 2}}));
    EXPECT_TRUE(Selected(1, 1));
    EXPECT_TRUE(Selected(3, 2));
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(2, 2), "old");
    EXPECT_EQ(grid_->Store().Size(), 2u);
}

TEST_F(GridBlockEditTest, FillingASelectionTooLargeToCopyIsRefused) {
    Order(INT_MAX);
    Key(Qt::Key_End, kCtrl | kShift);
    SetClipboard("7");
    Key(Qt::Key_V, kCtrl);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("too large to fill"), std::string::npos) << errors_[0];
    EXPECT_EQ(grid_->Store().Size(), 0u);
    EXPECT_TRUE(edited_.empty());
}

TEST_F(GridBlockEditTest, CtrlASelectsEveryCellAndInTheEditorItsText) {
    grid_->SetCells(0, 0, "1");
    grid_->SetCells(4, 4, "2");
    MoveTo(2, 3);
    Key(Qt::Key_A, kCtrl);
    EXPECT_EQ(grid_->Col(), 0);
    EXPECT_EQ(grid_->Row(), 0);
    EXPECT_TRUE(Selected(0, 0));
    EXPECT_TRUE(Selected(4, 4));
    EXPECT_TRUE(clicks_.empty());
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_->Store().Size(), 0u);
    // With the editor open the keys are the box's own.
    grid_->SetCells(1, 1, "34");
    MoveTo(1, 1);
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->EditorMode());
    Key(Qt::Key_A, kCtrl);
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor()->Line().SelectedText(), "34");
    EXPECT_FALSE(Selected(0, 0));
}

TEST_F(GridBlockEditTest, PasteKeepsCellsBeyondTheGridAndTheirTextsAsTheyStand) {
    MoveTo(4, 4);
    SetClipboard("x 0x1F\n  -7  ");
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(grid_->Cells(4, 4), "x");
    EXPECT_EQ(grid_->Cells(5, 4), "0x1F");
    EXPECT_EQ(grid_->Cells(4, 5), "-7");
    EXPECT_EQ(grid_->ColCount(), 5);
    EXPECT_EQ(grid_->RowCount(), 5);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GridBlockEditTest, PasteTellsHowManyCellsLieBeyondTheGridAndWhatTheCurrentCellHolds) {
    MoveTo(3, 3);
    SetClipboard("1\t2\t3\n4\n5\t6");
    Key(Qt::Key_V, kCtrl);
    // Of rows 3, 4, 5 of a 5 x 5 grid: (5, 3), the whole of row 5.
    ASSERT_EQ(outside_.size(), 1u);
    EXPECT_EQ(outside_[0], 1 + 2);
    EXPECT_EQ(current_[0], "1");
    Key(Qt::Key_Delete);
    EXPECT_EQ(outside_.back(), 0);
    EXPECT_EQ(current_.back(), "");
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(current_.back(), "1");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GridBlockEditTest, CopyIsToldWithItsSize) {
    Key(Qt::Key_Right, kShift);
    Key(Qt::Key_C, kCtrl);
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Copy, 2, 1}}));
}

TEST_F(GridBlockEditTest, WideRaggedBlockLandsCellForCell) {
    // Wider than the strips the block is taken in, rows of differing lengths.
    const int lengths[] = {37, 5, 0, 20};
    QString text;
    for (const int length : lengths) {
        for (int c = 0; c < std::max(length, 1); ++c) {
            text += (c > 0 ? "\t" : "") + (length == 0 ? QString() : QString::number(c * 100));
        }
        text += "\n";
    }
    grid_->SetCells(6, 1, "right of row 1");
    SetClipboard(text);
    Key(Qt::Key_V, kCtrl);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < lengths[r]; ++c) {
            EXPECT_EQ(grid_->Cells(c, r), std::to_string(c * 100)) << c << "," << r;
        }
    }
    EXPECT_EQ(grid_->Cells(6, 1), "right of row 1");
    EXPECT_EQ(grid_->Cells(0, 2), "");
    EXPECT_EQ(grid_->Store().Size(), 37u + 5u + 20u + 1u);
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Paste, 37, 4}}));
}

TEST_F(GridBlockEditTest, EmptyFieldEmptiesItsCell) {
    grid_->SetCells(1, 0, "gone");
    SetClipboard("1,,3");
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(grid_->Cells(1, 0), "");
    EXPECT_EQ(grid_->Cells(2, 0), "3");
}

TEST_F(GridBlockEditTest, ClipboardWithoutTextDoesNothing) {
    grid_->SetCells(0, 0, "kept");
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "kept");
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::NothingToPaste, 0, 0}}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GridBlockEditTest, BlockPastTheLastAddressPastesNothingAndSaysSo) {
    Order(INT_MAX);
    Key(Qt::Key_End, kCtrl);
    SetClipboard("1\t2\n3\t4");
    Key(Qt::Key_V, kCtrl);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("past column 2147483647"), std::string::npos) << errors_[0];
    EXPECT_EQ(grid_->Store().Size(), 0u);
    // Places are counted as a reader speaks them, from 1: the block starts at
    // column 2147483647, the last there is. One column narrower fits; rows are
    // checked as well.
    MoveTo(0, 0);
    grid_->SetCells(0, 0, "");
    Key(Qt::Key_End, kCtrl);
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    clicks_.clear();
    SetClipboard("1\t2\n3\t4\n5\t6");
    Key(Qt::Key_V, kCtrl);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[1].find("past row 2147483647"), std::string::npos) << errors_[1];
    EXPECT_EQ(grid_->Store().Size(), 0u);
    SetClipboard("1\t2\n3\t4");
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_EQ(grid_->Cells(INT_MAX - 1, INT_MAX - 1), "4");
}

TEST_F(GridBlockEditTest, BigBlockPastTheLastAddressPastesNothingAndSaysSo) {
    edit_->SetInTurnsChars(2);
    Order(INT_MAX);
    Key(Qt::Key_End, kCtrl);
    SetClipboard("1\t2\n3\t4");
    Key(Qt::Key_V, kCtrl);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !edit_->Pasting(); }, 10000));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("past column 2147483647"), std::string::npos) << errors_[0];
    EXPECT_EQ(grid_->Store().Size(), 0u);
    EXPECT_TRUE(edited_.empty());
}

TEST_F(GridBlockEditTest, CopyPutsTheSelectionAsTabSeparatedLines) {
    grid_->SetCells(0, 0, "1");
    grid_->SetCells(1, 0, "a\tb");
    grid_->SetCells(1, 1, "say \"x\"");
    Key(Qt::Key_Right, kShift);
    Key(Qt::Key_Down, kShift);
    clicks_.clear();
    Key(Qt::Key_C, kCtrl);
    EXPECT_EQ(Clipboard(), "1\t\"a\tb\"\n\t\"say \"\"x\"\"\"\n");
    SetClipboard("other");
    Key(Qt::Key_Insert, kCtrl);
    EXPECT_EQ(Clipboard(), "1\t\"a\tb\"\n\t\"say \"\"x\"\"\"\n");
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(GridBlockEditTest, CopyWithoutARangeIsTheCurrentCell) {
    grid_->SetCells(2, 0, "12");
    MoveTo(2, 0);
    Key(Qt::Key_C, kCtrl);
    EXPECT_EQ(Clipboard(), "12\n");
}

TEST_F(GridBlockEditTest, SelectionTooLargeToCopyIsRefusedAtOnce) {
    Order(INT_MAX);
    SetClipboard("as it was");
    Key(Qt::Key_End, kCtrl | kShift);
    Key(Qt::Key_C, kCtrl);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("too large to copy"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("4194304"), std::string::npos) << errors_[0];
    EXPECT_EQ(Clipboard(), "as it was");
}

class GridCutKeys : public GridBlockEditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridCutKeys, CopyThenEmptyTheSelection) {
    grid_->SetCells(0, 0, "1");
    grid_->SetCells(1, 0, "2");
    grid_->SetCells(2, 0, "3");
    Key(Qt::Key_Right, kShift);
    Key(GetParam().key, GetParam().mods);
    EXPECT_EQ(Clipboard(), "1\t2\n");
    EXPECT_EQ(grid_->Cells(0, 0), "");
    EXPECT_EQ(grid_->Cells(1, 0), "");
    EXPECT_EQ(grid_->Cells(2, 0), "3");
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Cut, 2, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, GridCutKeys,
                         ::testing::Values(KeyCase{"CtrlX", Qt::Key_X, kCtrl},
                                           KeyCase{"ShiftDelete", Qt::Key_Delete, kShift}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridBlockEditTest, CutOfASelectionTooLargeToCopyEmptiesNothing) {
    Order(INT_MAX);
    grid_->SetCells(0, 0, "1");
    Key(Qt::Key_End, kCtrl | kShift);
    Key(Qt::Key_X, kCtrl);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(grid_->Cells(0, 0), "1");
}

TEST_F(GridBlockEditTest, DeleteEmptiesTheSelectionAndBackspaceStillOpensTheEditor) {
    grid_->SetCells(0, 0, "1");
    grid_->SetCells(0, 1, "2");
    SetClipboard("untouched");
    Key(Qt::Key_Down, kShift);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_->Cells(0, 0), "");
    EXPECT_EQ(grid_->Cells(0, 1), "");
    EXPECT_EQ(Clipboard(), "untouched");
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Delete, 1, 2}}));
    grid_->SetCells(0, 1, "5");
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(grid_->EditorMode());
}

TEST_F(GridBlockEditTest, DeleteOfTheWholeLargestGridTouchesOnlyStoredCells) {
    Order(INT_MAX);
    grid_->SetCells(0, 0, "1");
    grid_->SetCells(INT_MAX - 1, INT_MAX - 1, "2");
    Key(Qt::Key_End, kCtrl | kShift);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_->Store().Size(), 0u);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "1");
    EXPECT_EQ(grid_->Cells(INT_MAX - 1, INT_MAX - 1), "2");
}

class GridRedoKeys : public GridBlockEditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridRedoKeys, UndoTakesThePasteBackAndRedoPutsItBack) {
    grid_->SetCells(1, 0, "old");
    SetClipboard("a\tb\tc\nd");
    Key(Qt::Key_V, kCtrl);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "");
    EXPECT_EQ(grid_->Cells(1, 0), "old");
    EXPECT_EQ(grid_->Cells(2, 0), "");
    EXPECT_EQ(grid_->Cells(0, 1), "");
    EXPECT_EQ(grid_->Store().Size(), 1u);
    // Nothing older to take back: a second undo changes nothing.
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(1, 0), "old");
    Key(GetParam().key, GetParam().mods);
    EXPECT_EQ(grid_->Cells(0, 0), "a");
    EXPECT_EQ(grid_->Cells(1, 0), "b");
    EXPECT_EQ(grid_->Cells(2, 0), "c");
    EXPECT_EQ(grid_->Cells(0, 1), "d");
    EXPECT_EQ(grid_->Store().Size(), 4u);
    EXPECT_EQ(edited_, (std::vector<Edited>{{TBlockAction::Paste, 3, 2},
                                            {TBlockAction::Undo, 3, 2},
                                            {TBlockAction::Redo, 3, 2}}));
    EXPECT_TRUE(clicks_.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, GridRedoKeys,
                         ::testing::Values(KeyCase{"CtrlY", Qt::Key_Y, kCtrl},
                                           KeyCase{"CtrlShiftZ", Qt::Key_Z, kCtrl | kShift}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridBlockEditTest, UndoTakesBackTheTypingAfterAPasteBeforeThePaste) {
    SetClipboard("1\t2\n3\t4");
    Key(Qt::Key_V, kCtrl);
    Type("99"); // opens the editor over (0, 0)
    Key(Qt::Key_Return);
    ASSERT_FALSE(grid_->EditorMode());
    Key(Qt::Key_Right);
    Type("7");
    Key(Qt::Key_Down); // closes this editing too
    ASSERT_EQ(grid_->Cells(1, 0), "7");
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(1, 0), "2");
    EXPECT_EQ(grid_->Cells(0, 0), "99");
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 0);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "1");
    EXPECT_EQ(grid_->Cells(1, 1), "4");
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Store().Size(), 0u);
    Key(Qt::Key_Y, kCtrl);
    Key(Qt::Key_Y, kCtrl);
    Key(Qt::Key_Y, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "99");
    EXPECT_EQ(grid_->Cells(1, 0), "7");
    EXPECT_EQ(grid_->Cells(0, 1), "3");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(GridBlockEditTest, WhileTheEditorIsOpenCtrlZIsTheBoxsOwn) {
    grid_->SetCells(0, 0, "5");
    SetClipboard("1");
    Key(Qt::Key_Delete);
    Key(Qt::Key_F2);
    Type("8");
    Key(Qt::Key_Z, kCtrl);
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(0, 0), "");
    EXPECT_TRUE(edited_.back() == (Edited{TBlockAction::Delete, 1, 1}));
    Key(Qt::Key_Return);
    // The editing changed nothing in the end: the delete is the last step.
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "5");
}

TEST_F(GridBlockEditTest, NewChangeAfterAnUndoLeavesNothingToRedo) {
    SetClipboard("1");
    Key(Qt::Key_V, kCtrl);
    Key(Qt::Key_Z, kCtrl);
    Type("4");
    Key(Qt::Key_Return);
    Key(Qt::Key_Y, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "4");
    EXPECT_FALSE(edit_->CanRedo());
}

TEST_F(GridBlockEditTest, UndoOfACutBringsTheTextsBack) {
    grid_->SetCells(0, 0, "1");
    grid_->SetCells(1, 0, "2");
    Key(Qt::Key_Right, kShift);
    Key(Qt::Key_X, kCtrl);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(grid_->Cells(0, 0), "1");
    EXPECT_EQ(grid_->Cells(1, 0), "2");
}

TEST_F(GridBlockEditTest, WithTheEditorOpenTheKeysKeepTheirEditorMeaning) {
    grid_->SetCells(0, 0, "12");
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->EditorMode());
    SetClipboard("3\t4");
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(grid_->Cells(1, 0), "");
    EXPECT_TRUE(edited_.empty());
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_TRUE(edited_.empty());
}

struct MenuCase {
    const char* name;
    std::function<void(GridBlockEditTest&)> open;
};
void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class GridEditMenu : public GridBlockEditTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(GridEditMenu, OffersTheEditBoxActionsGreyedWhenTheyCannotAct) {
    MoveTo(1, 1);
    QGuiApplication::clipboard()->clear();
    GetParam().open(*this);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QStringList enabled;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
            if (action->isEnabled()) {
                enabled << action->text();
            }
        }
    }
    EXPECT_EQ(texts,
              (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
    EXPECT_EQ(enabled, (QStringList{"Cu&t", "&Copy", "Delete", "Select All"}));
    menu->close();
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, GridEditMenu,
    ::testing::Values(
        MenuCase{"RightPress",
                 [](GridBlockEditTest& t) { t.Press(t.Center(2, 2), Qt::RightButton); }},
        MenuCase{"MenuKey", [](GridBlockEditTest& t) { t.Key(Qt::Key_Menu); }},
        MenuCase{"ShiftF10", [](GridBlockEditTest& t) { t.Key(Qt::Key_F10, kShift); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridBlockEditTest, MenuActionsActOnTheSelection) {
    grid_->SetCells(0, 0, "1");
    SetClipboard("7");
    Key(Qt::Key_Menu);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("edit-delete")->trigger();
    EXPECT_EQ(grid_->Cells(0, 0), "");
    menu->close();
    Key(Qt::Key_Menu);
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->findChild<QAction*>("edit-undo")->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>("edit-redo")->isEnabled());
    menu->findChild<QAction*>("edit-paste")->trigger();
    EXPECT_EQ(grid_->Cells(0, 0), "7");
    menu->close();
    Key(Qt::Key_Menu);
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("edit-undo")->trigger();
    menu->close();
    EXPECT_EQ(grid_->Cells(0, 0), "");
    Key(Qt::Key_Menu);
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->findChild<QAction*>("edit-redo")->isEnabled());
    menu->findChild<QAction*>("edit-redo")->trigger();
    menu->close();
    EXPECT_EQ(grid_->Cells(0, 0), "7");
    Key(Qt::Key_Menu);
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("select-all")->trigger();
    menu->close();
    EXPECT_TRUE(Selected(0, 0));
    EXPECT_TRUE(Selected(4, 4));
}

} // namespace
