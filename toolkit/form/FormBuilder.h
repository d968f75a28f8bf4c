// SPDX-License-Identifier: MIT
#pragma once
// Builds a window and its controls from a form description: creates each
// control by its registered class name, applies its stored settings in stored
// order as Qt properties, binds the form's fields and handlers through the
// form's meta-object, orders the tabs, applies the resolution rule and finally
// tells every control that building is complete.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/base/Events.h"
#include "toolkit/form/FormControl.h"
#include "toolkit/form/FormDescription.h"

class QMetaProperty;
class QObject;
class QVariant;
class QWidget;
class TForm;

class FormBuilder {
public:
    explicit FormBuilder(TForm& form) : form_(form) {}
    ~FormBuilder();

    // The screen's vertical resolution in pixels per inch.
    static int ScreenPixelsPerInch();

    // Throws std::invalid_argument, naming the control and the setting, for a
    // description that does not fit the form: an unknown class, setting or
    // value, a field of another class or without a control, an unknown handler.
    void Build(const FormObject& description, int screenPixelsPerInch = ScreenPixelsPerInch());

private:
    void createControl(const FormObject& description);
    void bindField(QWidget& control);
    void checkFields() const;
    // Sets the first of targets that has the setting, by its property.
    void apply(const std::vector<QObject*>& targets, const FormSetting& setting) const;
    QVariant valueFor(const QMetaProperty& property, const FormSetting& setting) const;
    TNotifyEvent handler(const std::string& name) const;
    void applyResolution(int screenPixelsPerInch);
    void finish();

    TForm& form_;
    std::vector<std::unique_ptr<FormControl>> controls_;
    std::vector<QWidget*> tabOrder_;
};
