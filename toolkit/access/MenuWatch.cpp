// SPDX-License-Identifier: MIT
#include "toolkit/access/MenuWatch.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>

#include "toolkit/base/LineTextEdit.h"
#include "toolkit/form/FormAnnouncer.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

// The menus our edit boxes and the grid open on themselves; other menus
// (Qt's own, should any appear) are left as they are.
bool isOurs(const QMenu& menu) {
    const QWidget* owner = menu.parentWidget();
    return qobject_cast<const LineTextEdit*>(owner) != nullptr ||
           qobject_cast<const TStringGrid*>(owner) != nullptr;
}

// An item as it is read: without its mnemonic marks.
QString spoken(const QAction& action) {
    QString text = action.text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void announce(const QMenu& menu, const QString& text) {
    FormAnnouncer::Of(menu.parentWidget()->window())->Announce(text);
}

} // namespace

void MenuWatch::Install() {
    static MenuWatch* const watch = [] {
        auto* made = new MenuWatch(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    (void)watch;
}

QString MenuWatch::OpeningText(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        items.push_back(action->isEnabled() ? spoken(*action)
                                            : spoken(*action) + QStringLiteral(" unavailable"));
    }
    return QStringLiteral("menu, %1").arg(items.join(QStringLiteral(", ")));
}

QString MenuWatch::UnavailableText(const QString& item) {
    return item + QStringLiteral(" unavailable");
}

bool MenuWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::KeyPress) {
        return false;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || !isOurs(*menu)) {
        return false;
    }
    if (type == QEvent::Show) {
        announce(*menu, OpeningText(*menu));
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QAction* current = menu->activeAction();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current != nullptr &&
        !current->isEnabled() && !current->isSeparator()) {
        // Kept open, and said why nothing happened.
        announce(*menu, UnavailableText(spoken(*current)));
        return true;
    }
    return false;
}
