// SPDX-License-Identifier: MIT
#include "toolkit/form/FormBuilder.h"

#include <cmath>
#include <numeric>
#include <stdexcept>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QScreen>
#include <QWidget>

#include "toolkit/base/ClassicStyle.h"
#include "toolkit/base/TextCrossing.h"
#include "toolkit/form/FormClasses.h"
#include "toolkit/form/TForm.h"

namespace {

std::string nameOf(const QObject& object) {
    return ToStdString(object.objectName());
}

// A stored setting is a property of ours: Qt's own properties begin in lower
// case (width, font, enabled) and are not settings of a form.
int settingIndex(const QMetaObject& meta, const std::string& name) {
    if (name.empty() || name.front() < 'A' || name.front() > 'Z') {
        return -1;
    }
    return meta.indexOfProperty(name.c_str());
}

// The names of a set joined as QMetaEnum reads them: "goVertLine|goEditing".
QByteArray keysOf(const FormSet& set) {
    return QByteArray::fromStdString(std::accumulate(
        set.begin(), set.end(), std::string(), [](std::string keys, const std::string& key) {
            return keys.empty() ? key : keys + "|" + key;
        }));
}

QVariant enumValue(const QMetaProperty& property, const FormSetting& setting) {
    const QMetaEnum names = property.enumerator();
    bool known = false;
    int value = 0;
    if (property.isFlagType()) {
        const FormSet& set = FormSetValue(setting);
        known = set.empty();
        if (!known) {
            value = names.keysToValue(keysOf(set).constData(), &known);
        }
    } else {
        value = names.keyToValue(FormIdentifier(setting).c_str(), &known);
    }
    if (!known) {
        throw std::invalid_argument("setting " + setting.name + " has no such value (" +
                                    names.name() + ")");
    }
    return QVariant(property.metaType(), &value);
}

} // namespace

FormBuilder::~FormBuilder() = default;

int FormBuilder::ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? 96 : int(std::lround(screen->logicalDotsPerInchY()));
}

// The steps of building, in their order. The window's and each control's own
// settings are applied generically; the steps the layout needs of its own are
// here: each control takes the window's colour and font after its settings
// (FormControl::Inherit), the tab order, the resolution rule, and the finish.
void FormBuilder::Build(const FormObject& description, int screenPixelsPerInch) {
    form_.setObjectName(ToQString(description.name));
    for (const FormSetting& setting : description.settings) {
        apply({&form_}, setting);
    }
    for (const FormObject& child : description.children) {
        createControl(child);
    }
    form_.SetTabOrder(tabOrder_);
    applyResolution(screenPixelsPerInch);
    finish();
    checkFields();
}

void FormBuilder::createControl(const FormObject& description) {
    const FormFactory create = FindFormClass(description.className);
    if (create == nullptr) {
        throw std::invalid_argument(description.name + ": unknown control class " +
                                    description.className);
    }
    QWidget* widget = create(form_.ClientArea());
    // The name is the control's identity for code; it is neither its text nor
    // anything a screen reader speaks.
    widget->setObjectName(ToQString(description.name));
    UseClassicLook(*widget);
    FormControl& control =
        *controls_.emplace_back(std::make_unique<FormControl>(*widget, tabOrder_, form_.Font()));
    control.BeginLoading();
    bindField(*widget);
    for (const FormSetting& setting : description.settings) {
        apply({&control, widget}, setting);
    }
    control.Inherit(form_.Color());
}

// A field of the form is a property holding a pointer to a control, named as
// the control is.
void FormBuilder::bindField(QWidget& control) {
    const QMetaObject& meta = *form_.metaObject();
    const int index = meta.indexOfProperty(control.objectName().toUtf8().constData());
    if (index < TForm::staticMetaObject.propertyCount()) {
        return; // no field of that name: the form reaches the control only by its parent
    }
    const QMetaProperty field = meta.property(index);
    const QMetaObject* fieldClass = field.metaType().metaObject();
    if (fieldClass == nullptr || !control.metaObject()->inherits(fieldClass) ||
        !field.write(&form_, QVariant::fromValue(static_cast<QObject*>(&control)))) {
        throw std::invalid_argument("form field " + nameOf(control) + " has another class");
    }
}

void FormBuilder::checkFields() const {
    const QMetaObject& meta = *form_.metaObject();
    for (int i = TForm::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
        const QMetaProperty field = meta.property(i);
        const bool isField = (field.metaType().flags() & QMetaType::PointerToQObject) != 0;
        if (isField && field.read(&form_).value<QObject*>() == nullptr) {
            throw std::invalid_argument(std::string("form field ") + field.name() +
                                        " has no control");
        }
    }
}

// "Font.Height" sets the Height of the value of the property Font.
void FormBuilder::apply(const std::vector<QObject*>& targets, const FormSetting& setting) const {
    const std::string owner = nameOf(*targets.back());
    const std::size_t dot = setting.name.find('.');
    const std::string head = setting.name.substr(0, dot);
    try {
        for (QObject* target : targets) {
            const int index = settingIndex(*target->metaObject(), head);
            if (index < 0) {
                continue;
            }
            const QMetaProperty property = target->metaObject()->property(index);
            bool written = false;
            if (dot == std::string::npos) {
                written = property.write(target, valueFor(property, setting));
            } else {
                QVariant whole = property.read(target);
                const QMetaObject* parts = property.metaType().metaObject();
                const int part =
                    parts == nullptr ? -1 : settingIndex(*parts, setting.name.substr(dot + 1));
                if (part < 0) {
                    break;
                }
                const QMetaProperty partProperty = parts->property(part);
                written =
                    partProperty.writeOnGadget(whole.data(), valueFor(partProperty, setting)) &&
                    property.write(target, whole);
            }
            if (!written) {
                throw std::invalid_argument("setting " + setting.name + " cannot be set");
            }
            return;
        }
    } catch (const std::invalid_argument& fault) {
        throw std::invalid_argument(owner + ": " + fault.what());
    }
    throw std::invalid_argument(owner + " has no setting " + setting.name);
}

// The stored value in the property's own type.
QVariant FormBuilder::valueFor(const QMetaProperty& property, const FormSetting& setting) const {
    if (property.isEnumType()) {
        return enumValue(property, setting);
    }
    const QMetaType type = property.metaType();
    if (type == QMetaType::fromType<bool>()) {
        return FormBoolean(setting);
    }
    if (type == QMetaType::fromType<int>()) {
        // The one kind of integer stored by name is a colour (clWhite, clWindow ...).
        return std::holds_alternative<FormIdent>(setting.value) ? FormColor(setting)
                                                                : FormInteger(setting);
    }
    if (type == QMetaType::fromType<std::string>()) {
        return QVariant::fromValue(FormString(setting));
    }
    if (type == QMetaType::fromType<TNotifyEvent>()) {
        return QVariant::fromValue(handler(FormIdentifier(setting)));
    }
    throw std::invalid_argument("setting " + setting.name + " cannot be stored");
}

// A handler is a slot or invokable method of the form that takes the sender.
TNotifyEvent FormBuilder::handler(const std::string& name) const {
    const QMetaObject& meta = *form_.metaObject();
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.name() == name.c_str() && method.parameterCount() == 1 &&
            method.parameterMetaType(0) == QMetaType::fromType<TObject*>()) {
            return [form = &form_, method](TObject* sender) {
                method.invoke(form, Qt::DirectConnection, Q_ARG(TObject*, sender));
            };
        }
    }
    throw std::invalid_argument("the form has no handler " + name);
}

// The layout was made at the stored resolution and text height. At another
// resolution the window font grows with it, and if the text "0" then has
// another height, every control's edges scale by that height over the stored one.
void FormBuilder::applyResolution(int screenPixelsPerInch) {
    const int designed = form_.PixelsPerInch();
    if (screenPixelsPerInch == designed || designed <= 0 || screenPixelsPerInch <= 0) {
        return;
    }
    FormFont font = form_.Font();
    font.height = MulDiv(font.height, screenPixelsPerInch, designed);
    form_.SetFormFont(font);
    const int textHeight = QFontMetrics(form_.font()).height();
    const int storedHeight = form_.TextHeight();
    if (textHeight == storedHeight || storedHeight <= 0) {
        return;
    }
    for (const auto& control : controls_) {
        const QRect old = control->Widget().geometry();
        const int left = MulDiv(old.left(), textHeight, storedHeight);
        const int top = MulDiv(old.top(), textHeight, storedHeight);
        const int right = MulDiv(old.left() + old.width(), textHeight, storedHeight);
        const int bottom = MulDiv(old.top() + old.height(), textHeight, storedHeight);
        control->SetBounds(QRect(left, top, right - left, bottom - top));
    }
    form_.SetPixelsPerInch(screenPixelsPerInch);
    form_.SetTextHeight(textHeight);
}

void FormBuilder::finish() {
    for (const auto& control : controls_) {
        control->Loaded();
    }
}
