#pragma once
// A font dialog with fixed-pitch families, size, colour, bold, italic, underline, strike-out, a sample,
// and OK, Cancel and Apply.

#include <QColor>
#include <QDialog>
#include <QFont>

class FontDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontDialog)
public:
    explicit FontDialog(QWidget* parent = nullptr);
    void SetChosen(const QFont& font, const QColor& color);
    QFont ChosenFont() const;
    QColor ChosenColor() const;

signals:
    // Apply was pressed; also emitted before the dialog closes with OK.
    void Applied();

private:
    struct Widgets;
    Widgets* m_widgets;
};
