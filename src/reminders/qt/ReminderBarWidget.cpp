/*
 * Implements the reminder bar as a Qt widget with three children: a caption label, a one-row list
 * whose selected item is the one it shows, and a zero-width line edit that takes the keyboard when
 * the list hands it off. eventFilter watches the list and its viewport. It turns mouse releases
 * into the released signal and qualifying focus losses into the left signal, and leaves both
 * events to the list as well. The ReminderBar overrides fill, read and select the list's items and
 * set the tooltips. SelectedIndex reads the selection rather than the current row, so an
 * unselected list reports -1.
 */
#include "reminders/qt/ReminderBarWidget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

namespace heronfarm {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Child positions are the window's design positions less this widget's own (428, 5).
ReminderBarWidget::ReminderBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReminderBar"));
    label_ = new QLabel(QStringLiteral("最新提醒: "), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setGeometry(0, 7, 61, 12);
    label_->setToolTip(QStringLiteral("消息提示区:"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setGeometry(56, 5, 301, 16);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setStyleSheet(
        QStringLiteral("QListWidget { background: #fffbe6; } QListWidget::item { height: 16px; }"));
    // The list starts with the same placeholder text as kEmptyBarItem until SetItems replaces it.
    list_->addItem(QStringLiteral("(无)"));
    list_->setAccessibleName(QStringLiteral("最新提醒"));
    // Both the list and its viewport are watched: mouse releases arrive at the viewport, while
    // focus-out events arrive at the list itself.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);

    // The sink is zero pixels wide, so it can hold the keyboard without being seen; FocusSink
    // moves the focus here.
    focusSink_ = new QLineEdit(QStringLiteral("null"), this);
    focusSink_->setObjectName(QStringLiteral("Edit1"));
    focusSink_->setGeometry(236, 0, 0, 20);
    focusSink_->setAccessibleName(QStringLiteral("报时栏"));
}

bool ReminderBarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        emit released(static_cast<QMouseEvent*>(event)->button());
        // Returning false lets the list handle the release too, so the signal comes in addition to
        // the list's own click handling.
        return false;
    }
    if (watched == list_ && event->type() == QEvent::FocusOut) {
        // Only a move to another control of the window, not the window losing the focus, and not
        // a move into a pane: there the keyboard belongs to the page that was clicked or shown.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* next = QApplication::focusWidget();
        // When no predicate is set, or nothing has the focus, every other qualifying move counts
        // as leaving.
        const bool ignored = focusElsewhereIgnored_ && next && focusElsewhereIgnored_(next);
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !ignored) {
            emit left();
        }
    }
    return false;
}

void ReminderBarWidget::SetItems(const std::vector<std::string>& items) {
    // Clearing removes the selection along with the items, so callers select again after a refill.
    list_->clear();
    for (const auto& item : items) list_->addItem(Q(item));
}

int ReminderBarWidget::ItemCount() { return list_->count(); }

std::string ReminderBarWidget::ItemText(int index) {
    // The index must lie in 0..ItemCount()-1.
    return list_->item(index)->text().toStdString();
}

int ReminderBarWidget::SelectedIndex() {
    const auto selected = list_->selectedItems();
    // Single selection allows at most one selected item; the result is -1 when none is selected,
    // even if a current row exists.
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void ReminderBarWidget::SelectIndex(int index) {
    // A negative index clears both the selection and the current row, leaving nothing highlighted.
    if (index < 0) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
        return;
    }
    list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // The bar is one item high: the selected item is the one it shows.
    list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

void ReminderBarWidget::SetBarHint(const std::string& hint) { list_->setToolTip(Q(hint)); }

void ReminderBarWidget::SetLabelHint(const std::string& hint) { label_->setToolTip(Q(hint)); }

void ReminderBarWidget::FocusSink() { focusSink_->setFocus(Qt::OtherFocusReason); }

}  // namespace heronfarm
