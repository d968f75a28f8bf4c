// SPDX-License-Identifier: MIT
// What a screen reader finds in the main window: names a person would say,
// the box for the order labelled by its label, each sum with its check box,
// and what is announced where the focus is not.

#include <string>
#include <vector>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "tests/ui/Form1Fixture.h"

namespace {

QAccessibleInterface* Spoken(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The announcements a form makes, as a listening tool would hear them.
class Announcements {
public:
    explicit Announcements(TForm& form) : spy_(&form, &TForm::Announced) {}
    // What was heard since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> heard;
        for (const QList<QVariant>& args : spy_) {
            heard.push_back(args.at(0).toString().toStdString());
        }
        spy_.clear();
        return heard;
    }

private:
    QSignalSpy spy_;
};

} // namespace

TEST_F(Form1Test, ScreenReadersFindNamesAPersonWouldSay) {
    QAccessibleInterface* window = Spoken(&W());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Form1");

    QAccessibleInterface* edit = Spoken(W().Edit1);
    const auto labels = edit->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), W().Label1);
    const auto labelled = Spoken(W().Label1)->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->object(), W().Edit1);
}

// Each check box carries its sum as its description, so focusing it speaks
// the sum; the labels keep showing only the digits.
TEST_F(Form1Test, EachCheckBoxSpeaksItsSum) {
    EXPECT_EQ(Spoken(W().CheckBox1)->text(QAccessible::Description), "");
    Formiraj("2");
    W().StringGrid1->SetCells(0, 0, "5");
    W().StringGrid1->SetCells(1, 1, "7");
    W().StringGrid1->SetCells(1, 0, "-4");
    W().StringGrid1->SetCells(0, 1, "-1");
    Click(W().CheckBox1);
    Racunaj();
    EXPECT_EQ(W().Label2->Caption(), "12");
    EXPECT_EQ(Spoken(W().CheckBox1)->text(QAccessible::Description), "12");
    EXPECT_EQ(Spoken(W().CheckBox2)->text(QAccessible::Description), "");
    Click(W().CheckBox2);
    Racunaj();
    EXPECT_EQ(W().Label3->Caption(), "-5");
    EXPECT_EQ(Spoken(W().CheckBox1)->text(QAccessible::Description), "12");
    EXPECT_EQ(Spoken(W().CheckBox2)->text(QAccessible::Description), "-5");
}

// A new size is heard where the focus is (Formiraj, or a cell of the grid);
// forming the size the grid already has says nothing.
TEST_F(Form1Test, FormingToANewSizeIsAnnounced) {
    Announcements heard(W());
    struct Case {
        const char* name;
        const char* order;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a new order", "3", {"Matrica 3 \u00d7 3"}},
        {"the same order again", "3", {}},
        {"the same order written otherwise", "$3", {}},
        {"a larger order", "2147483647", {"Matrica 2147483647 \u00d7 2147483647"}},
        {"an order below one shows one cell", "0", {"Matrica 1 \u00d7 1"}},
        {"another order below one", "-7", {}},
        {"no integer changes nothing", "x", {}},
    };
    for (const Case& c : cases) {
        Formiraj(c.order);
        errors.Clear();
        EXPECT_EQ(heard.Take(), c.heard) << c.name;
    }
}

// The grid's own click forms it too, and is announced the same way.
TEST_F(Form1Test, FormingFromTheGridIsAnnounced) {
    Formiraj("5");
    Announcements heard(W());
    SetOrder("2");
    PressCell(1, 0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Matrica 2 \u00d7 2"});
    PressCell(0, 0);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{}) << "the same size again";
}

// A block pasted, cut, deleted, taken back or put back is announced with its
// size, the cells beyond the grid and the current cell's new text; a copy and
// an empty clipboard are told too.
TEST_F(Form1Test, BlockOperationsAreAnnounced) {
    Formiraj("3");
    TStringGrid* grid = W().StringGrid1;
    grid->setFocus();
    Announcements heard(W());
    QGuiApplication::clipboard()->setText("1\t2\t3\n4\t5\t6\n");
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Zalepljeno 3 \u00d7 2. 1"});
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Vraceno 3 \u00d7 2. prazno"});
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Ponovljeno 3 \u00d7 2. 1"});
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Kopirano 3 \u00d7 2"});
    QTest::keyClick(grid, Qt::Key_Delete); // the block put back is the selection again
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Obrisano 3 \u00d7 2. prazno"});
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    heard.Take();
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Iseceno 3 \u00d7 2. prazno"});
    // Two rows and a column past the edge of a 3 x 3 grid from (1, 1).
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QGuiApplication::clipboard()->setText("7\t8\t9\n1\n2\n3\n");
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(heard.Take(),
              std::vector<std::string>{"Zalepljeno 3 \u00d7 4, 3 polja van matrice. 7"});
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"Ostava je prazna: nista nije zalepljeno"});
    EXPECT_TRUE(errors.Messages().empty());
}
