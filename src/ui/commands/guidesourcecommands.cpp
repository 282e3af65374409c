// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/guidesourcecommands.h"

#include <QAction>
#include <QFile>
#include <QPushButton>

#include "core/settingsfile.h"
#include "platform/firstuse.h"
#include "platform/messagebox.h"
#include "ui/commands/commandaction.h"
#include "ui/guide/guidesourcesdialog.h"
#include "ui/guide/guidewindow.h"
#include "ui/session/listsession.h"

using namespace Qt::StringLiterals;

GuideSourceCommands::GuideSourceCommands(ListSession& session, const SettingsFile& settings,
                                         std::function<TDlgGuide&()> guideWindow, QWidget& window)
    : QObject(&window), m_session(session), m_settings(settings), m_guideWindow(std::move(guideWindow)),
      m_window(window) {
    m_sources = MakeCommandAction(*this, window, "&Guide sources...", {}, [this] { SourcesClick(); });
    m_update = MakeCommandAction(*this, window, "&Update guides", {}, [this] { UpdateClick(); });
}

TDlgGuideSources& GuideSourceCommands::Dialog() {
    return MadeOnFirstUse(m_dialog, [this] { return new TDlgGuideSources(m_settings, &m_window); });
}

void GuideSourceCommands::ConnectButtons(TDlgGuide& guide) const {
    connect(guide.BtnSources, &QPushButton::clicked, m_sources, &QAction::trigger);
    connect(guide.BtnUpdate, &QPushButton::clicked, m_update, &QAction::trigger);
}

void GuideSourceCommands::SourcesClick() {
    const ShortText dataFile = m_session.DataFile();
    Dialog().Run(dataFile.Length() > 0 ? QFile::decodeName(QByteArray(dataFile.Str().c_str())) : QString());
}

void GuideSourceCommands::UpdateClick() {
    std::vector<GuideSource> enabled;
    for (GuideSource& source : m_settings.ReadGuideSources()) {
        if (source.Enabled) {
            enabled.push_back(std::move(source));
        }
    }
    if (enabled.empty()) {
        ShowInformationBox(&m_window, u"No guide source is enabled: add one in Options > Guide sources..."_s);
        return;
    }
    m_guideWindow().UpdateGuides(std::move(enabled));
}
