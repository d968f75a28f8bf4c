// SPDX-License-Identifier: MIT
#pragma once
// The program's one window: the grid the user types the matrix into, the box
// for its order, and the two diagonal sums.

#include <cstdint>

#include "toolkit/form/FormBuilder.h"
#include "toolkit/form/TButton.h"
#include "toolkit/form/TCheckBox.h"
#include "toolkit/form/TEdit.h"
#include "toolkit/form/TForm.h"
#include "toolkit/form/TLabel.h"
#include "toolkit/grid/TStringGrid.h"

// The fields are properties and the handlers slots, so the form builder finds
// both by the names the form description gives them.
class TForm1 : public TForm {
    Q_OBJECT
    Q_PROPERTY(TStringGrid* StringGrid1 MEMBER StringGrid1)
    Q_PROPERTY(TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(TEdit* Edit1 MEMBER Edit1)
    Q_PROPERTY(TButton* Button1 MEMBER Button1)
    Q_PROPERTY(TButton* Button2 MEMBER Button2)
    Q_PROPERTY(TCheckBox* CheckBox1 MEMBER CheckBox1)
    Q_PROPERTY(TCheckBox* CheckBox2 MEMBER CheckBox2)
    Q_PROPERTY(TLabel* Label2 MEMBER Label2)
    Q_PROPERTY(TLabel* Label3 MEMBER Label3)

public:
    // Builds the window from its form description, hidden. The resolution is the
    // screen's unless a caller (a test) states another.
    explicit TForm1(int screenPixelsPerInch = FormBuilder::ScreenPixelsPerInch());

    TStringGrid* StringGrid1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;

public slots:
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void StringGrid1Click(TObject* Sender);
};

extern TForm1* Form1;

// The order of the matrix as last formed; 0 until the first forming.
extern std::int32_t MatrixOrder;
