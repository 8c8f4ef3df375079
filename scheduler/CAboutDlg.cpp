/*
 * Shows the program's version with a line saying it is active, and closes by itself when left
 * alone. Each showing runs OnInitDialog, which builds the version text, fills in the labels and
 * starts a one-second timer. OnTimer counts down and accepts at zero; moving the mouse or the
 * window restores the full time, and hiding the box ends the timer.
 */
#include "scheduler/CAboutDlg.h"

#include "common/CLabel.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace scheduler {
namespace {
constexpr unsigned kIdProduct = 63614;
constexpr int kTickMs = 1000;
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      m_active(new CLabel(this)),
      m_version(new QLabel(this)),
      m_timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("Info Vorozi"));
    setMouseTracking(true);
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    m_active->setObjectName(QStringLiteral("1434"));
    m_active->SetText(QStringLiteral("Vorozi is actief"));
    m_active->hide();
    m_version->setObjectName(QStringLiteral("1008"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_version, 0, 1);
    grid->addWidget(m_active, 1, 1);
    grid->addWidget(ok, 0, 2);
}

CAboutDlg::~CAboutDlg() = default;

std::optional<QString> CAboutDlg::VersionSuffix(const QString& productVersion)
{
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    if (productVersion.isEmpty() || parts.size() > 4)
        return std::nullopt;
    long numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toLong(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > 0xFFFF)
            return std::nullopt;
    }
    return platform::formatMessage(QStringLiteral(" V%ld.%02ld.%ld"),
                                   {numbers[0], numbers[1] * 10 + numbers[2], numbers[3]});
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    // A show from the window system, such as a restore, leaves text and countdown alone.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void CAboutDlg::hideEvent(QHideEvent* event)
{
    m_timers.KillAll();
    QDialog::hideEvent(event);
}

void CAboutDlg::OnInitDialog()
{
    m_active->SetTextColor(RGB(255, 0, 0));
    m_active->SetFontBold(true);
    m_active->show();
    // Without a readable version m_VersionText keeps what it held, at first its built-in text.
    if (const auto suffix = VersionSuffix(QCoreApplication::applicationVersion()))
        m_VersionText = platform::LoadString(kIdProduct) + *suffix;
    m_version->setText(m_VersionText);
    m_Countdown = kCountdownSeconds;
    m_timers.SetTimer(kTimerId, kTickMs);
}

void CAboutDlg::OnTimer(unsigned id)
{
    // The timer is set again only while time is left, so none is pending when accept() closes the
    // box.
    m_timers.KillTimer(id);
    --m_Countdown;
    if (m_Countdown >= 1)
        m_timers.SetTimer(kTimerId, kTickMs);
    else
        accept();
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_Countdown = kCountdownSeconds;
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::moveEvent(QMoveEvent* event)
{
    // Moving the window counts as activity, just as the mouse does.
    m_Countdown = kCountdownSeconds;
    QDialog::moveEvent(event);
}

} // namespace scheduler
