// SPDX-License-Identifier: MIT
#include "toolkit/access/AccessibleFactory.h"

#include <QAccessibleWidget>

#include "toolkit/access/FormAnnouncement.h"
#include "toolkit/access/GridAccessible.h"
#include "toolkit/access/GridEditorAccessible.h"
#include "toolkit/access/LineEditAccessible.h"
#include "toolkit/access/MenuWatch.h"
#include "toolkit/base/LineTextEdit.h"
#include "toolkit/form/FormAnnouncer.h"
#include "toolkit/form/TForm.h"
#include "toolkit/grid/GridEditor.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

template <class T> T* as(const QString& className, QObject* object) {
    return className == QLatin1String(T::staticMetaObject.className()) ? qobject_cast<T*>(object)
                                                                       : nullptr;
}

// Qt asks class by class, from the most derived one up; each of ours answers
// to its own name only, so a subclass with an interface of its own (the
// grid's editor) gets that one, and any other subclass its base's.
QAccessibleInterface* create(const QString& className, QObject* object) {
    if (auto* grid = as<TStringGrid>(className, object)) {
        return new GridAccessible(grid);
    }
    if (auto* editor = as<GridEditor>(className, object)) {
        return new GridEditorAccessible(editor);
    }
    if (auto* edit = as<LineTextEdit>(className, object)) {
        return new LineEditAccessible(edit);
    }
    if (auto* form = as<TForm>(className, object)) {
        // A plain widget would be a "filler" to assistive tools; the form is
        // a frame, named by its caption (QAccessibleWidget names a window by
        // its title).
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    if (auto* notice = as<FormNotice>(className, object)) {
        return new FormAnnouncement(notice);
    }
    return nullptr;
}

} // namespace

namespace AccessibleFactory {

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(create);
        MenuWatch::Install();
        return true;
    }();
    (void)installed;
}

} // namespace AccessibleFactory
