// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows1252validator.h"

#include "core/cp1252.h"

// Rewrites the text in place and then accepts it, so input is corrected rather than refused.
Windows1252Validator::Windows1252Validator(QObject* parent) : QValidator(parent) {}

QValidator::State Windows1252Validator::validate(QString& input, int& pos) const {
    QString fitted;
    fitted.reserve(input.size());
    int fittedPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // A character outside the Basic Multilingual Plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate()) {
            fitted.append(u'?');
            // Only a pair wholly before the cursor moves it back: with a pair at 0 and 1, position
            // 2 becomes 1 and position 1 stays.
            if (i + 1 < pos)
                --fittedPos;
            ++i;
        } else if (c.unicode() < 0x20) {
            fitted.append(u' ');
        } else {
            fitted.append(IsWindows1252(c) ? c : QChar(u'?'));
        }
    }
    input = fitted;
    pos = fittedPos;
    return Acceptable;
}
