// SPDX-License-Identifier: MIT
#pragma once
// A small form for the builder's and TForm's tests: a label, an edit box, two
// buttons and a check box, described as data and bound by name.

#include "toolkit/form/FormBuilder.h"
#include "toolkit/form/FormDescription.h"
#include "toolkit/form/TButton.h"
#include "toolkit/form/TCheckBox.h"
#include "toolkit/form/TEdit.h"
#include "toolkit/form/TForm.h"
#include "toolkit/form/TLabel.h"

class TTestForm : public TForm {
    Q_OBJECT
    Q_PROPERTY(TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(TEdit* Edit1 MEMBER Edit1)
    Q_PROPERTY(TButton* Button1 MEMBER Button1)
    Q_PROPERTY(TButton* Button2 MEMBER Button2)
    Q_PROPERTY(TCheckBox* CheckBox1 MEMBER CheckBox1)

public:
    explicit TTestForm(const FormObject& description, int screenPixelsPerInch = 96) {
        FormBuilder(*this).Build(description, screenPixelsPerInch);
    }

    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    int button1Clicks = 0;

public slots:
    void Button1Click(TObject*) { ++button1Clicks; }
};

// Window 400 x 300 at (10, 20). Controls in creation order Label1, Edit1,
// Button1, Button2, CheckBox1; their tab orders make the tab sequence
// Button1, Button2, CheckBox1, Edit1.
inline FormObject TestFormDescription() {
    const auto id = [](const char* name) { return FormIdent{name}; };
    return FormObject{
        "TTestForm",
        "TestForm",
        {{"Left", 10},
         {"Top", 20},
         {"Width", 400},
         {"Height", 300},
         {"Caption", "Test"},
         {"Color", 0x00FFFF80},
         {"Font.Charset", id("DEFAULT_CHARSET")},
         {"Font.Color", id("clWindowText")},
         {"Font.Height", -11},
         {"Font.Name", "MS Sans Serif"},
         {"Font.Style", FormSet{}},
         {"PixelsPerInch", 96},
         {"TextHeight", 13}},
        {
            {"TLabel",
             "Label1",
             {{"Left", 8}, {"Top", 8}, {"Width", 50}, {"Height", 30}, {"Caption", "N"}},
             {}},
            {"TEdit",
             "Edit1",
             {{"Left", 40}, {"Top", 8}, {"Width", 89}, {"Height", 21}, {"TabOrder", 3}},
             {}},
            {"TButton",
             "Button1",
             {{"Left", 8},
              {"Top", 40},
              {"Width", 89},
              {"Height", 33},
              {"Caption", "One"},
              {"TabOrder", 0},
              {"OnClick", id("Button1Click")}},
             {}},
            {"TButton",
             "Button2",
             {{"Left", 110},
              {"Top", 40},
              {"Width", 89},
              {"Height", 33},
              {"Caption", "Two"},
              {"TabOrder", 1}},
             {}},
            {"TCheckBox",
             "CheckBox1",
             {{"Left", 8},
              {"Top", 90},
              {"Width", 145},
              {"Height", 25},
              {"Caption", "Box"},
              {"TabOrder", 2}},
             {}},
        }};
}
