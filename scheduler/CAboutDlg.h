#pragma once

#include "platform/WindowTimers.h"

#include <QDialog>
#include <QString>
#include <optional>

class CLabel;
class QLabel;

namespace scheduler {

// The scheduler's information box (dialog 100 "Info Vorozi"): the program's version and the red
// "Vorozi is actief". Closes itself after 30 seconds without the mouse moving over it.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kCountdownSeconds = 30;

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // The product version "major.minor.x.y" as " V%ld.%02ld.%ld" (2.3.0.0 gives " V2.30.0");
    // nothing when there is no readable version.
    static std::optional<QString> VersionSuffix(const QString& productVersion);

    QString m_VersionText = QStringLiteral("Vorozi V1.00.0");
    int countdown() const { return m_Countdown; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    virtual void OnInitDialog();
    void OnTimer(unsigned id);

private:
    CLabel* m_active;
    QLabel* m_version;
    int m_Countdown = kCountdownSeconds;
    platform::WindowTimers m_timers;
};

} // namespace scheduler
