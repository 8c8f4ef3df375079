#pragma once

#include "link/MainFrameMembers.h"

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks the operator for a controller password (dialog 219 "Invoeren wachtwoord") when the
// controller or the Seralo refuses the stored one or asks for one. The password shows as dots
// and takes at most 10 characters; every key typed gives the automatic disconnect its full
// time again. After OK the caller reads m_Password.
class Invoer_wachtwoord : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 10;

    explicit Invoer_wachtwoord(const MainFrameMembers& members, QWidget* parent = nullptr);
    ~Invoer_wachtwoord() override;

    // IDOK or IDCANCEL.
    int DoModal();

    QString m_Password;

protected:
    void accept() override;

private:
    MainFrameMembers m_members;
    QLineEdit* m_edit = nullptr;
};
