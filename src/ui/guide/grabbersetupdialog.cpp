// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/grabbersetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "exchange/grabbersetup.h"
#include "exchange/guidefetch.h"
#include "platform/buddylabel.h"
#include "platform/messagebox.h"

using namespace Qt::StringLiterals;

namespace {

// A grabber whose stages never lead to its channels is not followed further.
constexpr int MaxStages = 32;
// The configuration file read for the answers given last time, at most this large.
constexpr qint64 PreviousConfigLimit = 1 << 20;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QListWidgetItem* CheckableItem(const QString& text, bool checked, QListWidget* list) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TDlgGrabberSetup::TDlgGrabberSetup(const QString& grabber, QWidget* parent)
    : QDialog(parent), m_setup(new GrabberSetup(grabber, this)) {
    setObjectName(u"ZORVgset"_s);
    setWindowTitle(u"Set up "_s + grabber);
    LblState = new QLabel(this);
    LblState->setTextFormat(Qt::PlainText);
    LblState->setWordWrap(true);
    LstChannels = new QListWidget(this);
    LstChannels->hide();
    BtnNext = new QPushButton(u"&Next"_s, this);
    BtnNext->setDefault(true);
    BtnNext->setEnabled(false);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    Buttons->addButton(BtnNext, QDialogButtonBox::ActionRole);

    m_questionsPlace = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblState);
    layout->addLayout(m_questionsPlace, 1);
    LblChannels = BuddyLabel(u"&Channels to fetch:"_s, LstChannels, this);
    LblChannels->hide();
    layout->addWidget(LblChannels);
    layout->addWidget(LstChannels, 1);
    layout->addWidget(Buttons);
    resize(560, 440);

    if (QFile file(GrabberConfigPath(grabber)); file.open(QIODevice::ReadOnly)) {
        m_previous = ParseGrabberConfig(file.read(PreviousConfigLimit));
    }
    connect(BtnNext, &QPushButton::clicked, this, &TDlgGrabberSetup::BtnNextClick);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TDlgGrabberSetup::reject);
    connect(m_setup, &GrabberSetup::StageAnswered, this, &TDlgGrabberSetup::StageAnswered);
    connect(m_setup, &GrabberSetup::ChannelsAnswered, this, &TDlgGrabberSetup::ChannelsAnswered);
    connect(m_setup, &GrabberSetup::Failed, this, &TDlgGrabberSetup::Failed);
}

bool TDlgGrabberSetup::Run() {
    Ask([this] { m_setup->AskStage(u"start"_s, m_answers); }, u"its first questions"_s);
    return exec() == QDialog::Accepted;
}

void TDlgGrabberSetup::reject() {
    m_setup->Cancel();
    QDialog::reject();
}

void TDlgGrabberSetup::Ask(std::function<void()> step, const QString& what) {
    m_step = std::move(step);
    BtnNext->setEnabled(false);
    LblState->setText(u"Asking "_s + m_setup->Grabber() + u" for "_s + what + u"..."_s);
    m_step();
}

void TDlgGrabberSetup::Failed(const QString& message) {
    // The answers so far stay: Try again asks the same step once more.
    LblState->setText(message);
    BtnNext->setText(u"&Try again"_s);
    BtnNext->setEnabled(true);
    m_next = [this] { Ask(m_step, u"the same again"_s); };
}

void TDlgGrabberSetup::StageAnswered(const GrabberForm& form) {
    m_form = form;
    ++m_stages;
    const auto secret =
        std::find_if(form.Questions.begin(), form.Questions.end(),
                     [](const GrabberQuestion& q) { return q.Type == GrabberQuestion::Kind::Secret; });
    if (secret != form.Questions.end()) {
        // The grabber would keep the password in its configuration file in the clear.
        LblState->setText(m_setup->Grabber() + u" asks for a password ("_s + secret->Title +
                          u"), which it keeps in its configuration file in the clear. Zorv writes no "
                          u"password to a file: set the grabber up in a terminal instead."_s);
        BtnNext->setEnabled(false);
        return;
    }
    ShowQuestions();
    if (std::all_of(m_fields.begin(), m_fields.end(), [](QWidget* field) { return field == nullptr; })) {
        NextStep(); // nothing to ask at this stage
    }
}

void TDlgGrabberSetup::ShowQuestions() {
    delete PnlQuestions;
    PnlQuestions = new QWidget(this);
    auto* form = new QFormLayout(PnlQuestions);
    form->setContentsMargins(0, 0, 0, 0);
    m_fields.clear();
    QWidget* previous = nullptr;
    for (const GrabberQuestion& question : m_form.Questions) {
        QWidget* field = question.Constant.isEmpty() ? MakeField(question, PnlQuestions) : nullptr;
        m_fields.push_back(field);
        if (field == nullptr) {
            continue;
        }
        field->setAccessibleDescription(question.Description);
        // The grabber's "&" is no mnemonic of Zorv's.
        QString title = question.Title;
        form->addRow(BuddyLabel(title.replace(u'&', u"&&"_s) + u":"_s, field, PnlQuestions), field);
        if (!question.Description.isEmpty()) {
            auto* description = new QLabel(question.Description, PnlQuestions);
            description->setTextFormat(Qt::PlainText);
            description->setWordWrap(true);
            form->addRow(QString(), description);
        }
        if (previous != nullptr) {
            setTabOrder(previous, field);
        }
        previous = field;
    }
    m_questionsPlace->addWidget(PnlQuestions);
    // A layout shows a new child only once the event loop runs; the focus below needs it shown now, or
    // it stays on the button that had it while the grabber was asked.
    PnlQuestions->show();
    LblState->setText(u"Step "_s + QString::number(m_stages) + u" of the set-up of "_s + m_setup->Grabber() +
                      u"."_s);
    BtnNext->setText(u"&Next"_s);
    BtnNext->setEnabled(true);
    m_next = [this] {
        if (TakeAnswers()) {
            NextStep();
        }
    };
    const auto first =
        std::find_if(m_fields.begin(), m_fields.end(), [](QWidget* f) { return f != nullptr; });
    if (first != m_fields.end()) {
        (*first)->setFocus();
    }
}

QWidget* TDlgGrabberSetup::MakeField(const GrabberQuestion& question, QWidget* parent) const {
    switch (question.Type) {
    case GrabberQuestion::Kind::Text:
        return new QLineEdit(Proposal(question), parent);
    case GrabberQuestion::Kind::Secret:
        break; // refused before any field is made
    case GrabberQuestion::Kind::One: {
        auto* box = new QComboBox(parent);
        for (const GrabberOption& option : question.Options) {
            box->addItem(option.Text, option.Value);
        }
        box->setCurrentIndex(std::max(0, box->findData(Proposal(question))));
        return box;
    }
    case GrabberQuestion::Kind::Many: {
        auto* list = new QListWidget(parent);
        for (const GrabberOption& option : question.Options) {
            CheckableItem(option.Text, WasChosen(question.Id, option.Value), list)
                ->setData(Qt::UserRole, option.Value);
        }
        list->setCurrentRow(0);
        return list;
    }
    }
    return nullptr;
}

QString TDlgGrabberSetup::Proposal(const GrabberQuestion& question) const {
    const auto given =
        std::find_if(m_previous.begin(), m_previous.end(),
                     [&question](const GrabberAnswer& a) { return a.Id == question.Id && a.Chosen; });
    return given != m_previous.end() ? given->Value : question.Default;
}

bool TDlgGrabberSetup::WasChosen(const QString& id, const QString& value) const {
    return std::any_of(m_previous.begin(), m_previous.end(), [&](const GrabberAnswer& answer) {
        return answer.Id == id && answer.Value == value && answer.Chosen;
    });
}

bool TDlgGrabberSetup::TakeAnswers() {
    std::vector<GrabberAnswer> answers;
    for (std::size_t i = 0; i < m_form.Questions.size(); ++i) {
        const GrabberQuestion& question = m_form.Questions[i];
        QWidget* field = m_fields[i];
        if (field == nullptr) {
            answers.push_back({question.Id, question.Constant});
        } else if (auto* text = qobject_cast<QLineEdit*>(field)) {
            const QString value = text->text().isEmpty() ? question.Default : text->text();
            if (const QString problem = GrabberAnswerProblem(question.Title, value); !problem.isEmpty()) {
                ShowErrorBox(this, problem);
                text->setFocus();
                return false;
            }
            answers.push_back({question.Id, value});
        } else if (auto* box = qobject_cast<QComboBox*>(field)) {
            answers.push_back({question.Id, box->currentData().toString()});
        } else if (auto* list = qobject_cast<QListWidget*>(field)) {
            for (int row = 0; row < list->count(); ++row) {
                const QListWidgetItem* item = list->item(row);
                answers.push_back(
                    {question.Id, item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked});
            }
        }
    }
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    return true;
}

void TDlgGrabberSetup::NextStep() {
    const QString next = m_form.NextStage;
    if (!next.isEmpty() && next != QLatin1String(GrabberChannelStage)) {
        if (m_stages >= MaxStages) {
            Failed(m_setup->Grabber() + u" asks more than "_s + QString::number(MaxStages) +
                   u" steps; set it up in a terminal instead."_s);
            m_next = nullptr;
            BtnNext->setEnabled(false);
            return;
        }
        Ask([this, next] { m_setup->AskStage(next, m_answers); }, u"its next questions"_s);
        return;
    }
    // A grabber set to a lineup has its channels from there, as its own set-up does.
    if (std::any_of(m_answers.begin(), m_answers.end(),
                    [](const GrabberAnswer& a) { return a.Id == u"lineup"_s; })) {
        Finish();
        return;
    }
    Ask([this] { m_setup->AskChannels(m_answers); }, u"its channels"_s);
}

void TDlgGrabberSetup::ChannelsAnswered(const std::vector<GuideChannel>& channels) {
    delete PnlQuestions;
    PnlQuestions = nullptr;
    LstChannels->clear();
    for (const GuideChannel& channel : channels) {
        const QString id = Utf8(channel.Id);
        const QString name = channel.DisplayNames.empty() ? id : Utf8(channel.DisplayNames.front());
        CheckableItem(name + u" ("_s + id + u")"_s, WasChosen(u"channel"_s, id), LstChannels)
            ->setData(Qt::UserRole, id);
    }
    LstChannels->setCurrentRow(0);
    LstChannels->show();
    LblChannels->show();
    LstChannels->setFocus();
    LblState->setText(channels.empty() ? m_setup->Grabber() + u" offers no channels with these answers."_s
                                       : QString::number(channels.size()) +
                                             u" channels: check those to fetch (Space checks one)."_s);
    BtnNext->setText(u"&Finish"_s);
    BtnNext->setEnabled(!channels.empty());
    m_next = [this] {
        std::vector<GrabberAnswer> answers = m_answers;
        for (int row = 0; row < LstChannels->count(); ++row) {
            const QListWidgetItem* item = LstChannels->item(row);
            answers.push_back(
                {u"channel"_s, item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked});
        }
        if (std::none_of(answers.begin(), answers.end(),
                         [](const GrabberAnswer& a) { return a.Id == u"channel"_s && a.Chosen; })) {
            ShowErrorBox(this, u"Check at least one channel to fetch."_s);
            return;
        }
        m_answers = answers;
        Finish();
    };
}

void TDlgGrabberSetup::Finish() {
    if (const QString problem = m_setup->Save(m_answers); !problem.isEmpty()) {
        ShowErrorBox(this, problem);
        return;
    }
    accept();
}

void TDlgGrabberSetup::BtnNextClick() {
    if (m_next) {
        m_next();
    }
}
