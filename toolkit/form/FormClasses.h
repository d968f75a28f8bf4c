// SPDX-License-Identifier: MIT
#pragma once
// The control classes a form description may name, each known by its Qt class
// name with a function that makes one on a parent. The form room registers its
// own; a room above registers the others it brings (the string grid).

#include <string_view>

#include <QMetaObject>

class QWidget;

using FormFactory = QWidget* (*)(QWidget*);

void RegisterFormClass(const QMetaObject& meta, FormFactory create);

template <class Control> void RegisterFormClass() {
    RegisterFormClass(Control::staticMetaObject,
                      [](QWidget* parent) -> QWidget* { return new Control(parent); });
}

// The factory of the class of that name, or nullptr.
FormFactory FindFormClass(std::string_view name);
