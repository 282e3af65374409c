// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A watch rule's regular expression with a bound on the work one match may do, so that a pattern that
// backtracks without end gives up on a text at once instead of holding up a whole import.

#include <QRegularExpression>
#include <QString>

// PCRE2's limits for one match: the backtracking steps, and how deep backtracking may nest (which JIT
// matching does not count; the steps bound it there). An ordinary pattern needs a few hundred steps on
// a title; one that backtracks exponentially needs millions.
inline constexpr int RegexMatchLimit = 100000;
inline constexpr int RegexDepthLimit = 20000;

// The pattern with the program's limits in front. The pattern's own limits at its start stay when they
// are lower and are lowered to the program's when higher: PCRE2 takes the last of them.
QString BoundedPattern(const QString& pattern);
// The pattern bounded and compiled.
QRegularExpression BoundedRegex(const QString& pattern, QRegularExpression::PatternOptions options);

enum class BoundedMatch { NoMatch, Match, GaveUp };
// The match of a bounded expression against a subject; GaveUp when it ran out of its limits, which Qt
// tells apart from no match only by the match not being valid.
BoundedMatch MatchBounded(const QRegularExpression& expression, const QString& subject);
