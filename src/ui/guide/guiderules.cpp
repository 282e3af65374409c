// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guiderules.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

#include "exchange/watchrulematch.h"
#include "model/entrylist.h"
#include "model/overlaps.h"
#include "platform/messagebox.h"
#include "ui/guide/rulesdialog.h"
#include "ui/guide/rulesearch.h"
#include "ui/session/listsession.h"
#include "ui/session/overlapwatch.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::int32_t NotKnown = -2;

QString Counted(int count, const QString& one, const QString& more) {
    return QString::number(count) + u' ' + (count == 1 ? one : more);
}

// "Add 6,844 entries taken by 4 rules? 3,910 of them clash.", No the default; true for Yes.
bool AskToAdd(QWidget* parent, int added, int rules, int clashing) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString question = u"Add "_s + locale.toString(added) + u" entries taken by "_s + locale.toString(rules) +
                       (rules == 1 ? u" rule?"_s : u" rules?"_s);
    if (clashing > 0) {
        question += u' ' + locale.toString(clashing) +
                    (clashing == 1 ? u" of them clashes."_s : u" of them clash."_s);
    }
    return AskYesNo(parent, question) == MsgAnswer::Yes;
}

} // namespace

GuideRules::GuideRules(ListSession& host, const Guide& guide) : m_host(host), m_guide(guide) {}

GuideRules::~GuideRules() = default;

void GuideRules::Reload() {
    m_path = m_host.DataFile().Length() > 0 ? WatchRulesPath(m_host.DataFile().Str()) : std::string();
    m_rules.clear();
    m_matcher.reset();
    m_problem.clear();
    m_taker.assign(m_guide.Programmes.size(), NotKnown);
    if (m_path.empty()) {
        return;
    }
    try {
        m_rules = ReadWatchRules(m_path);
        m_matcher = std::make_unique<WatchRuleMatcher>(m_rules);
    } catch (const Failure& failure) {
        m_problem = QString::fromUtf8(failure.what());
        m_matcher.reset();
    }
}

bool GuideRules::HasEnabledRules() const {
    return m_matcher &&
           std::any_of(m_rules.begin(), m_rules.end(), [](const WatchRule& rule) { return rule.Enabled; });
}

QString GuideRules::RuleNameOf(int programme) {
    if (!m_matcher || programme < 0 || programme >= static_cast<int>(m_taker.size())) {
        return {};
    }
    std::int32_t& taker = m_taker[static_cast<std::size_t>(programme)];
    if (taker == NotKnown) {
        taker = m_matcher->RuleTaking(m_guide.Programmes[static_cast<std::size_t>(programme)], m_guide);
    }
    return taker >= 0 ? m_rules[static_cast<std::size_t>(taker)].Name : QString();
}

bool GuideRules::Edit(QWidget* parent, std::optional<WatchRule> newRule) {
    const bool written = EditWatchRules(parent, m_host, &m_guide, std::move(newRule));
    Reload();
    return written;
}

bool GuideRules::NewRuleFrom(QWidget* parent, int programme, char mark) {
    Reload();
    WatchRule rule =
        RuleFromProgramme(m_guide.Programmes[static_cast<std::size_t>(programme)], m_guide, mark);
    rule.Name = UnusedRuleName(rule.Title, m_rules);
    return Edit(parent, std::move(rule));
}

QString GuideRules::StartApply(RuleSearch& search) {
    // The file as it is now: another window or program may have changed it.
    Reload();
    if (m_path.empty()) {
        return QString::fromLatin1(RulesNeedADataFile);
    }
    if (!m_matcher) {
        return m_problem;
    }
    search.Start(m_guide, m_rules);
    return {};
}

QString GuideRules::FinishApply(const RuleSearchOutcome& found, QWidget* parent) {
    if (found.Cancelled) {
        return u"Applying the rules cancelled"_s;
    }
    if (!found.Error.isEmpty()) {
        return found.Error;
    }
    // Against the list as it is now: it may have changed while the rules were searched.
    const ImportMemory memory{m_host.Document().Links, m_host.Document().History};
    const WatchRuleImport planned =
        PlanWatchRuleImport(m_guide, found.Rules, found.Found, m_host.Channels(), m_host.Entries(), &memory);
    const GuideImport& import = planned.Import;
    int rules = 0;
    for (const RuleTally& tally : planned.Rules) {
        rules += tally.Added > 0 ? 1 : 0;
    }
    const int clashing = ClashingOnceAdded(m_host.Entries(), import.Lines, m_host.Overlaps().Recorders());
    if (import.Added > AskBeforeAdding && !AskToAdd(parent, import.Added, rules, clashing)) {
        return u"Nothing added"_s;
    }
    m_host.AddImportedEntries(import.Lines, import.NewChannelLines, u"Apply watch rules"_s, import.MovedFrom,
                              import.Links, import.History);
    QString status = QString::number(import.Added) + u" added by "_s + Counted(rules, u"rule"_s, u"rules"_s) +
                     (import.Moved > 0 ? u", "_s + QString::number(import.Moved) + u" moved"_s : QString()) +
                     u", "_s + QString::number(import.AlreadyInList) + u" already in the list"_s;
    if (import.Declined > 0) {
        status += u", "_s + QString::number(import.Declined) + u" declined"_s;
    }
    if (import.Skipped > 0) {
        status += u", "_s + QString::number(import.Skipped) + u" skipped"_s;
    }
    if (clashing > 0) {
        status += u"; "_s + QString::number(clashing) +
                  (clashing == 1 ? u" of them clashes"_s : u" of them clash"_s);
    }
    for (const QString& gaveUp : RuleGiveUpMessages(found.Rules, found.Found.GaveUp)) {
        status += u"; "_s + gaveUp;
    }
    return status;
}
