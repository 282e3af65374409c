// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Declined programmes": what imports took and the user deleted since, as the entries they were;
// Restore puts the chosen ones back into the list as one step, so that they are declined no longer.

#include <QDialog>
#include <vector>

#include "exchange/guideimport.h"

class ListSession;
class QListWidget;
class QPushButton;

class TDlgDeclined final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgDeclined)
public:
    explicit TDlgDeclined(ListSession& list, QWidget* parent = nullptr);

    QListWidget* LstDeclined = nullptr;
    QPushButton* BtnRestore = nullptr;
    QPushButton* BtnClose = nullptr;

    void BtnRestoreClick();

private:
    void FillList();
    void UpdateButtons();

    ListSession& m_list;
    std::vector<DeclinedProgramme> m_declined;
};

// How many programmes of the list are declined.
int DeclinedCount(const ListSession& list);
