#pragma once

#include "platform/WindowTimers.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace scheduler {

// The scheduler's message box (dialog 224 "Vorozi"), which answers itself with "Nee" (Cancel)
// after its countdown without activity, so that nothing it shows holds up an unattended PC.
// Moving the mouse over it or moving it starts the countdown again.
class AgdMessageBox : public QDialog
{
    Q_OBJECT

public:
    enum Kind : int
    {
        kOkOnly = 0,
        kYesNo = 4,
    };
    // What exec() gives.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr unsigned kTimerId = 1;

    explicit AgdMessageBox(QWidget* parent = nullptr);
    ~AgdMessageBox() override;

    // The text of string textId (-1: keep the text), the kind and the countdown; before exec().
    // exec() gives 1 for "Ja" and "OK", 2 for "Nee" and a countdown that ran out.
    int SetMessage(int textId, int kind, int seconds);

    QString text() const;
    int countdown() const { return m_Countdown; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void accept() override;
    void reject() override;

    virtual void OnInitDialog();
    void OnTimer(unsigned id);
    void OnYes();

private:
    QPushButton* m_yes;
    QPushButton* m_ok;
    QPushButton* m_no;
    QLabel* m_message;
    int m_Countdown = 30;
    int m_CountdownStart = 30;
    int m_Kind = kOkOnly;
    platform::WindowTimers m_timers;
};

} // namespace scheduler
