#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QShowEvent;

namespace converter {

// Dialog 100 "Conversie van database": the program's title with its version, and the
// product name. Both lines stay empty when the program carries no version.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The product version "a.b.c.d" as " Va.bc.d" (b times ten plus c, two digits at least);
    // nothing when there is no such version.
    static std::optional<QString> VersionSuffix(const QString& productVersion);

    QString m_strVersion;
    QString m_strNotice;

protected:
    void showEvent(QShowEvent* event) override;
    void OnInitDialog();
    void DoDataExchange();

private:
    QLabel* m_version = nullptr;
    QLabel* m_notice = nullptr;
};

} // namespace converter
