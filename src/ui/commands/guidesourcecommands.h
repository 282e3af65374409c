// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options > Guide sources... (the sources dialog) and Update guides (every enabled source fetched in
// the guide window, then the guides shown as one and the watch rules applied); the guide window's
// Sources... and Update guides buttons are these commands.

#include <QObject>
#include <functional>

class ListSession;
class QAction;
class QWidget;
class SettingsFile;
class TDlgGuide;
class TDlgGuideSources;

class GuideSourceCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideSourceCommands)
public:
    // guideWindow: the guide window, made when first asked for; window: the parent of the dialog.
    GuideSourceCommands(ListSession& session, const SettingsFile& settings,
                        std::function<TDlgGuide&()> guideWindow, QWidget& window);

    QAction* SourcesAction() const { return m_sources; }
    QAction* UpdateAction() const { return m_update; }
    void SourcesClick();
    void UpdateClick();
    TDlgGuideSources& Dialog();
    // Makes the guide window's Sources... and Update guides buttons these commands; once, when the
    // window is made.
    void ConnectButtons(TDlgGuide& guide) const;

private:
    ListSession& m_session;
    const SettingsFile& m_settings;
    std::function<TDlgGuide&()> m_guideWindow;
    QWidget& m_window;
    QAction* m_sources;
    QAction* m_update;
    TDlgGuideSources* m_dialog = nullptr;
};
