// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The watch rules of the list beside an open guide: which rule takes each programme (found when a row
// is shown), the rules dialog with the guide for its preview, a rule made from a programme, and the
// rules applied to the list as one step of its history.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/watchrules.h"
#include "exchange/xmltvreader.h"

class ListSession;
class QWidget;
class RuleSearch;
class WatchRuleMatcher;
struct RuleSearchOutcome;

class GuideRules {
public:
    // guide is the window's guide; Reload after it changes.
    GuideRules(ListSession& host, const Guide& guide);
    ~GuideRules();
    GuideRules(const GuideRules&) = delete;
    GuideRules& operator=(const GuideRules&) = delete;

    // Reads the rules of the list's data file again and forgets which rule took what.
    void Reload();
    // The name of the first enabled rule that takes the programme, empty when none does.
    QString RuleNameOf(int programme);
    // True when the list has a rule to apply.
    bool HasEnabledRules() const;
    // Why the rules cannot be used, or empty.
    const QString& Problem() const { return m_problem; }

    // The rules dialog, with a new rule first when given; true when the rules were written.
    bool Edit(QWidget* parent, std::optional<WatchRule> newRule = std::nullopt);
    // A rule from the programme, with the mark, in the rules dialog.
    bool NewRuleFrom(QWidget* parent, int programme, char mark);
    // Starts the search for what the enabled rules take; answers empty when it started, else why not
    // (the rules' problem, a list without a data file).
    QString StartApply(RuleSearch& search);
    // Adds what the search found to the list as it is now, as one step of its history, asking first
    // when that is more than AskBeforeAdding entries; answers the status text ("14 added by 3 rules, 2
    // already in the list; 1 of them clashes", and each rule that gave up), "Nothing added" when the
    // user said No, or that it was cancelled.
    QString FinishApply(const RuleSearchOutcome& found, QWidget* parent);
    static constexpr int AskBeforeAdding = 50;

private:
    ListSession& m_host;
    const Guide& m_guide;
    std::string m_path; // the rules file; empty for a list without a data file
    std::vector<WatchRule> m_rules;
    std::unique_ptr<WatchRuleMatcher> m_matcher;
    QString m_problem;
    std::vector<std::int32_t> m_taker; // by programme: the rule's index, -1 none, -2 not yet known
};
