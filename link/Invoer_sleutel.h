#pragma once

#include "link/MainFrameMembers.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class comm;
class FunctionRecord;

// The key-level dialog (dialog 283 "Invoeren sleutelcode"): shows the connected controller's
// key level, takes an access code from the operator, writes it into the key-level function and
// waits until the controller shows the level that belongs to the code. The code shows as dots.
// Every key typed gives the automatic disconnect its full time again.
class Invoer_sleutel : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kSeraloName = 63339;
    static constexpr unsigned kLevelReadFailed = 63075;
    static constexpr unsigned kEnterCode = 63113;
    static constexpr unsigned kNoSuchCode = 63114;
    static constexpr unsigned kTooSlow = 63045;
    static constexpr unsigned kLevelSet = 63322;

    Invoer_sleutel(const MainFrameMembers& members, comm& link, QWidget* parent = nullptr);
    ~Invoer_sleutel() override;

    // Runs OnInitDialog, then the dialog; IDOK when the level was set and seen, else IDCANCEL.
    int DoModal();

    QString m_Code;
    QString m_Level;
    QString m_Message;

protected:
    virtual void OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    // The key-level function of the installation's model for the read; empty for a model
    // the dialog knows no function of.
    QString readFunction() const;
    QString writeFunction() const;
    bool seralo() const;
    bool readLevel(const QString& function, FunctionRecord* record, unsigned* id);
    bool writeCode(const QString& function, unsigned* id);
    void showMembers();

    MainFrameMembers m_members;
    comm& m_link;
    QLineEdit* m_edit = nullptr;
    QLabel* m_levelLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
};
