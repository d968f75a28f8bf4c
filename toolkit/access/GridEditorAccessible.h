// SPDX-License-Identifier: MIT
#pragma once
// The grid's open editor to assistive tools: an editable text named after
// its cell and placed under that cell's object, so a tool says where the
// typing goes.

#include "toolkit/access/LineEditAccessible.h"

class GridEditor;

class GridEditorAccessible : public LineEditAccessible {
public:
    explicit GridEditorAccessible(GridEditor* editor);

    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    using LineEditAccessible::text;

private:
    GridEditor* editor_;
};
