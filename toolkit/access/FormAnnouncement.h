// SPDX-License-Identifier: MIT
#pragma once
// One announced text to assistive tools (before Qt 6.8): a notification of
// the window whose name is the text to speak.

#include <QAccessibleInterface>
#include <QPointer>

#include "toolkit/form/FormAnnouncer.h"

class FormAnnouncement : public QAccessibleInterface {
public:
    explicit FormAnnouncement(FormNotice* notice) : notice_(notice) {}

    bool isValid() const override { return !notice_.isNull(); }
    QObject* object() const override { return notice_.data(); }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<FormNotice> notice_;
};
