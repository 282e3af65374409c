// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An XMLTV grabber's set-up through its API (--configure-api): the questions of one stage as the
// grabber prints them, and the configuration file that the answers make.

#include <QByteArray>
#include <QString>
#include <vector>

struct GrabberOption {
    QString Value; // what the configuration file gets
    QString Text;  // what the user is shown
};

struct GrabberQuestion {
    // string, secretstring, selectone, selectmany
    enum class Kind { Text, Secret, One, Many };
    Kind Type = Kind::Text;
    QString Id;    // the configuration file's key
    QString Title; // in English where the grabber gives it, else its first
    QString Description;
    QString Default;  // a text's proposal; empty when none
    QString Constant; // a text the grabber fixed: answered without asking; empty when none
    std::vector<GrabberOption> Options;
};

struct GrabberForm {
    std::vector<GrabberQuestion> Questions;
    // The stage asked next; "select-channels" (or none) once only the channels are left.
    QString NextStage;
};

// One line of the configuration file: "Id=Value", or "Id!Value" for an option of a choice of many
// that was not chosen.
struct GrabberAnswer {
    QString Id;
    QString Value;
    bool Chosen = true;
};

// The stage after which the grabber's channels are chosen.
inline constexpr char GrabberChannelStage[] = "select-channels";

// The grabber's answer to --configure-api --stage NAME. Throws Failure "<grabber> gave no set-up
// questions: <reason>" when it is not one.
GrabberForm ParseGrabberForm(const QByteArray& xml, const QString& grabber);
// Empty when the value can stand in a configuration file; else why not, as a sentence naming what
// it answers. The grabber reads a line a key, cuts blanks at the end and a comment from a "#".
QString GrabberAnswerProblem(const QString& title, const QString& value);
// The configuration file of the answers, in their order, UTF-8.
QByteArray GrabberConfigText(const std::vector<GrabberAnswer>& answers);
// The answers a configuration file holds, for proposing them again; lines it cannot read are left out.
std::vector<GrabberAnswer> ParseGrabberConfig(const QByteArray& text);
