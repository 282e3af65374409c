// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filedialogcompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>

namespace {

// Hides a completion list that comes up while its dialog is hidden, on the next turn of the event loop.
class StrayCompletionFilter final : public QObject {
public:
    explicit StrayCompletionFilter(QFileDialog& dialog) : QObject(&dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !m_dialog.isVisible()) {
            QMetaObject::invokeMethod(static_cast<QWidget*>(watched), &QWidget::hide, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QFileDialog& m_dialog;
};

} // namespace

void EndCompletionWithDialog(QFileDialog& dialog) {
    // A list on screen when the main window closes would keep the program running without a window.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (QAbstractItemView* list = completer->popup()) {
            list->setAttribute(Qt::WA_QuitOnClose, false);
        }
    }
    auto* filter = new StrayCompletionFilter(dialog);
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog, filter] {
        for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
            if (QAbstractItemView* list = completer->popup()) {
                list->hide();
                list->removeEventFilter(filter);
                list->installEventFilter(filter);
            }
        }
    });
}
