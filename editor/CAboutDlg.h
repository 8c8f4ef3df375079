#pragma once

#include <QDialog>
#include <optional>

class QLabel;

namespace vexdraw {

// The about box (dialog 100 "Info"): the program's icon, its title with the version, and OK.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "2.3.0.0" gives " V2.30.0": major, minor times ten plus the third number in at least
    // two digits, the fourth. Nothing when the version cannot be read.
    static std::optional<QString> VersionSuffix(const QString& version);
    QString lineText() const;

private:
    QLabel* m_line;
};

} // namespace vexdraw
