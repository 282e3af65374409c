// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Set up tv_grab_xx": the questions a grabber that is set up through its API asks, a stage at a time,
// then its channels to choose; the grabber's configuration file is written only when they are done.

#include <QDialog>
#include <functional>
#include <vector>

#include "exchange/grabberform.h"
#include "exchange/xmltvreader.h"

class GrabberSetup;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class TDlgGrabberSetup final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDlgGrabberSetup)
public:
    explicit TDlgGrabberSetup(const QString& grabber, QWidget* parent = nullptr);

    // Asks the grabber's first stage and shows the dialog. True when the configuration was written.
    bool Run();
    GrabberSetup& Setup() { return *m_setup; }

    // Controls.
    QLabel* LblState = nullptr;
    QWidget* PnlQuestions = nullptr; // the questions of the stage shown, made anew for each
    QLabel* LblChannels = nullptr;
    QListWidget* LstChannels = nullptr;
    QPushButton* BtnNext = nullptr;
    QDialogButtonBox* Buttons = nullptr;

    // Event handlers.
    void BtnNextClick();
    // Cancel and Esc stop the step that runs; the configuration file stays as it was.
    void reject() override;

private:
    void Ask(std::function<void()> step, const QString& what);
    void StageAnswered(const GrabberForm& form);
    void ChannelsAnswered(const std::vector<GuideChannel>& channels);
    void Failed(const QString& message);
    void ShowQuestions();
    QWidget* MakeField(const GrabberQuestion& question, QWidget* parent) const;
    bool TakeAnswers();
    void NextStep();
    void Finish();
    bool WasChosen(const QString& id, const QString& value) const;
    QString Proposal(const GrabberQuestion& question) const;

    GrabberSetup* m_setup = nullptr;
    QVBoxLayout* m_questionsPlace = nullptr;
    std::vector<GrabberAnswer> m_previous; // what the configuration file held before
    std::vector<GrabberAnswer> m_answers;  // of the stages answered
    GrabberForm m_form;                    // the stage shown
    std::vector<QWidget*> m_fields;        // a field for each of its questions, null for a constant
    std::function<void()> m_step;          // the step asked last, asked again after a failure
    std::function<void()> m_next;          // what Next does now
    int m_stages = 0;
};
