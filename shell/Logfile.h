#pragma once

#include "platform/WindowTimers.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QShowEvent;
class setup;

// The program log, one line per event, and at the same time its viewer (dialog 221
// "Logbestand"), which shows the whole file and lets the user rename or delete it. Each entry
// opens, writes and closes the file; a log grown past its limit is moved aside first.
//
// The main window hands in, with SetMainFrameState, its settings record (size limit and
// full-log action, read at every entry) and its idle countdown (restarted by the rename
// dialog). An owner without the main program's settings (the scheduler) sets m_FileName,
// m_Directory, m_FullAction, m_MaxKB and m_FixedSettings = 1 itself; its viewer then closes
// itself after m_CloseCountdown seconds without activity.
class Logfile : public QDialog
{
    Q_OBJECT
public:
    explicit Logfile(QWidget* parent = nullptr);
    ~Logfile() override;

    void SetMainFrameState(setup* pSetup, int* pIdleCountdown);

    // Points the log at a file of the current directory (of the moment each entry is written)
    // with a size limit and full-log action of its own, copied once; the viewer then closes
    // itself after 30 seconds without activity. For a program without the main settings.
    int SetLogFile(const QString& fileName, const int* pFullAction, const long* pMaxKB);

    // Formats string `msgId` with num1 and num2 (each left out when -1), then text1 and text2,
    // puts the message into *out, and appends the dated line (with the user, when given) to
    // the log. False when the log cannot be opened, created or written; the user is told once
    // for a run of such failures.
    bool WriteLog(int num1, int num2, const QString& text1, const QString& text2, QString* out,
                  const QString& user, unsigned msgId);

    QString FullPath() const { return m_Directory + m_FileName; }

    QString m_LogText;
    int m_CloseCountdown = 30;
    setup* m_pSetup = nullptr;
    QString m_FileName = QStringLiteral("Ovelt.log");
    QString m_Directory;
    int m_FullAction = 0;
    int m_MaxKB = 63;
    int m_FixedSettings = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    virtual void OnInitDialog();
    void OnRenameLog();
    void OnDeleteLog();
    void OnOK();
    void OnTimer(unsigned id);
    void OnMouseMove();
    void OnMove();
    void OnEditScroll();

private:
    // Name `attempt` (0 to 31) of a full log in rename mode for that day; empty for a name
    // that cannot stand in a file name.
    static QString RotationName(const QDate& day, int attempt);
    QString FirstFreeRotationName(const QDate& day) const;
    bool Exists(const QString& name) const;
    bool Rotate(QString& newName);
    bool Failed();
    void ShowText(const QString& text);

    int* m_pIdleCountdown = nullptr;
    bool m_failureShown = false;
    unsigned m_TimerId = 0;
    platform::WindowTimers m_timers;
    QPlainTextEdit* m_edit = nullptr;
};
