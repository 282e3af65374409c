// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box.

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutBox)
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QLabel* LblProgName = nullptr;
    QLabel* LblProgTitle = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* LblCopyright = nullptr;
    QPushButton* OKButton = nullptr;
    // Fills the texts anew and shows the box modally.
    void ShowAbout();
};
