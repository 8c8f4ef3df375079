#pragma once

#include "platform/CCmdTarget.h"

#include <QMainWindow>
#include <map>

class QAction;

namespace converter {

// The converter's window: the form, and menu 128 with "&Conversie" ("&Afsluiten") and
// "&Help" ("&Info"). The commands go to the application.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr unsigned ID_APP_ABOUT = 57664;
    static constexpr unsigned ID_APP_EXIT = 57665;

    explicit CMainFrame(platform::CCmdTarget& application, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QAction* commandAction(unsigned id) const;

private:
    std::map<unsigned, QAction*> m_actions;
};

} // namespace converter
