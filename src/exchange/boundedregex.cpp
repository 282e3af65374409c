// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/boundedregex.h"

#include <QStringView>

namespace {

// "(*NAME)" or "(*NAME=digits)": a start-of-pattern item, which PCRE2 reads only before anything else.
qsizetype StartItemLength(QStringView text) {
    if (!text.startsWith(QLatin1String("(*"))) {
        return 0;
    }
    qsizetype at = 2;
    while (at < text.size() && ((text[at] >= u'A' && text[at] <= u'Z') || text[at] == u'_')) {
        ++at;
    }
    if (at == 2) {
        return 0;
    }
    if (at < text.size() && text[at] == u'=') {
        const qsizetype digits = ++at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            ++at;
        }
        if (at == digits) {
            return 0;
        }
    }
    return at < text.size() && text[at] == u')' ? at + 1 : 0;
}

// True when the digits stand for a number above the limit (however many digits they have).
bool Exceeds(QStringView digits, int limit) {
    while (digits.size() > 1 && digits.front() == u'0') {
        digits = digits.mid(1);
    }
    const QString limitText = QString::number(limit);
    return digits.size() != limitText.size() ? digits.size() > limitText.size() : digits > limitText;
}

// The item with its limit lowered to the program's where it is one of the limits the program sets.
QString Clamped(QStringView item) {
    struct Bound {
        QLatin1String Name;
        int Limit;
    };
    // LIMIT_RECURSION is PCRE2's older name of LIMIT_DEPTH.
    for (const Bound& bound : {Bound{QLatin1String("(*LIMIT_MATCH="), RegexMatchLimit},
                               Bound{QLatin1String("(*LIMIT_DEPTH="), RegexDepthLimit},
                               Bound{QLatin1String("(*LIMIT_RECURSION="), RegexDepthLimit}}) {
        if (item.startsWith(bound.Name)) {
            const QStringView digits = item.mid(bound.Name.size(), item.size() - bound.Name.size() - 1);
            if (Exceeds(digits, bound.Limit)) {
                return bound.Name + QString::number(bound.Limit) + u')';
            }
        }
    }
    return item.toString();
}

} // namespace

QString BoundedPattern(const QString& pattern) {
    QString bounded =
        QStringLiteral("(*LIMIT_MATCH=%1)(*LIMIT_DEPTH=%2)").arg(RegexMatchLimit).arg(RegexDepthLimit);
    QStringView rest(pattern);
    while (const qsizetype length = StartItemLength(rest)) {
        bounded += Clamped(rest.first(length));
        rest = rest.mid(length);
    }
    return bounded.append(rest);
}

QRegularExpression BoundedRegex(const QString& pattern, QRegularExpression::PatternOptions options) {
    QRegularExpression expression(BoundedPattern(pattern), options);
    expression.optimize();
    return expression;
}

BoundedMatch MatchBounded(const QRegularExpression& expression, const QString& subject) {
    const QRegularExpressionMatch match = expression.match(
        subject, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
    if (match.hasMatch()) {
        return BoundedMatch::Match;
    }
    return match.isValid() ? BoundedMatch::NoMatch : BoundedMatch::GaveUp;
}
