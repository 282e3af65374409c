#pragma once
// The form shared by the Add and Change dialogs: date, record mark, times, duration, channel, title;
// leaving the end-time or duration field keeps the other consistent.

#include <QDialog>

#include "model/channeltable.h"
#include "support/shorttext.h"

class MaskedEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TEntryDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEntryDialog)
public:
    MaskedEdit* TxtDate = nullptr;
    MaskedEdit* TxtTimeFrom = nullptr;
    MaskedEdit* TxtTimeTo = nullptr;
    MaskedEdit* TxtDuration = nullptr;
    QComboBox* TxtChannel = nullptr; // drop-down of channel lines, no free typing
    QLineEdit* TxtTitle = nullptr;
    QRadioButton* BtnRecYes = nullptr;
    QRadioButton* BtnRecNo = nullptr;
    QRadioButton* BtnRecNeutral = nullptr;

    void TxtTimeToExit();
    void TxtDurationExit();
    // The items of TxtChannel become the table's lines in order, none chosen.
    void SetChannelItems(const ChannelTable& channels);

protected:
    TEntryDialog(const QString& caption, QWidget* parent);
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Shows the dialog until it is cancelled (false) or confirmed with a date and a title (true); an empty
// one gets "Need non-empty Date and Title fields" and the dialog again with the user's input.
bool RunEntryDialog(TEntryDialog& dialog);
ShortText ComposeEntryFromDialog(const TEntryDialog& dialog);
