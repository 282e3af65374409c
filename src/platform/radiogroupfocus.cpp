// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/radiogroupfocus.h"

#include <QList>
#include <QRadioButton>

// Hooks each button's toggled signal so that the button becoming checked gains Tab focus and the
// others lose it; the call itself changes no policy.
void TabToCheckedChoice(std::initializer_list<QRadioButton*> buttons) {
    const QList<QRadioButton*> group(buttons);
    for (QRadioButton* button : group) {
        QObject::connect(button, &QRadioButton::toggled, button, [group, button](bool checked) {
            if (!checked) {
                return;
            }
            for (QRadioButton* other : group) {
                const Qt::FocusPolicy policy = other->focusPolicy();
                // Only the Tab bit changes, so focus by click stays as it was.
                other->setFocusPolicy(other == button ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                      : Qt::FocusPolicy(policy & ~Qt::TabFocus));
            }
        });
    }
}
