// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A font dialog with fixed-pitch families, size, colour, bold, italic, underline, strike-out, a sample,
// and OK, Cancel and Apply.

#include <QColor>
#include <QDialog>
#include <QFont>

// The point sizes the dialog offers.
inline constexpr int FontDialogMinimumSize = 1;
inline constexpr int FontDialogMaximumSize = 999;

class FontDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontDialog)
public:
    explicit FontDialog(QWidget* parent = nullptr);
    ~FontDialog() override;
    void SetChosen(const QFont& font, const QColor& color);
    QFont ChosenFont() const;
    QColor ChosenColor() const;

    // OK applies the chosen font before the dialog closes.
    void accept() override;

signals:
    // Apply was pressed; also emitted before the dialog closes with OK.
    void Applied();

private:
    void MakeControls();
    void LayOutControls();
    void ConnectControls();
    void UpdateSample();
    void ShowColor(const QColor& color);
    void ChooseOtherColor();

    struct Widgets;
    Widgets* m_widgets;
};
