// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the list text readable under any colour scheme: a chosen text colour that stands out too little
// from its background (a dark scheme's base under the default navy) gives way to the scheme's text colour.

#include <QColor>

// WCAG 2 relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const QColor& color);
// WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black and white); order does not matter.
double ContrastRatio(const QColor& a, const QColor& b);

// Below this ratio text is hard to read (WCAG's minimum for large text and interface parts).
inline constexpr double MinimumTextContrast = 3.0;

// The chosen colour when its contrast with the background is at least MinimumTextContrast, else the
// fallback (the palette's text colour for that background). Only the drawing changes: the user's chosen
// colour stays what the settings keep.
QColor ReadableTextColor(const QColor& chosen, const QColor& background, const QColor& fallback);
