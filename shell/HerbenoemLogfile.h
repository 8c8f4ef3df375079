#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QShowEvent;
class setup;

// Asks the new name of the log (dialog 223), without ".log". Working in it counts as user
// activity: OK, Cancel, every change of the name and moving the dialog restart the main
// window's idle countdown. Only a plain file name is accepted.
class HerbenoemLogfile : public QDialog
{
    Q_OBJECT
public:
    HerbenoemLogfile(setup* pSetup, int* pIdleCountdown, QWidget* parent = nullptr);

    // A name that stays in the log's folder: no separator, no leading dot, no "..", no
    // control character.
    static bool IsPlainFileName(const QString& name);

    QString m_NewName;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    void OnOK();
    void OnCancel();

private:
    void UserActivity();

    setup* m_pSetup;
    int* m_pIdleCountdown;
    QLineEdit* m_edit = nullptr;
};
