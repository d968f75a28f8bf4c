/*
 * Maps the class names used in form descriptions to the code that builds and configures each kind
 * of widget. FindFormClass looks a name up in kClasses. Each entry supplies functions that all act
 * on the QWidget its creator returned: placing, colouring, applying one setting at a time, and a
 * final step. The apply functions branch on the setting's name, convert its value with the
 * matching Form* reader, and report whether they knew the name.
 */
#include "FormClasses.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "TButton.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TStringGrid.h"

namespace {

// Unchecked downcast: the widget must come from the same kClasses entry's creator, since nothing
// here verifies its type.
template <class T> T* As(QWidget* widget) {
    return static_cast<T*>(widget);
}

template <class T> void SetBounds(QWidget* widget, int left, int top, int width, int height) {
    As<T>(widget)->SetBounds(left, top, width, height);
}

// Each Apply function sets one property from a setting and returns true; false means the name is
// not a property of this class and nothing was changed.
bool ApplyLabel(QWidget* widget, const FormSetting& setting, const TForm&) {
    TLabel* label = As<TLabel>(widget);
    if (setting.name == "Caption") {
        label->SetCaption(FormString(setting));
    } else if (setting.name == "AutoSize") {
        label->SetAutoSize(FormBoolean(setting));
    } else if (setting.name == "ShowAccelChar") {
        label->SetShowAccelChar(FormBoolean(setting));
    } else {
        return false;
    }
    return true;
}

bool ApplyEdit(QWidget* widget, const FormSetting& setting, const TForm&) {
    TEdit* edit = As<TEdit>(widget);
    if (setting.name == "Text") {
        edit->SetText(FormString(setting));
    } else if (setting.name == "MaxLength") {
        edit->SetMaxLength(FormInteger(setting));
    } else if (setting.name == "AutoSelect") {
        edit->SetAutoSelect(FormBoolean(setting));
    } else if (setting.name == "AutoSize") {
        edit->SetAutoSize(FormBoolean(setting));
    } else {
        return false;
    }
    return true;
}

// The form is only used for event properties, where the value is an identifier that FindMethod
// resolves on that form.
bool ApplyButton(QWidget* widget, const FormSetting& setting, const TForm& form) {
    TButton* button = As<TButton>(widget);
    if (setting.name == "Caption") {
        button->SetCaption(FormString(setting));
    } else if (setting.name == "OnClick") {
        button->OnClick = form.FindMethod(FormIdentifier(setting));
    } else {
        return false;
    }
    return true;
}

bool ApplyCheckBox(QWidget* widget, const FormSetting& setting, const TForm&) {
    TCheckBox* box = As<TCheckBox>(widget);
    if (setting.name == "Caption") {
        box->SetCaption(FormString(setting));
    } else if (setting.name == "Checked") {
        box->SetChecked(FormBoolean(setting));
    } else {
        return false;
    }
    return true;
}

// Builds option bits from a set of names, each of which must exactly match a table entry or
// invalid_argument is thrown naming it; {goVertLine, goEditing} gives 4 | 1024 = 1028, and a
// repeated name changes nothing because OR is idempotent.
TGridOptions GridOptions(const FormSetting& setting) {
    struct Named {
        const char* name;
        TGridOption option;
    };
    static constexpr std::array kNames{
        Named{"goFixedVertLine", goFixedVertLine},
        Named{"goFixedHorzLine", goFixedHorzLine},
        Named{"goVertLine", goVertLine},
        Named{"goHorzLine", goHorzLine},
        Named{"goRangeSelect", goRangeSelect},
        Named{"goDrawFocusSelected", goDrawFocusSelected},
        Named{"goRowSizing", goRowSizing},
        Named{"goColSizing", goColSizing},
        Named{"goRowMoving", goRowMoving},
        Named{"goColMoving", goColMoving},
        Named{"goEditing", goEditing},
        Named{"goTabs", goTabs},
        Named{"goRowSelect", goRowSelect},
        Named{"goAlwaysShowEditor", goAlwaysShowEditor},
        Named{"goThumbTracking", goThumbTracking},
    };
    // Starts from zero, not the grid's defaults, so the set replaces the existing options and an
    // empty set clears them all.
    TGridOptions options = 0;
    for (const std::string& name : FormSetValue(setting)) {
        const auto* found = std::find_if(kNames.begin(), kNames.end(),
                                         [&](const Named& named) { return name == named.name; });
        if (found == kNames.end()) {
            throw std::invalid_argument("unknown grid option " + name);
        }
        options |= found->option;
    }
    return options;
}

bool ApplyGrid(QWidget* widget, const FormSetting& setting, const TForm& form) {
    TStringGrid* grid = As<TStringGrid>(widget);
    if (setting.name == "ColCount") {
        grid->SetColCount(FormInteger(setting));
    } else if (setting.name == "RowCount") {
        grid->SetRowCount(FormInteger(setting));
    } else if (setting.name == "FixedCols") {
        grid->SetFixedCols(FormInteger(setting));
    } else if (setting.name == "FixedRows") {
        grid->SetFixedRows(FormInteger(setting));
    } else if (setting.name == "Options") {
        grid->SetOptions(GridOptions(setting));
    } else if (setting.name == "OnClick") {
        grid->OnClick = form.FindMethod(FormIdentifier(setting));
    } else {
        return false;
    }
    return true;
}

// Final step for classes that need nothing once their settings are applied.
void Nothing(QWidget*) {}

// One entry per loadable class: its name, three flags, then the creator, placer, colourer, setting
// applier and final step, each assuming the widget came from this entry's creator.
const std::array kClasses{
    FormClass{"TLabel", false, true, false,
              [](QWidget* parent) -> QWidget* {
                  auto* label = new TLabel(parent);
                  // The label is left loading from creation until this entry's final step calls
                  // Loaded; the other classes start normally and finish with Nothing.
                  label->BeginLoading();
                  return label;
              },
              SetBounds<TLabel>, [](QWidget* w, TColor c) { As<TLabel>(w)->SetColor(c); },
              ApplyLabel, [](QWidget* w) { As<TLabel>(w)->Loaded(); }},
    FormClass{"TEdit", true, false, true,
              [](QWidget* parent) -> QWidget* { return new TEdit(parent); }, SetBounds<TEdit>,
              [](QWidget* w, TColor c) {
                  QPalette colors = w->palette();
                  // TEdit's colour goes into the palette's Base role, which Qt uses as the
                  // background of text-entry widgets.
                  colors.setColor(QPalette::Base, ToQColor(c, colors));
                  w->setPalette(colors);
              },
              ApplyEdit, Nothing},
    FormClass{"TButton", true, false, false,
              [](QWidget* parent) -> QWidget* { return new TButton(parent); }, SetBounds<TButton>,
              [](QWidget*, TColor) {}, // drawn in the system's button colours
              ApplyButton, Nothing},
    FormClass{"TCheckBox", true, true, false,
              [](QWidget* parent) -> QWidget* { return new TCheckBox(parent); },
              SetBounds<TCheckBox>, [](QWidget* w, TColor c) { As<TCheckBox>(w)->SetColor(c); },
              ApplyCheckBox, Nothing},
    FormClass{"TStringGrid", true, false, true,
              [](QWidget* parent) -> QWidget* { return new TStringGrid(parent); },
              [](QWidget* w, int left, int top, int width, int height) {
                  w->setGeometry(left, top, width, height);
              },
              [](QWidget* w, TColor c) { As<TStringGrid>(w)->SetColor(c); }, ApplyGrid, Nothing},
};

} // namespace

// Exact, case-sensitive linear search over the five entries; returns null for an unknown name, and
// a returned pointer stays valid for the program's life because kClasses is static.
const FormClass* FindFormClass(std::string_view name) {
    for (const FormClass& formClass : kClasses) {
        if (name == formClass.name) {
            return &formClass;
        }
    }
    return nullptr;
}
