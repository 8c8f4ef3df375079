#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QShowEvent;
class setup;

// The program's information box (dialog 100 "Info"): title, version and build date, the
// machine's memory, the free space where the program keeps its files, and the product's
// e-mail and web addresses. Closing it with OK counts as a user action.
//
// The main window hands in its settings record and its idle countdown.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    CAboutDlg(setup* pSetup, int* pIdleCountdown, QWidget* parent = nullptr);

    // The application version "major.minor.x.y" (QCoreApplication::applicationVersion, as
    // the version resource of the program file was) as " V2.30.0 Build Date: Mmm dd yyyy";
    // nothing when there is no version.
    static std::optional<QString> VersionSuffix(const QString& fileVersion, const QString& buildDate);
    static QString MemoryText(quint64 totalBytes);
    static QString DiskText(std::optional<quint64> freeBytes);

    QString m_VersionText;
    QString m_SecondText;

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override { OnOK(); }

    virtual void OnInitDialog();
    virtual void DoDataExchange(bool saveAndValidate);
    void OnOK();

private:
    setup* m_pSetup;
    int* m_pIdleCountdown;
    QLabel* m_version = nullptr;
    QLabel* m_second = nullptr;
    QLabel* m_mail = nullptr;
    QLabel* m_web = nullptr;
    QLabel* m_memory = nullptr;
    QLabel* m_disk = nullptr;
};
