#include "ui/ZORVeadd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/cp1252.h"
#include "platform/maskededit.h"

using namespace Qt::Literals::StringLiterals;

TDlgAdd::TDlgAdd(QWidget* parent) : TEntryDialog(u"Add"_s, parent) {}

void TDlgAdd::Preset(ShortText todayText, const ChannelTable& channels) {
    // The year and its separator, so that the user goes on with the month.
    const QString year = FromWindows1252(LeftChars(todayText, 5));
    TxtDate->SetMaskedText(year);
    TxtDate->setCursorPosition(static_cast<int>(year.size()));
    TxtTimeFrom->SetMaskedText(QString());
    TxtTimeTo->SetMaskedText(QString());
    SetChannelItems(channels);
    TxtTitle->clear();
    BtnRecNeutral->setChecked(true);
    TxtDate->setFocus();
}
