/*
 * Builds the about box and turns a four-part version into the suffix of its title line. The label
 * starts with a fixed name, which the constructor replaces by the loaded title and the suffix only
 * when VersionSuffix accepts the application's version.
 */
#include "editor/CAboutDlg.h"

#include "editor/DialogButtons.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vexdraw {

namespace {
constexpr unsigned kIdsAppTitle = 57344;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_line(new QLabel(QStringLiteral("Vexdraw"), this))
{
    setWindowTitle(QStringLiteral("Info"));
    m_line->setObjectName(QStringLiteral("1109"));
    auto* icon = new QLabel(this);
    // Without an application icon the style's desktop icon takes its place.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32)
                        : QApplication::windowIcon().pixmap(32, 32));
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(m_line, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The placeholder stays when the program's version cannot be read.
    if (const auto suffix = VersionSuffix(QApplication::applicationVersion()))
        m_line->setText(platform::LoadString(kIdsAppTitle) + *suffix);
}

std::optional<QString> CAboutDlg::VersionSuffix(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // Empty parts count in the split, so "2.3.0." passes here and is refused below, where its
    // empty last part is no number.
    if (parts.size() != 4)
        return std::nullopt;
    std::array<long, 4> numbers{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[std::size_t(i)] = parts[i].toLong(&ok);
        // toLong accepts a sign, so negative numbers need their own check; each part must fit in
        // 16 bits.
        if (!ok || numbers[std::size_t(i)] < 0 || numbers[std::size_t(i)] > 0xFFFF)
            return std::nullopt;
    }
    return QStringLiteral(" V%1.%2.%3")
        .arg(numbers[0])
        .arg(numbers[1] * 10 + numbers[2], 2, 10, QLatin1Char('0'))
        .arg(numbers[3]);
}

QString CAboutDlg::lineText() const
{
    return m_line->text();
}

} // namespace vexdraw
