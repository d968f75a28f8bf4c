// SPDX-License-Identifier: MIT
// The generic builder: controls made by class name with their stored settings
// in order, fields and handlers bound by name, colour and font inheritance,
// tab order by TabOrder and the resolution rule.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <QAccessible>
#include <QFontMetrics>
#include <QTest>

#include "tests/support/TestSupport.h"
#include "tests/toolkit/form/FormTestForm.h"
#include "toolkit/form/FormClasses.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

FormObject& Child(FormObject& form, const std::string& name) {
    for (FormObject& child : form.children) {
        if (child.name == name) {
            return child;
        }
    }
    throw std::logic_error("no child " + name);
}

// The test description with one more setting at the end of a control's (or,
// for "", the window's) stored settings.
FormObject With(const std::string& control, FormSetting setting) {
    FormObject form = TestFormDescription();
    (control.empty() ? form : Child(form, control)).settings.push_back(std::move(setting));
    return form;
}

// The same, made when a case asks for it.
std::function<FormObject()> Setting(const std::string& control, FormSetting setting) {
    return [control, setting] { return With(control, setting); };
}

QFont PixelFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixels);
    return font;
}

class FormBuilderTest : public ::testing::Test {
protected:
};

TEST_F(FormBuilderTest, ControlsGetTheirClassesPlacesAndTexts) {
    TTestForm form(TestFormDescription());
    EXPECT_EQ(form.objectName(), QStringLiteral("TestForm"));
    EXPECT_EQ(form.Caption(), "Test");
    EXPECT_EQ(form.frameGeometry(), QRect(10, 20, 400, 300));
    EXPECT_FALSE(form.isVisible());
    struct Row {
        QWidget* control;
        const char* name;
        QRect place;
    };
    const int digitWidth = TextWidth(QFontMetrics(PixelFont(11)), "N");
    const Row rows[] = {
        {form.Label1, "Label1", QRect(8, 8, digitWidth, 13)},
        {form.Edit1, "Edit1", QRect(40, 8, 89, 21)},
        {form.Button1, "Button1", QRect(8, 40, 89, 33)},
        {form.Button2, "Button2", QRect(110, 40, 89, 33)},
        {form.CheckBox1, "CheckBox1", QRect(8, 90, 145, 25)},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.control, nullptr) << row.name;
        EXPECT_EQ(row.control->objectName(), QString::fromLatin1(row.name));
        // The component name is for code; a screen reader never speaks it.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(row.control);
        ASSERT_NE(spoken, nullptr);
        EXPECT_FALSE(spoken->text(QAccessible::Name).contains(QString::fromLatin1(row.name)));
        EXPECT_FALSE(
            spoken->text(QAccessible::Description).contains(QString::fromLatin1(row.name)));
        EXPECT_EQ(row.control->geometry(), row.place) << row.name;
        EXPECT_EQ(row.control->parentWidget(), form.ClientArea()) << row.name;
    }
    EXPECT_EQ(form.Label1->Caption(), "N");
    EXPECT_EQ(form.Button1->Caption(), "One");
    EXPECT_EQ(form.CheckBox1->Caption(), "Box");
}

TEST_F(FormBuilderTest, NameNeverBecomesText) {
    FormObject description = TestFormDescription();
    for (const char* name : {"Label1", "Button2", "CheckBox1"}) {
        auto& settings = Child(description, name).settings;
        std::erase_if(settings, [](const FormSetting& s) { return s.name == "Caption"; });
    }
    TTestForm form(description);
    EXPECT_EQ(form.Label1->Caption(), "");
    EXPECT_EQ(form.Edit1->Text(), "");
    EXPECT_EQ(form.Button2->Caption(), "");
    EXPECT_EQ(form.CheckBox1->Caption(), "");
    EXPECT_EQ(form.Label1->width(), TextWidth(QFontMetrics(PixelFont(11)), " "));
}

TEST_F(FormBuilderTest, HandlersAreBoundByName) {
    TTestForm form(TestFormDescription());
    form.Button1->click();
    form.Button2->click(); // bound to nothing
    EXPECT_EQ(form.button1Clicks, 1);
}

// Each fault is reported when the form is built, naming the control (or the
// window) and what does not exist.
TEST_F(FormBuilderTest, DescriptionsThatDoNotFitTheFormAreRejected) {
    RegisterFormClass<TStringGrid>();
    struct Case {
        const char* name;
        std::function<FormObject()> describe;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"unknown class",
         [] {
             FormObject d = TestFormDescription();
             Child(d, "Button2").className = "TSpinEdit";
             return d;
         },
         {"Button2", "TSpinEdit"}},
        {"field of another class",
         [] {
             FormObject d = TestFormDescription();
             Child(d, "Button2").className = "TCheckBox";
             return d;
         },
         {"Button2", "another class"}},
        {"declared field without control",
         [] {
             FormObject d = TestFormDescription();
             std::erase_if(d.children, [](const FormObject& c) { return c.name == "Button2"; });
             return d;
         },
         {"Button2", "no control"}},
        {"unknown handler",
         Setting("Button2", {"OnClick", FormIdent{"Button9Click"}}),
         {"Button2", "Button9Click"}},
        {"unknown control setting",
         Setting("Edit1", {"PasswordChar", "*"}),
         {"Edit1", "PasswordChar"}},
        {"Qt's own property is no setting",
         Setting("Edit1", {"readOnly", FormIdent{"True"}}),
         {"Edit1", "readOnly"}},
        {"setting of another class",
         Setting("Label1", {"Checked", FormIdent{"True"}}),
         {"Label1", "Checked"}},
        {"unknown window setting",
         Setting("", {"KeyPreview", FormIdent{"True"}}),
         {"TestForm", "KeyPreview"}},
        {"unknown part of the font",
         Setting("", {"Font.Pitch", FormIdent{"fpFixed"}}),
         {"TestForm", "Font.Pitch"}},
        {"value of the wrong kind", Setting("Edit1", {"Left", "96"}), {"Edit1", "Left"}},
        {"unknown colour",
         Setting("Label1", {"Color", FormIdent{"clPink"}}),
         {"Label1", "Color", "clPink"}},
        {"not True or False",
         Setting("CheckBox1", {"Checked", FormIdent{"Yes"}}),
         {"CheckBox1", "Checked"}},
        {"unknown charset",
         Setting("", {"Font.Charset", FormIdent{"KLINGON_CHARSET"}}),
         {"TestForm", "Font.Charset"}},
        {"unknown font style",
         Setting("Button1", {"Font.Style", FormSet{"fsBold", "fsShadow"}}),
         {"Button1", "Font.Style"}},
        {"unknown grid option",
         [] {
             FormObject d = TestFormDescription();
             d.children.push_back({"TStringGrid",
                                   "StringGrid1",
                                   {{"Options", FormSet{"goEditing", "goWrapText"}}},
                                   {}});
             return d;
         },
         {"StringGrid1", "Options"}},
    };
    for (const Case& c : cases) {
        try {
            TTestForm form(c.describe());
            ADD_FAILURE() << c.name << ": built";
        } catch (const std::invalid_argument& fault) {
            for (const std::string& part : c.named) {
                EXPECT_NE(std::string(fault.what()).find(part), std::string::npos)
                    << c.name << ": " << fault.what();
            }
        }
    }
}

// The names of a set come from the control's class: a registered class brings them.
TEST_F(FormBuilderTest, ARegisteredClassIsBuiltWithItsOwnSettings) {
    RegisterFormClass<TStringGrid>();
    FormObject description = TestFormDescription();
    description.children.push_back({"TStringGrid",
                                    "StringGrid1",
                                    {{"Left", 200},
                                     {"Top", 100},
                                     {"Width", 120},
                                     {"Height", 90},
                                     {"RowCount", 7},
                                     {"FixedCols", 0},
                                     {"Options", FormSet{"goVertLine", "goEditing"}},
                                     {"TabOrder", 0},
                                     {"OnClick", FormIdent{"Button1Click"}}},
                                    {}});
    TTestForm form(description);
    auto* grid = form.ClientArea()->findChild<TStringGrid*>(QStringLiteral("StringGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->geometry(), QRect(200, 100, 120, 90));
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->Options(), TGridOptions(goVertLine | goEditing));
    EXPECT_EQ(form.TabOrder().front(), grid);
    grid->OnClick(grid);
    EXPECT_EQ(form.button1Clicks, 1);
}

TEST_F(FormBuilderTest, SettingsApplyInStoredOrder) {
    // The later of two settings of the same property wins, as each is applied in turn.
    FormObject description = With("Button1", {"Caption", "Later"});
    description.children[0].settings.push_back({"Left", 30});
    TTestForm form(description);
    EXPECT_EQ(form.Button1->Caption(), "Later");
    EXPECT_EQ(form.Label1->x(), 30);
}

TEST_F(FormBuilderTest, ColourInheritanceAfterTheControlsSettings) {
    struct Case {
        const char* name;
        std::vector<FormSetting> settings;
        QColor painted;
    };
    const Case cases[] = {
        {"class default takes the window colour", {}, QColor(128, 255, 255)},
        {"own colour", {{"Color", FormIdent{"clWhite"}}}, QColor(Qt::white)},
        {"own colour, then ParentColor True",
         {{"Color", FormIdent{"clWhite"}}, {"ParentColor", FormIdent{"True"}}},
         QColor(128, 255, 255)},
        {"numeric colour 00BBGGRR", {{"Color", 0x000000FF}}, QColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        FormObject description = TestFormDescription();
        for (const FormSetting& s : c.settings) {
            Child(description, "Label1").settings.push_back(s);
        }
        TTestForm form(description);
        const QImage label = form.Label1->grab().toImage();
        EXPECT_EQ(label.pixelColor(label.width() - 1, label.height() - 1), c.painted) << c.name;
    }
}

TEST_F(FormBuilderTest, ControlsTakeTheWindowFontUnlessTheyHaveTheirOwn) {
    TTestForm form(With("Button2", {"Font.Height", -20}));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(form.font().family(), QStringLiteral("DejaVu Sans Condensed"));
    EXPECT_EQ(form.Edit1->font().pixelSize(), 11);
    EXPECT_EQ(form.Label1->font().pixelSize(), 11);
    EXPECT_EQ(form.Button2->font().pixelSize(), 20);
    FormFont bigger = form.Font();
    bigger.height = -14;
    form.SetFormFont(bigger);
    EXPECT_EQ(form.CheckBox1->font().pixelSize(), 14);
    EXPECT_EQ(form.Edit1->height(), QFontMetrics(PixelFont(14)).height() + 8);
    EXPECT_EQ(form.Button2->font().pixelSize(), 20);
}

TEST_F(FormBuilderTest, TabOrderFollowsTheStoredValues) {
    TTestForm form(TestFormDescription());
    const std::vector<QWidget*> expected{form.Button1, form.Button2, form.CheckBox1, form.Edit1};
    EXPECT_EQ(form.TabOrder(), expected);
}

// At another resolution the font grows by it; if the text "0" then has another
// height than stored, the controls' edges scale by it, the window never.
TEST_F(FormBuilderTest, ResolutionRule) {
    struct Case {
        const char* name;
        int pixelsPerInch;
        int fontPixels;
        bool scaled;
    };
    const Case cases[] = {
        {"designed resolution", 96, 11, false},
        {"close enough that the text height stays 13", 100, 11, false},
        {"120 pixels per inch", 120, 14, true},
        {"144 pixels per inch", 144, 17, true},
    };
    const auto scale = [](int value, int textHeight) { return MulDiv(value, textHeight, 13); };
    for (const Case& c : cases) {
        TTestForm form(TestFormDescription(), c.pixelsPerInch);
        const QFontMetrics metrics(PixelFont(c.fontPixels));
        const int h = c.scaled ? metrics.height() : 13;
        ASSERT_EQ(form.font().pixelSize(), c.fontPixels) << c.name;
        EXPECT_EQ(c.scaled, metrics.height() != 13) << c.name;
        EXPECT_EQ(form.frameGeometry(), QRect(10, 20, 400, 300)) << c.name;
        EXPECT_EQ(form.Button2->geometry(),
                  QRect(QPoint(scale(110, h), scale(40, h)),
                        QPoint(scale(110 + 89, h) - 1, scale(40 + 33, h) - 1)))
            << c.name;
        EXPECT_EQ(form.Edit1->geometry(),
                  QRect(scale(40, h), scale(8, h), scale(40 + 89, h) - scale(40, h),
                        metrics.height() + 8))
            << c.name;
        // The label sizes itself to its text in the grown font when building finishes.
        EXPECT_EQ(form.Label1->geometry(),
                  QRect(scale(8, h), scale(8, h), TextWidth(metrics, "N"), metrics.height()))
            << c.name;
    }
}

} // namespace
