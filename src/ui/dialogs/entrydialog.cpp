// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/entrydialog.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/cp1252.h"
#include "model/clocktime.h"
#include "model/datecheck.h"
#include "model/entryline.h"
#include "model/foldorder.h"
#include "platform/fieldwidth.h"
#include "platform/maskededit.h"
#include "platform/messagebox.h"
#include "platform/windows1252validator.h"
#include "ui/dialogs/recordmarkgroup.h"
#include "ui/session/overlapwatch.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The title takes the entry line's columns from 31 to the end.
constexpr int TitleCapacity =
    ShortText::Capacity - static_cast<int>(EntryColumns::Offset(EntryColumns::Title));
constexpr int WideFieldWidth = 484;

ShortText FieldText(const MaskedEdit& field) {
    return ToWindows1252(field.MaskedText());
}

// Qt would place a dialog over its owner; these open in the middle of the screen, each time they are shown.
class CentreOnShow final : public QObject {
    Q_DISABLE_COPY_MOVE(CentreOnShow)
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr) {
            const QWidget* owner = dialog->parentWidget();
            if (const QScreen* screen = owner != nullptr ? owner->screen() : dialog->screen()) {
                QRect frame = dialog->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                dialog->move(frame.topLeft());
            }
        }
        return false;
    }
};

QLabel* AddLabel(QWidget& panel, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, &panel);
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

} // namespace

void SetUpFixedDialog(QDialog& dialog, const QString& caption, QSize clientSize) {
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(clientSize);
    QFont labelFont = QApplication::font();
    labelFont.setPointSize(8);
    labelFont.setBold(true);
    dialog.setFont(labelFont);
    dialog.installEventFilter(new CentreOnShow(&dialog));
}

void UseFieldFont(QWidget& field) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(false); // set explicitly so that the dialog's bold label font is not inherited
    field.setFont(font);
}

QFrame* AddFramedPanel(QDialog& dialog, QBoxLayout& layout) {
    auto* panel = new QFrame(&dialog);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    layout.addWidget(panel, 1);
    return panel;
}

DialogButtons AddOkCancelRow(QDialog& dialog, QBoxLayout& layout) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    auto* cancel = new QPushButton(u"Cancel"_s, &dialog);
    ok->setDefault(true);
    MaskedEdit::MarkAsCancelButton(cancel);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    layout.addLayout(row);
    // Esc reaches QDialog::reject, the same as Cancel.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}

EntryFormParts LayOutEntryForm(QDialog& dialog, const EntryFormFields& fields) {
    for (QWidget* field : std::initializer_list<QWidget*>{fields.Date, fields.TimeFrom, fields.TimeTo,
                                                          fields.Duration, fields.Channel, fields.Title})
        UseFieldFont(*field);
    FitWidthToChars(*fields.Date, 10);
    FitWidthToChars(*fields.TimeFrom, 5);
    FitWidthToChars(*fields.TimeTo, 5);
    FitWidthToChars(*fields.Duration, 3);
    fields.Channel->setFixedWidth(WideFieldWidth);
    fields.Title->setFixedWidth(WideFieldWidth);

    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(8, 8, 8, 8);
    QFrame* panel = AddFramedPanel(dialog, *outer);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);

    auto* group = new RecordMarkGroup(panel);
    group->layout()->setContentsMargins(8, 0, 8, 0);

    // The format beside a field is its description too, so a screen reader reads it with the field.
    const auto format = [panel](QWidget* field, const QString& text) {
        field->setAccessibleDescription(text);
        return AddLabel(*panel, text, nullptr);
    };
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(fields.Date);
    dateRow->addWidget(format(fields.Date, u"(yyyy-mm-dd)"_s));
    dateRow->addStretch();
    dateRow->addWidget(group);

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(fields.TimeFrom);
    timeRow->addWidget(format(fields.TimeFrom, u"(hh:mm)"_s));
    timeRow->addWidget(AddLabel(*panel, u"To:"_s, fields.TimeTo));
    timeRow->addWidget(fields.TimeTo);
    timeRow->addWidget(format(fields.TimeTo, u"(hh:mm)"_s));
    timeRow->addStretch();
    QLabel* durationLabel = AddLabel(*panel, u"/   Duration:"_s, fields.Duration);
    durationLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The "/" sets the duration apart from the times on screen; it is no part of the field's name.
    fields.Duration->setAccessibleName(u"Duration:"_s);
    timeRow->addWidget(durationLabel);
    timeRow->addWidget(fields.Duration);
    timeRow->addWidget(format(fields.Duration, u"(minutes)"_s));

    grid->addWidget(AddLabel(*panel, u"Date:"_s, fields.Date), 0, 0);
    grid->addLayout(dateRow, 0, 1);
    grid->addWidget(AddLabel(*panel, u"From:"_s, fields.TimeFrom), 1, 0);
    grid->addLayout(timeRow, 1, 1);
    grid->addWidget(AddLabel(*panel, u"Channel:"_s, fields.Channel), 2, 0);
    grid->addWidget(fields.Channel, 2, 1, Qt::AlignLeft);
    grid->addWidget(AddLabel(*panel, u"Title:"_s, fields.Title), 3, 0);
    grid->addWidget(fields.Title, 3, 1, Qt::AlignLeft);

    const DialogButtons buttons = AddOkCancelRow(dialog, *outer);
    QWidget* const order[] = {fields.Date,     group->BtnRecYes, group->BtnRecNo, group->BtnRecNeutral,
                              fields.TimeFrom, fields.TimeTo,    fields.Duration, fields.Channel,
                              fields.Title,    buttons.OK,       buttons.Cancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return {group, buttons};
}

QString EntryFieldText(ShortText field) {
    return FromWindows1252(TrimRight(field));
}

char EntryMarkChar(ShortText line) {
    return static_cast<char>(EntryMarkOf(line).At(1));
}

TEntryDialog::TEntryDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    SetUpFixedDialog(*this, caption, EntryDialogClientSize);
    TxtDate = new MaskedEdit(DateMask, this);
    TxtTimeFrom = new MaskedEdit(TimeMask, this);
    TxtTimeTo = new MaskedEdit(TimeMask, this);
    TxtDuration = new MaskedEdit(DurationMask, this);
    TxtChannel = new QComboBox(this);
    TxtChannel->setEditable(false);
    TxtTitle = new QLineEdit(this);
    TxtTitle->setMaxLength(TitleCapacity);
    // A character the data file cannot hold becomes "?"; a pasted line break would split its line.
    TxtTitle->setValidator(new Windows1252Validator(TxtTitle));

    const EntryFormParts parts =
        LayOutEntryForm(*this, {TxtDate, TxtTimeFrom, TxtTimeTo, TxtDuration, TxtChannel, TxtTitle});
    GrpRecord = parts.Record;
    m_okButton = parts.Buttons.OK;
    m_cancelButton = parts.Buttons.Cancel;

    // F4 opens the channel list here too, as in the main window.
    auto* channelList = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(channelList, &QShortcut::activated, this, &TEntryDialog::RunChannelList);

    connect(TxtTimeTo, &MaskedEdit::Exited, this, &TEntryDialog::TxtTimeToExit);
    connect(TxtDuration, &MaskedEdit::Exited, this, &TEntryDialog::TxtDurationExit);

    LblOverlap = new QLabel(this);
    LblOverlap->setObjectName(u"LblOverlap"_s);
    LblOverlap->setTextFormat(Qt::PlainText); // titles and channels as they stand, never markup
    QPalette palette = LblOverlap->palette();
    palette.setColor(QPalette::WindowText, OverlapColor(palette));
    LblOverlap->setPalette(palette);
    LblOverlap->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(TxtTitle->parentWidget()->layout())) {
        grid->addWidget(LblOverlap, 4, 1);
    }
    for (MaskedEdit* field : {TxtDate, TxtTimeFrom, TxtTimeTo})
        connect(field, &QLineEdit::textChanged, this, &TEntryDialog::ShowOverlap);
    connect(GrpRecord->BtnRecYes, &QRadioButton::toggled, this, &TEntryDialog::ShowOverlap);
}

void TEntryDialog::SetOverlapText(std::function<QString(ShortText line)> overlapText) {
    m_overlapText = std::move(overlapText);
    ShowOverlap();
}

void TEntryDialog::showEvent(QShowEvent* event) {
    ShowOverlap();
    QDialog::showEvent(event);
}

// While the line shows, the dialog is as much taller as the line needs.
void TEntryDialog::ShowOverlap() {
    const QString text =
        m_overlapText && GrpRecord->Mark() == '+' ? m_overlapText(ComposeEntryFromDialog(*this)) : QString();
    if (text == LblOverlap->text() && LblOverlap->isHidden() == text.isEmpty())
        return;
    LblOverlap->setText(text);
    LblOverlap->setVisible(!text.isEmpty());
    GrpRecord->SetWarning(text);
    const int extra = text.isEmpty() ? 0 : LblOverlap->sizeHint().height() + 6;
    setFixedSize(EntryDialogClientSize.width(), EntryDialogClientSize.height() + extra);
}

void TEntryDialog::ShowDurationOfTimes() {
    TxtDuration->SetMaskedText(FromWindows1252(DurationText(FieldText(*TxtTimeFrom), FieldText(*TxtTimeTo))));
}

void TEntryDialog::TxtTimeToExit() {
    // With either time invalid a stale duration stays, as the user left it.
    if (IsClockTime(FieldText(*TxtTimeFrom)) && IsClockTime(FieldText(*TxtTimeTo)))
        ShowDurationOfTimes();
}

void TEntryDialog::TxtDurationExit() {
    const std::int16_t minutes = TextToValue(FieldText(*TxtDuration), 10);
    ShortText timeTo;
    if (minutes > 0 && AddMinutes(FieldText(*TxtTimeFrom), minutes, timeTo))
        TxtTimeTo->SetMaskedText(FromWindows1252(timeTo));
}

void TEntryDialog::SetChannelItems(const ChannelTable& channels) {
    TxtChannel->clear();
    for (int i = 0; i < channels.Count(); ++i)
        TxtChannel->addItem(FromWindows1252(channels.Line(i)));
    TxtChannel->setCurrentIndex(-1);
    const QString hint = channels.Count() == 0 && m_channelList ? NoChannelsText : QString();
    TxtChannel->setPlaceholderText(hint);
    TxtChannel->setAccessibleDescription(hint);
}

void TEntryDialog::SetChannelListCommand(std::function<const ChannelTable*()> channelList) {
    m_channelList = std::move(channelList);
}

void TEntryDialog::RunChannelList() {
    if (!m_channelList)
        return;
    const QString chosen = TxtChannel->currentText();
    const QVariant own = TxtChannel->currentData(OwnIdentifierRole);
    const ChannelTable* channels = m_channelList();
    if (channels == nullptr)
        return;
    SetChannelItems(*channels);
    // The entry's own identifier, which no channel line had, stays to be chosen.
    if (own.isValid())
        AddOwnChannelItem(ToWindows1252(own.toString()));
    TxtChannel->setCurrentIndex(TxtChannel->findText(chosen));
    TxtChannel->setFocus();
}

int TEntryDialog::AddOwnChannelItem(ShortText ident) {
    // At its place in the table's order, so the choices stay sorted.
    int place = 0;
    while (place < TxtChannel->count() &&
           CompareFoldedOnly(ToWindows1252(TxtChannel->itemText(place)).View(), ident.View()) < 0)
        ++place;
    const QString text = FromWindows1252(ident);
    TxtChannel->insertItem(place, text);
    TxtChannel->setItemData(place, text, OwnIdentifierRole);
    return place;
}

namespace {

bool HoldsOnly(const MaskedEdit& field, QChar separator) {
    const QString text = field.MaskedText();
    return std::all_of(text.begin(), text.end(),
                       [separator](QChar c) { return c == u' ' || c == separator; });
}

bool IsDateFieldEmpty(const MaskedEdit& field) {
    return HoldsOnly(field, u'-');
}

// The field's text as the user sees it in a message: without its outer blanks.
QString Shown(const MaskedEdit& field) {
    return FromWindows1252(TrimRight(TrimLeft(FieldText(field))));
}

struct FieldFault {
    QString Message; // empty when nothing is wrong
    MaskedEdit* Field = nullptr;
};

// What is wrong with a date or time that was filled in, and in which field: the date's filled parts
// must exist, and a time that is not left blank must be a clock time.
FieldFault FindFieldFault(const TEntryDialog& dialog) {
    if (!IsPossibleDate(FieldText(*dialog.TxtDate)))
        return {Shown(*dialog.TxtDate) + u" is not a date."_s, dialog.TxtDate};
    for (MaskedEdit* time : {dialog.TxtTimeFrom, dialog.TxtTimeTo}) {
        if (!HoldsOnly(*time, u':') && !IsClockTime(FieldText(*time)))
            return {Shown(*time) + u" is not a time of day."_s, time};
    }
    return {};
}

} // namespace

bool RunEntryDialog(TEntryDialog& dialog) {
    while (dialog.exec() == QDialog::Accepted) {
        if (IsDateFieldEmpty(*dialog.TxtDate) ||
            IsEmptyText(TrimLeft(ToWindows1252(dialog.TxtTitle->text())))) {
            ShowErrorBox(dialog.parentWidget(), u"Need non-empty Date and Title fields"_s);
            continue;
        }
        const FieldFault fault = FindFieldFault(dialog);
        if (fault.Field == nullptr)
            return true;
        ShowErrorBox(dialog.parentWidget(), fault.Message);
        // The dialog comes back at the field to be put right, its text selected to be typed over.
        fault.Field->setFocus(Qt::OtherFocusReason);
        fault.Field->selectAll();
    }
    return false;
}

ShortText ComposeEntryFromDialog(const TEntryDialog& dialog) {
    // The item standing for an identifier the table lacks gives that identifier back as it was.
    const QVariant own = dialog.TxtChannel->currentData(OwnIdentifierRole);
    const ShortText channel =
        own.isValid() ? ToWindows1252(own.toString())
                      : ChannelIdOf(UpperCase(TrimLeft(ToWindows1252(dialog.TxtChannel->currentText()))));
    const char markChar = dialog.GrpRecord->Mark();
    const ShortText mark(std::string_view(&markChar, 1));
    return MakeEntryLine(TrimLeft(FieldText(*dialog.TxtDate)), TrimLeft(FieldText(*dialog.TxtTimeFrom)),
                         TrimLeft(FieldText(*dialog.TxtTimeTo)), channel, mark,
                         TrimLeft(ToWindows1252(dialog.TxtTitle->text())));
}

// Here rather than in the folder's shared meta-object file, so that the dialogs link on their own.
#include "moc_entrydialog.cpp"
