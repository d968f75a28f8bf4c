// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include <string>
#include <string_view>
#include <utility>

#include <QToolTip>

#include "calc/Convert.h"
#include "calc/SumDiagonals.h"
#include "toolkit/base/TextCrossing.h"
#include "toolkit/form/FormClasses.h"
#include "toolkit/grid/GridBlockEdit.h"
#include "ui/Unit1Form.h"

TForm1* Form1 = nullptr;
std::int32_t MatrixOrder = 0;

namespace {

// What a screen reader calls the grid, also when it hears the grid's new size.
constexpr std::string_view kGridName = "Matrica";

// Both the button and a click on the grid form the grid from the typed order.
// The order is kept before the grid is touched, and columns change before rows.
// A new size is announced: it changes nowhere near the focus (a button, or a
// cell the grid already spoke), so a screen reader would not hear it.
void formGrid(TForm1& form) {
    MatrixOrder = TextToInteger(form.Edit1->Text());
    TStringGrid& grid = *form.StringGrid1;
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    grid.SetColCount(MatrixOrder);
    grid.SetRowCount(MatrixOrder);
    if (grid.ColCount() != cols || grid.RowCount() != rows) {
        form.Announce(std::string(kGridName) + " " + IntegerToText(grid.ColCount()) + " \u00d7 " +
                      IntegerToText(grid.RowCount()));
    }
}

// The labels change where the user is not: a screen reader hears the sums
// just shown, each after its box's caption.
void announceSums(TForm1& form) {
    std::string message;
    for (const auto& [box, label] :
         {std::pair{form.CheckBox1, form.Label2}, std::pair{form.CheckBox2, form.Label3}}) {
        if (box->Checked()) {
            message += (message.empty() ? "" : ", ") + box->Caption() + " " + label->Caption();
        }
    }
    if (!message.empty()) {
        form.Announce(message);
    }
}

// "polje" after 1, 21, 31 …, "polja" after any other count.
std::string fields(std::int64_t count) {
    return IntegerToText(count) + (count % 10 == 1 && count % 100 != 11 ? " polje" : " polja");
}

// The current cell's text as a screen reader should hear it: a long one cut
// short, an empty one named.
std::string spokenCell(const std::string& text) {
    constexpr qsizetype kSpoken = 100;
    if (text.empty()) {
        return "prazno";
    }
    const QString whole = ToQString(text);
    return whole.size() <= kSpoken ? text : ToStdString(whole.left(kSpoken)) + "\u2026";
}

// A block written where the user may not be looking: a screen reader hears
// what was done, to how many cells, how many fell beyond the grid's edge
// (shown beside the block too), and what the current cell holds now.
void announceBlock(TForm1& form, const TBlockEdit& edit) {
    const std::string size = IntegerToText(edit.cols) + " \u00d7 " + IntegerToText(edit.rows);
    switch (edit.action) {
    case TBlockAction::Copy:
        form.Announce("Kopirano " + size);
        return;
    case TBlockAction::NothingToPaste:
        form.Announce("Ostava je prazna: nista nije zalepljeno");
        return;
    default:
        break;
    }
    const char* done = edit.action == TBlockAction::Paste    ? "Zalepljeno"
                       : edit.action == TBlockAction::Cut    ? "Iseceno"
                       : edit.action == TBlockAction::Delete ? "Obrisano"
                       : edit.action == TBlockAction::Redo   ? "Ponovljeno"
                                                             : "Vraceno";
    std::string message = std::string(done) + " " + size;
    if (edit.outside > 0) {
        const std::string outside = fields(edit.outside) + " van matrice";
        message += ", " + outside;
        // A sighted user sees it where the block begins, the window's layout untouched.
        TStringGrid& grid = *form.StringGrid1;
        const QRect cell = grid.CellRect(grid.Col(), grid.Row());
        QToolTip::showText(grid.viewport()->mapToGlobal(cell.bottomLeft()), ToQString(outside),
                           grid.viewport(), cell, 5000);
    }
    form.Announce(message + ". " + spokenCell(edit.current));
}

} // namespace

TForm1::TForm1(int screenPixelsPerInch) {
    // The grid is a class of the grid room, which the form room does not know.
    RegisterFormClass<TStringGrid>();
    FormBuilder(*this).Build(Form1Description(), screenPixelsPerInch);
    // What a screen reader says of the controls, in the window's language:
    // the grid by what it holds, the box by its label, each check box with its sum.
    StringGrid1->setAccessibleName(ToQString(kGridName));
    Label1->setBuddy(Edit1);
    Label2->SetDescribes(CheckBox1);
    Label3->SetDescribes(CheckBox2);
    // The matrix in and out in one step: block paste, copy, cut, delete, undo
    // and the edit menu; the grid owns it.
    new GridBlockEdit(*StringGrid1);
    StringGrid1->OnBlockEdit = [this](const TBlockEdit& edit) { announceBlock(*this, edit); };
}

void TForm1::Button1Click(TObject*) {
    formGrid(*this);
}

void TForm1::StringGrid1Click(TObject*) {
    formGrid(*this);
}

// The whole calculation first: a cell that is no integer leaves both labels as they were.
void TForm1::Button2Click(TObject*) {
    const TDiagonalSums sums = SumDiagonals(MatrixOrder, StringGrid1->Store());
    if (CheckBox1->Checked()) {
        Label2->SetCaption(IntegerToText(sums.MainSum));
    }
    if (CheckBox2->Checked()) {
        Label3->SetCaption(IntegerToText(sums.SecondarySum));
    }
    announceSums(*this);
}
