// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form shared by the Add and Change dialogs: date, record mark, times, duration, channel, title;
// leaving the end-time or duration field keeps the other consistent.

#include <QDialog>
#include <QSize>
#include <functional>

#include "model/channeltable.h"
#include "support/shorttext.h"

class MaskedEdit;
class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordMarkGroup;

// The item role of TxtChannel that marks the item standing for the entry's own identifier.
inline constexpr int OwnIdentifierRole = Qt::UserRole;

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
    RecordMarkGroup* GrpRecord = nullptr;

    // Below the title: the recordings that the entry would clash with; hidden while there is none.
    QLabel* LblOverlap = nullptr;
    // Words the clashes of the entry as the fields now make it; empty for none.
    void SetOverlapText(std::function<QString(ShortText line)> overlapText);

    void TxtTimeToExit();
    void TxtDurationExit();
    // The items of TxtChannel become the table's lines in order, none chosen. Without channels, when
    // there is a channel list to offer, the box says so (NoChannelsText).
    void SetChannelItems(const ChannelTable& channels);
    // What F4 in the dialog runs: the channel list, answering the channel table as it then is (nullptr:
    // no change). Its channels then become TxtChannel's items, the chosen one kept.
    void SetChannelListCommand(std::function<const ChannelTable*()> channelList);
    // Adds an item for an identifier that no channel line has, at its sorted place, and returns its
    // index; choosing it gives the identifier back unchanged.
    int AddOwnChannelItem(ShortText ident);

protected:
    TEntryDialog(const QString& caption, QWidget* parent);
    // The duration of the two time fields, three blanks when either is not a clock time.
    void ShowDurationOfTimes();
    void showEvent(QShowEvent* event) override;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

private:
    void ShowOverlap();
    void RunChannelList();
    std::function<QString(ShortText line)> m_overlapText;
    std::function<const ChannelTable*()> m_channelList;
};

inline const QString NoChannelsText = QStringLiteral("No channels yet: F4 opens the channel list");

// Shows the dialog until it is cancelled (false) or confirmed with a date and a title (true); an empty
// one gets "Need non-empty Date and Title fields" and the dialog again with the user's input.
bool RunEntryDialog(TEntryDialog& dialog);
ShortText ComposeEntryFromDialog(const TEntryDialog& dialog);

// What the entry dialogs and the Find date dialog share: a fixed-size window with only a close box that
// opens in the middle of the screen, a bold 8-point font for labels, a fixed-pitch font in the fields,
// a framed panel, and OK (default) and Cancel (Esc) below it.
inline constexpr QSize EntryDialogClientSize{594, 213};
void SetUpFixedDialog(QDialog& dialog, const QString& caption, QSize clientSize);
void UseFieldFont(QWidget& field);
QFrame* AddFramedPanel(QDialog& dialog, QBoxLayout& layout);
struct DialogButtons {
    QPushButton* OK;
    QPushButton* Cancel;
};
DialogButtons AddOkCancelRow(QDialog& dialog, QBoxLayout& layout);

// The four rows of the entry form (date and record mark; times and duration; channel; title) in a framed
// panel, with OK and Cancel below; used by Add, Change and Delete alike.
struct EntryFormFields {
    QLineEdit* Date;
    QLineEdit* TimeFrom;
    QLineEdit* TimeTo;
    QLineEdit* Duration;
    QWidget* Channel;
    QWidget* Title;
};
struct EntryFormParts {
    RecordMarkGroup* Record;
    DialogButtons Buttons;
};
EntryFormParts LayOutEntryForm(QDialog& dialog, const EntryFormFields& fields);

// An entry field's text as the Change and Delete dialogs show it: trailing blanks removed.
QString EntryFieldText(ShortText field);
// The record mark of an entry line, as RecordMarkGroup::SetMark takes it.
char EntryMarkChar(ShortText line);
