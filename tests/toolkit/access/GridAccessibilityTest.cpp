// SPDX-License-Identifier: MIT
// What assistive tools read and hear of the grid.

#include <set>

#include "tests/toolkit/grid/GridFixture.h"
#include "toolkit/access/GridAccessible.h"
#include "toolkit/access/GridCellAccessible.h"
#include "toolkit/form/FormAnnouncer.h"

namespace {

// RecordAccessEvent fills this while it is installed as Qt's update handler. Each entry pairs the
// event type with the interface it names, so the checks can compare entries by pointer against
// interfaces fetched later from the table.
std::vector<std::pair<QAccessible::Event, QAccessibleInterface*>> gAccessEvents;
// Installed through QAccessible::installUpdateHandler, it takes the place of the handler in force
// and does not call that one, so while it is installed events are only recorded here.
void RecordAccessEvent(QAccessibleEvent* event) {
    gAccessEvents.emplace_back(event->type(), event->accessibleInterface());
}

// The tests expect this to be a table interface, and cast it to GridAccessible where they need its
// count of cached cells.
QAccessibleInterface* Table(TStringGrid* grid) {
    return QAccessible::queryAccessibleInterface(grid);
}

// This returns null for a null cell, since cellAt and child give null for places outside the grid.
// One ASSERT on Place(cell) then checks both that an object came back and that it is a table cell.
QAccessibleTableCellInterface* Place(QAccessibleInterface* cell) {
    return cell != nullptr ? cell->tableCellInterface() : nullptr;
}

} // namespace

TEST_F(GridTest, AssistiveToolsReadTheGridAsATableOfCells) {
    QAccessibleInterface* table = Table(grid_);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 5);
    EXPECT_EQ(cells->columnCount(), 5);

    // SetCells takes the column first and the row second, while cellAt takes the row then the
    // column. So the text set at column 2, row 1 is read back through cellAt(1, 2).
    grid_->SetCells(2, 1, "42");
    QAccessibleInterface* cell = cells->cellAt(1, 2);
    ASSERT_NE(Place(cell), nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(Place(cell)->table(), table);
    EXPECT_EQ(Place(cell)->rowIndex(), 1);
    EXPECT_EQ(Place(cell)->columnIndex(), 2);
    EXPECT_EQ(cell->text(QAccessible::Name), "42");
    // Counted from 1, as a screen reader says it.
    EXPECT_EQ(cell->text(QAccessible::Description), "row 2, column 3");
    // Asking twice must give back the same pointer, so a tool's pointer to a shown cell stays
    // usable.
    EXPECT_EQ(cells->cellAt(1, 2), cell) << "one object per cell, kept while it shows";
    // Row 5 is one past the last row of the 5 × 5 grid, and column -1 lies before the first; both
    // give null rather than an object.
    EXPECT_EQ(cells->cellAt(5, 0), nullptr);
    EXPECT_EQ(cells->cellAt(0, -1), nullptr);

    // The counts follow the size, up to the largest order.
    const QAccessible::Id cellId = QAccessible::uniqueId(cell);
    // At INT_MAX the counts must reach the largest int itself. The last order, 1, leaves only the
    // cell at (0, 0), so the cell fetched at (1, 2) lies beyond the size when it is checked below.
    for (const int order : {3, INT_MAX, 1}) {
        Order(order);
        EXPECT_EQ(cells->rowCount(), order);
        EXPECT_EQ(cells->columnCount(), order);
    }
    // With a tool listening the table drops it at once; without, it is invalid.
    const QAccessibleInterface* gone = QAccessible::accessibleInterface(cellId);
    EXPECT_TRUE(gone == nullptr || !gone->isValid()) << "a cell beyond the size is gone";
}

TEST_F(GridTest, EachMoveLandsOnAnotherCellObjectThatShowsTheCellsText) {
    QAccessibleInterface* table = Table(grid_);
    grid_->SetCells(0, 1, "7");
    // The table's focus child is the object of the grid's current cell, here row 0, column 0.
    QAccessibleInterface* before = table->focusChild();
    ASSERT_NE(Place(before), nullptr);
    Key(Qt::Key_Down);
    QAccessibleInterface* after = table->focusChild();
    ASSERT_NE(Place(after), nullptr);
    // Each cell gets its own object rather than one object being renamed, so a tool sees the focus
    // move to a new object.
    EXPECT_NE(after, before);
    EXPECT_EQ(Place(after)->rowIndex(), 1);
    EXPECT_EQ(Place(after)->columnIndex(), 0);
    EXPECT_EQ(after->text(QAccessible::Name), "7");
    EXPECT_TRUE(after->state().focused);
    EXPECT_TRUE(after->state().selected);
    // The object left behind is still alive and now reports itself unfocused.
    EXPECT_FALSE(before->state().focused);
    // Typing and then Return commits the edit; afterwards the focus child must be the same cell
    // object, now named by the committed text.
    Type("9"); // opens the editor on the cell
    Key(Qt::Key_Return);
    EXPECT_EQ(table->focusChild(), after) << "back on the same cell after the editor";
    EXPECT_EQ(after->text(QAccessible::Name), "9");
    // Once Qt's focus moves to another widget of the fixture, the table no longer has a focus
    // child.
    after_->setFocus();
    EXPECT_EQ(table->focusChild(), nullptr);
}

// The children are the cells in view, row by row, then the current cell when
// it lies outside; every index maps back to itself.
TEST_F(GridTest, ChildrenAreTheCellsInViewAndTheCurrentOne) {
    QAccessibleInterface* table = Table(grid_);
    // The same checks run twice; only in the second pass does the current cell lie outside the
    // view, where it adds one extra child.
    for (const bool currentAway : {false, true}) {
        SCOPED_TRACE(currentAway ? "current cell scrolled away" : "current cell in view");
        // At order 50 the test expects part of the grid to lie outside the view, which is what
        // lets the current cell be scrolled away.
        Order(50);
        if (currentAway) {
            // Ctrl+End makes the far corner current. Setting both scroll bars back to 0 then hides
            // that corner while it stays current.
            Key(Qt::Key_End, kCtrl);
            grid_->verticalScrollBar()->setValue(0);
            grid_->horizontalScrollBar()->setValue(0);
        }
        // This is the expected set of (row, column) places, built from the same in-view walk of
        // both axes that the grid uses.
        std::set<std::pair<int, int>> painted;
        grid_->RowAxis().ForEachInView([&](int row, int) {
            grid_->ColAxis().ForEachInView([&](int col, int) { painted.insert({row, col}); });
        });
        const int extra = currentAway ? 1 : 0;
        ASSERT_EQ(table->childCount(), int(painted.size()) + extra);
        std::set<std::pair<int, int>> listed;
        // indexOfChild must invert child for every index, so that a tool can walk the siblings
        // from any one of them.
        for (int i = 0; i < table->childCount(); ++i) {
            QAccessibleInterface* cell = table->child(i);
            ASSERT_NE(Place(cell), nullptr) << i;
            EXPECT_EQ(table->indexOfChild(cell), i);
            listed.insert({Place(cell)->rowIndex(), Place(cell)->columnIndex()});
        }
        if (currentAway) {
            // erase returns 1 only if the current cell was listed. Removing it leaves exactly the
            // in-view set to compare against.
            EXPECT_EQ(listed.erase({grid_->Row(), grid_->Col()}), 1u);
        }
        EXPECT_EQ(listed, painted);
        // CellRect takes the column then the row, as SetCells does, so the hit below is expected
        // at row 2, column 1.
        const QRect cell = grid_->CellRect(1, 2);
        // childAt takes screen coordinates, so the cell's centre is first mapped from the viewport
        // to global.
        QAccessibleInterface* hit =
            table->childAt(grid_->viewport()->mapToGlobal(cell.center()).x(),
                           grid_->viewport()->mapToGlobal(cell.center()).y());
        ASSERT_NE(Place(hit), nullptr);
        EXPECT_EQ(std::pair(Place(hit)->rowIndex(), Place(hit)->columnIndex()), std::pair(2, 1));
    }
}

// A screen reader asks for every cell of a row on each move; the objects it
// gets stay few, whatever the order, and the current cell keeps its object.
TEST_F(GridTest, ReadingAWholeRowKeepsFewCellObjects) {
    // At INT_MAX a cache that kept every cell asked for would grow without limit, which is what
    // gives the bound below its force.
    Order(INT_MAX);
    auto* table = static_cast<GridAccessible*>(Table(grid_));
    QAccessibleInterface* current = table->focusChild();
    // The bound is one object per cell in view, plus one for the current cell, plus the spare
    // cells GridAccessible keeps.
    const std::size_t inView =
        std::size_t(grid_->RowAxis().InViewCount() * grid_->ColAxis().InViewCount());
    // 20000 cells along row 0 is far more than fit in view, as a reader reading a long row would
    // ask for.
    for (int col = 0; col < 20000; ++col) {
        QAccessibleInterface* cell = table->cellAt(0, col);
        ASSERT_NE(cell, nullptr);
        ASSERT_LE(table->CachedCells(), inView + 1 + GridAccessible::kSpareCells);
    }
    // The last cell is at row and column INT_MAX - 1. Counted from 1, both numbers come out as
    // INT_MAX, with no overflow in adding the one.
    EXPECT_EQ(table->cellAt(INT_MAX - 1, INT_MAX - 1)->text(QAccessible::Description),
              "row 2147483647, column 2147483647");
    // All that reading must not have dropped the current cell's object.
    EXPECT_EQ(table->focusChild(), current);
    EXPECT_TRUE(current->isValid());
}

TEST_F(GridTest, TheOpenEditorIsNamedAfterItsCellAndSitsUnderIt) {
    QAccessibleInterface* table = Table(grid_);
    // SetCells and MoveTo both take column 1, row 2. The editor's name below counts from 1 and so
    // says row 3, column 2.
    grid_->SetCells(1, 2, "abc");
    MoveTo(1, 2);
    QAccessibleInterface* cell = table->focusChild();
    EXPECT_EQ(cell->childCount(), 0);
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->EditorMode());
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(grid_->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    // While the editor is open, the table's focus child is the editor itself and not the cell.
    EXPECT_EQ(table->focusChild(), editor);
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
    EXPECT_EQ(editor->text(QAccessible::Name), "row 3, column 2");
    // The editor must be the cell's only child, and the link must hold from both ends.
    EXPECT_EQ(editor->parent(), cell);
    ASSERT_EQ(cell->childCount(), 1);
    EXPECT_EQ(cell->child(0), editor);
    EXPECT_EQ(cell->indexOfChild(editor), 0);
    QAccessibleTextInterface* text = editor->textInterface();
    ASSERT_NE(text, nullptr);
    // Typing at the end of "abc" appends "d" and leaves the cursor after it, at offset 4.
    Type("d");
    EXPECT_EQ(text->text(0, text->characterCount()), "abcd");
    EXPECT_EQ(text->cursorPosition(), 4);
    ASSERT_NE(editor->editableTextInterface(), nullptr);
    // replaceText(0, 1, "X") replaces the first character, so "abcd" becomes "Xbcd", and the cell
    // must hold that text.
    editor->editableTextInterface()->replaceText(0, 1, "X");
    EXPECT_EQ(grid_->Cells(1, 2), "Xbcd") << "a tool's edit reaches the cell like typing";
    Key(Qt::Key_Return);
    // After Return the editor is gone from under the cell, and the cell is named by the committed
    // text.
    EXPECT_EQ(cell->childCount(), 0);
    EXPECT_EQ(cell->text(QAccessible::Name), "Xbcd");
}

// Qt hands out accessibility events only while a platform bridge listens:
// run with QT_QPA_PLATFORM=xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 under
// a D-Bus session to see this one run (the end-to-end walk covers it always).
TEST_F(GridTest, AssistiveToolsHearOfMovesAndEdits) {
    // On any platform other than offscreen, this waits up to 3000 ms for the bridge. The wait's
    // result is ignored because the isActive check below decides whether to skip.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // The bridge connects a moment after start.
        (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
    }
    if (!QAccessible::isActive()) {
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    QAccessibleTableInterface* cells = Table(grid_)->tableInterface();
    // From here until the previous handler is restored, events reach only RecordAccessEvent. Each
    // phase copies the log and then clears it, so each check sees only that phase's events.
    const auto previous = QAccessible::installUpdateHandler(RecordAccessEvent);
    gAccessEvents.clear();
    Key(Qt::Key_Down);
    const auto moved = gAccessEvents;
    gAccessEvents.clear();
    Type("9");
    Key(Qt::Key_Return);
    QCoreApplication::processEvents(); // the cell's focus follows Qt's own for the grid
    const auto typed = gAccessEvents;
    gAccessEvents.clear();
    // Changing the order is expected to report that the table's model changed, on the table's own
    // interface.
    Order(3);
    const auto formed = gAccessEvents;
    QAccessible::installUpdateHandler(previous);

    using Seen = std::pair<QAccessible::Event, QAccessibleInterface*>;
    auto has = [](const std::vector<Seen>& events, Seen wanted) {
        return std::find(events.begin(), events.end(), wanted) != events.end();
    };
    // This cell is fetched after the events were recorded. It can only match them by pointer
    // because the table gives back the same object for a cell it keeps.
    QAccessibleInterface* cell = cells->cellAt(1, 0);
    EXPECT_TRUE(has(moved, {QAccessible::Focus, cell}));
    EXPECT_TRUE(has(typed, {QAccessible::NameChanged, cell}));
    ASSERT_FALSE(typed.empty());
    // The last event of the edit phase must be the focus landing on the cell, so a tool ends on
    // the cell and not on the closed editor.
    EXPECT_EQ(typed.back(), Seen(QAccessible::Focus, cell)) << "the focus ends on the cell";
    EXPECT_TRUE(has(formed, {QAccessible::TableModelChanged, Table(grid_)}));
}

// Orca reads a focused cell's whole row, column by column, when the table
// gives it the cell's row: wide grids keep the place to the description.
TEST_F(GridTest, TheTableGivesACellsPlaceOnlyWhileARowIsShortToRead) {
    struct Case {
        const char* name;
        int order;
        bool placeTold;
    };
    // kRowReadColumns is the widest order at which the place is still given. One column more, or
    // the largest order, gives -1 for both indexes.
    const Case cases[] = {
        {"the start grid", 5, true},
        {"as wide as a row is read", GridCellAccessible::kRowReadColumns, true},
        {"one column wider", GridCellAccessible::kRowReadColumns + 1, false},
        {"the largest order", INT_MAX, false},
    };
    for (const Case& c : cases) {
        Order(c.order);
        QAccessibleInterface* table = Table(grid_);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 2);
        ASSERT_NE(cell, nullptr) << c.name;
        // Past kRowReadColumns both indexes come back as -1, while the description still states
        // the place.
        EXPECT_EQ(Place(cell)->rowIndex(), c.placeTold ? 1 : -1) << c.name;
        EXPECT_EQ(Place(cell)->columnIndex(), c.placeTold ? 2 : -1) << c.name;
        EXPECT_EQ(cell->text(QAccessible::Description), "row 2, column 3") << c.name;
        // child and indexOfChild must still map onto each other even when the indexes are -1.
        EXPECT_EQ(table->child(table->indexOfChild(cell)), cell) << c.name;
    }
}

// What a tool can learn of the editor when it shows and when it takes the
// focus: its parent and its place on the screen.
class EditorSeen : public QObject {
public:
    // One entry is recorded at each Show or FocusIn of the editor. The id tells a new object from
    // the old one; the parent and the rectangle are read at that moment.
    struct Seen {
        QEvent::Type when;
        QAccessible::Id editor;
        QAccessibleInterface* parent;
        QRect rect;
    };
    // The filter is installed on the editor widget itself, so it sees only that widget's events.
    explicit EditorSeen(QWidget* editor) { editor->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn) {
            QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(object);
            seen.push_back(
                {event->type(), QAccessible::uniqueId(editor), editor->parent(), editor->rect()});
        }
        // Returning false passes every event on to the editor unchanged.
        return false;
    }
    std::vector<Seen> seen;
};

// A tool keeps what it learnt of an object: the editor must not be seen under
// the cell it was last open on, not even for its first event.
TEST_F(GridTest, TheEditorIsUnderItsOwnCellFromItsFirstEventOn) {
    QAccessibleInterface* table = Table(grid_);
    // Typing and then Return opens and commits the editor at column 0, row 0, so the editor widget
    // exists and its object id can be kept.
    Type("1");
    Key(Qt::Key_Return);
    auto* editorWidget = grid_->InplaceEditor();
    ASSERT_NE(editorWidget, nullptr);
    const QAccessible::Id before =
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(editorWidget));
    EditorSeen seen(editorWidget);
    // Right and then typing reopens the editor at column 1, row 0. Because the filter was
    // installed after the first edit, it sees only this opening.
    Key(Qt::Key_Right);
    Type("2");
    ASSERT_TRUE(grid_->EditorMode());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
    // The test expects exactly one Show and one FocusIn.
    ASSERT_EQ(seen.seen.size(), 2u);
    for (const EditorSeen::Seen& s : seen.seen) {
        const char* when = s.when == QEvent::Show ? "on showing" : "on taking the focus";
        // A new id at both events means a tool carries over nothing it knew of the editor at its
        // old cell.
        EXPECT_NE(s.editor, before) << when << ": a new object, nothing known of it yet";
        EXPECT_EQ(s.parent, cell) << when;
        EXPECT_EQ(s.rect, cell->rect()) << when;
    }
    // Cells takes the column first, so the typed 2 landed at column 1, row 0.
    EXPECT_EQ(grid_->Cells(1, 0), "2");
}

// Tools build the spoken line from the text's attribute runs: a plain text is
// one run over the whole of it, wherever they ask.
TEST_F(GridTest, TheEditorsTextIsOneRunOfAttributes) {
    // The text has two characters, so the single run spans offsets 0 to 2.
    grid_->SetCells(0, 0, "12");
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->EditorMode());
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(grid_->InplaceEditor())->textInterface();
    ASSERT_NE(text, nullptr);
    // The loop includes offset 2, the end of the text, which must still fall in the single run.
    for (int offset = 0; offset <= 2; ++offset) {
        // Both outputs start at -2, a value neither answer would give, so an output left unset
        // would show in the check.
        int start = -2;
        int end = -2;
        EXPECT_EQ(text->attributes(offset, &start, &end), "") << offset;
        EXPECT_EQ(std::pair(start, end), std::pair(0, 2)) << "at " << offset;
    }
    int start = 0;
    int end = 0;
    // Offset 3 lies past the two characters and must give -1, -1 for the run.
    text->attributes(3, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(-1, -1)) << "past the end";
}

// The table tells the grid's selected range: counts, the cells that show,
// each cell's own answer, whole rows and columns; and the range is heard by
// its corners and size as it changes, bounded at any order.
TEST_F(GridTest, TheTableTellsAndSpeaksTheGridsSelection) {
    struct Case {
        const char* name;
        int order;
        std::function<void(GridTest&)> select;
        int count;
        std::pair<int, int> far; // (row, column) of the corner away from (0, 0)
        bool wholeRows;
        bool wholeColumns;
        const char* heard; // "" when nothing new is heard
    };
    // This builds a select step from a list of key presses with their modifiers, pressed in order
    // on the fixture.
    const auto keys = [](std::vector<std::pair<int, Qt::KeyboardModifiers>> presses) {
        return [presses](GridTest& t) {
            for (const auto& [k, mods] : presses) {
                t.Key(k, mods);
            }
        };
    };
    // Each spoken text gives both corners counted from 1, then the size as columns × rows. For
    // example, SelectTo(2, 1) reaches column 2, row 1, which is heard as column 3, row 2 and 3 ×
    // 2.
    const Case cases[] = {
        {"the current cell alone", 5, [](GridTest&) {}, 1, {0, 0}, false, false, ""},
        {"Shift+Down, Shift+Right",
         5,
         keys({{Qt::Key_Down, kShift}, {Qt::Key_Right, kShift}}),
         4,
         {1, 1},
         false,
         false,
         "row 1, column 1 through row 2, column 2 selected, 2 \u00d7 2"},
        {"a block left selected (a paste)",
         5,
         [](GridTest& t) { t.grid_->SelectTo(2, 1); },
         6,
         {1, 2},
         false,
         false,
         "row 1, column 1 through row 2, column 3 selected, 3 \u00d7 2"},
        {"Shift+End: a whole row",
         5,
         keys({{Qt::Key_End, kShift}}),
         5,
         {0, 4},
         true,
         false,
         "row 1, column 1 through row 1, column 5 selected, 5 \u00d7 1"},
        {"Shift+Ctrl+End: everything",
         5,
         keys({{Qt::Key_End, kShift | kCtrl}}),
         25,
         {4, 4},
         true,
         true,
         "row 1, column 1 through row 5, column 5 selected, 5 \u00d7 5"},
        {"everything at the largest order",
         INT_MAX,
         keys({{Qt::Key_End, kShift | kCtrl}}),
         INT_MAX,
         {INT_MAX - 1, INT_MAX - 1},
         true,
         true,
         "row 1, column 1 through row 2147483647, column 2147483647 selected, "
         "2147483647 \u00d7 2147483647"},
        {"a range left by a plain move",
         5,
         [](GridTest& t) {
             // The Shift+Down announcement is cleared before the plain Down, so an empty text
             // shows that the plain move was not heard as a selection.
             t.Key(Qt::Key_Down, kShift);
             FormAnnouncer::Of(t.grid_->window())->Announce({});
             t.Key(Qt::Key_Down);
         },
         1,
         {0, 0},
         false,
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts at its order, with (0, 0) current and the announcer cleared, so only
        // what the select step says is heard.
        Order(c.order);
        Key(Qt::Key_Home, kCtrl);
        auto* table = static_cast<GridAccessible*>(Table(grid_));
        FormAnnouncer::Of(grid_->window())->Announce({});
        c.select(*this);
        // The grid's range lies between the current cell and each axis's anchor, in either
        // direction, so its top left is the smaller value of each pair.
        const int top = std::min(grid_->Row(), grid_->RowAxis().Anchor());
        const int left = std::min(grid_->Col(), grid_->ColAxis().Anchor());
        EXPECT_EQ(std::pair(std::max(grid_->Row(), grid_->RowAxis().Anchor()) - top,
                            std::max(grid_->Col(), grid_->ColAxis().Anchor()) - left),
                  c.far)
            << "the grid's own range";
        // The case at INT_MAX expects INT_MAX here, although its cells number INT_MAX squared, so
        // the count is expected to stop at INT_MAX.
        EXPECT_EQ(table->selectedCellCount(), c.count);
        EXPECT_EQ(FormAnnouncer::Of(grid_->window())->Text(), QString::fromUtf8(c.heard));

        // Every selected cell that shows, each selected by its own answer.
        const QList<QAccessibleInterface*> selected = table->selectedCells();
        // selectedCells lists only objects for cells that show, so it stays small even when the
        // whole grid at INT_MAX is selected.
        EXPECT_LE(selected.size(), table->childCount()) << "bounded by what shows";
        qsizetype shownSelected = 0;
        // ShownCellAt yields the column first. A shown cell counts as selected when both axes
        // select its index.
        for (int i = 0; i < grid_->ShownCellCount(); ++i) {
            const auto [col, row] = *grid_->ShownCellAt(i);
            shownSelected += grid_->ColAxis().IsSelected(col) && grid_->RowAxis().IsSelected(row);
        }
        EXPECT_EQ(selected.size(), shownSelected);
        for (QAccessibleInterface* cell : selected) {
            ASSERT_NE(Place(cell), nullptr);
            EXPECT_TRUE(Place(cell)->isSelected());
            EXPECT_TRUE(cell->state().selected);
        }
        // The current cell always lies within the range, so its object must be among those listed.
        EXPECT_TRUE(selected.contains(table->cellAt(grid_->Row(), grid_->Col())));
        const int farRow = top + c.far.first;
        const int farCol = left + c.far.second;
        // These checks test the edges of the range. The far corner must be in; the cell just right
        // of it in the top row, and the cell just below it in the left column, must be out
        // wherever those cells exist within the order.
        EXPECT_TRUE(Place(table->cellAt(farRow, farCol))->isSelected()) << "the far corner";
        if (farCol + 1 < c.order) {
            EXPECT_FALSE(Place(table->cellAt(top, farCol + 1))->isSelected()) << "beyond";
            EXPECT_FALSE(table->cellAt(top, farCol + 1)->state().selected);
        }
        if (farRow + 1 < c.order) {
            EXPECT_FALSE(Place(table->cellAt(farRow + 1, left))->isSelected()) << "below";
        }

        // Whole rows are selected only when the range spans every column. The row count is then
        // far.first + 1, the number of rows in the range, and zero otherwise; columns follow the
        // same rule below.
        EXPECT_EQ(table->isRowSelected(farRow), c.wholeRows);
        EXPECT_EQ(table->selectedRowCount(), c.wholeRows ? c.far.first + 1 : 0);
        EXPECT_EQ(!table->selectedRows().isEmpty(), c.wholeRows);
        // The lists are expected to stay within the rows and columns in view, even where the
        // counts reach INT_MAX.
        EXPECT_LE(table->selectedRows().size(), grid_->RowAxis().InViewCount());
        EXPECT_EQ(table->isColumnSelected(farCol), c.wholeColumns);
        EXPECT_EQ(table->selectedColumnCount(), c.wholeColumns ? c.far.second + 1 : 0);
        EXPECT_EQ(!table->selectedColumns().isEmpty(), c.wholeColumns);
        EXPECT_LE(table->selectedColumns().size(), grid_->ColAxis().InViewCount());
    }
}
