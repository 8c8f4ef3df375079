/*
 * Shows the program's version and product notice in a small dialog. Every showing by the program
 * itself passes through showEvent to OnInitDialog, which fills the two strings and pushes them to
 * the labels with DoDataExchange. The strings are the state and the labels only mirror them, so a
 * changed string stays unseen until the next exchange.
 */
#include "converter/CAboutDlg.h"

#include "platform/MessageFormat.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace converter {
namespace {

constexpr unsigned kIdVersionTitle = 101;
constexpr unsigned kIdNotice = 102;

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("Conversie van database"));
    auto* icon = new QLabel(this);
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(32, 32));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("1020"));
    // Plain text keeps Qt from reading markup into a loaded string; the notice label does the
    // same.
    m_version->setTextFormat(Qt::PlainText);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("1019"));
    m_notice->setTextFormat(Qt::PlainText);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_version, 0, 1);
    grid->addWidget(m_notice, 1, 1);
    grid->addWidget(ok, 0, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
}

std::optional<QString> CAboutDlg::VersionSuffix(const QString& productVersion)
{
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    if (productVersion.isEmpty() || parts.size() > 4)
        return std::nullopt;
    long words[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        words[i] = parts[i].toLong(&ok);
        // An empty part fails here too, as in "2..1", and so does a number that does not fit 16
        // bits.
        if (!ok || words[i] < 0 || words[i] > 0xFFFF)
            return std::nullopt;
    }
    return platform::formatMessage(QStringLiteral(" V%ld.%02ld.%ld"),
                                   {words[0], words[1] * 10 + words[2], words[3]});
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // need no new texts.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void CAboutDlg::DoDataExchange()
{
    m_version->setText(m_strVersion);
    m_notice->setText(m_strNotice);
}

void CAboutDlg::OnInitDialog()
{
    DoDataExchange();
    if (const auto suffix = VersionSuffix(QCoreApplication::applicationVersion())) {
        m_strVersion = platform::LoadString(kIdVersionTitle) + *suffix;
        m_strNotice = platform::LoadString(kIdNotice);
        DoDataExchange();
    }
}

} // namespace converter
