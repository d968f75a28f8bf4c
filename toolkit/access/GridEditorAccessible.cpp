// SPDX-License-Identifier: MIT
#include "toolkit/access/GridEditorAccessible.h"

#include "toolkit/access/GridCellAccessible.h"
#include "toolkit/grid/GridEditor.h"

GridEditorAccessible::GridEditorAccessible(GridEditor* editor)
    : LineEditAccessible(editor), editor_(editor) {}

QAccessibleInterface* GridEditorAccessible::parent() const {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(editor_->Grid());
    if (table == nullptr) {
        return QAccessibleWidget::parent();
    }
    if (editor_->IsOpen() && table->tableInterface() != nullptr) {
        if (QAccessibleInterface* cell =
                table->tableInterface()->cellAt(editor_->Row(), editor_->Col())) {
            return cell;
        }
    }
    return table;
}

QString GridEditorAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        return GridCellAccessible::PlaceText(editor_->Row(), editor_->Col());
    }
    return LineEditAccessible::text(t);
}
