#pragma once
// Builds a window and its controls from a form description: creates each
// control by its class name, applies its stored settings in stored order, binds
// the form's fields and handlers by name, orders the tabs, applies the
// resolution rule and finally tells every control that building is complete.

#include <vector>

#include <QRect>

#include "FormDescription.h"
#include "FormFont.h"

class QWidget;
class TForm;
struct FormClass;

class FormBuilder {
public:
    explicit FormBuilder(TForm& form) : form_(form) {}

    // The screen's vertical resolution in pixels per inch.
    static int ScreenPixelsPerInch();

    // Throws std::invalid_argument for a description that does not fit the form
    // (unknown class or setting, a declared field without a control).
    void Build(const FormObject& description, int screenPixelsPerInch = ScreenPixelsPerInch());

private:
    struct Control {
        QWidget* widget;
        const FormClass* formClass;
        QRect bounds;
        bool parentColor;
        bool parentFont;
        FormFont font;
    };

    void ApplyWindowSetting(const FormSetting& setting);
    void CreateControl(const FormObject& description);
    void ApplyControlSetting(Control& control, const FormSetting& setting);
    void Inherit(Control& control);
    void MoveInTabOrder(QWidget* widget, int position);
    void ApplyResolution(int screenPixelsPerInch);
    void Finish();

    TForm& form_;
    QRect formBounds_;
    std::vector<Control> controls_;
    std::vector<QWidget*> tabOrder_;
};
