/*
 * Shows program and machine data in a box. The constructor builds labels and layout with most
 * values still empty; OnInitDialog fills them at each show the program asks for, so memory and
 * disk figures are measured anew. The static text functions get their numbers as arguments and
 * need no dialog. OnOK restarts the idle countdown before closing.
 */
#include "shell/CAboutDlg.h"

#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "shell/setup.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>

using namespace platform;

namespace {

constexpr unsigned kIdTitle = 57344;
constexpr unsigned kIdMemory = 102;
constexpr unsigned kIdDisk = 103;
constexpr unsigned kIdNotAvailable = 104;
constexpr unsigned kIdMailAddress = 63573;
constexpr unsigned kIdWebAddress = 63574;

// The file system that holds the current directory stands where the current drive was; its
// "drive letter" is the root it hangs from.
constexpr QChar kDriveMark = QLatin1Char('/');

quint64 totalMemory()
{
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return 0;
    // totalram counts units of mem_unit bytes; widening before the multiplication prevents
    // overflow where long has 32 bits.
    return quint64(info.totalram) * info.mem_unit;
}

// Empty means the query failed, which DiskText must tell apart from a full disk with 0 bytes free.
std::optional<quint64> freeDiskSpace()
{
    struct statvfs fs = {};
    if (statvfs(QDir::currentPath().toLocal8Bit().constData(), &fs) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
    return quint64(fs.f_bavail) * fs.f_frsize;
}

// Blue, underlined, with the hand cursor; a click opens the address.
QLabel* linkLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// Both parts are escaped because the label renders rich text. One arg call with two strings fills
// both places in a single pass, so a "%2" inside the address stays untouched.
void setLink(QLabel* label, const QString& target, const QString& text)
{
    label->setText(
        QStringLiteral("<a href=\"%1\" style=\"color: #0000ff; text-decoration: underline\">%2</a>")
            .arg(target.toHtmlEscaped(), text.toHtmlEscaped()));
}

QLabel* valueLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

// Both pointers are only kept, so what they point to must outlive the dialog.
CAboutDlg::CAboutDlg(setup* pSetup, int* pIdleCountdown, QWidget* parent)
    : QDialog(parent), m_pSetup(pSetup), m_pIdleCountdown(pIdleCountdown)
{
    setWindowTitle(QStringLiteral("Info"));
    // The texts of the template, kept when the program carries no version.
    m_VersionText = LoadString(kIdTitle);
    m_SecondText = QStringLiteral("Gebouwbeheer met Brixor regelaars");

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("129"));
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(32, 32));
    m_version = valueLabel(QStringLiteral("1493"), this);
    m_second = valueLabel(QStringLiteral("1512"), this);
    m_memory = valueLabel(QStringLiteral("1099"), this);
    m_disk = valueLabel(QStringLiteral("1100"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::OnOK);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(m_version, 0, 1, 1, 3);
    grid->addWidget(m_second, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Vrije geheugenruimte"), this), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral(":"), this), 2, 2);
    grid->addWidget(m_memory, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Vrije diskruimte"), this), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral(":"), this), 3, 2);
    grid->addWidget(m_disk, 3, 3);
    // The link labels take their place here; their texts are set when the box opens.
    m_mail = linkLabel(QStringLiteral("1533"), this);
    m_web = linkLabel(QStringLiteral("1579"), this);
    grid->addWidget(m_mail, 4, 1, 1, 3);
    grid->addWidget(m_web, 5, 1, 1, 3);
    grid->addWidget(ok, 6, 3, Qt::AlignRight);
}

std::optional<QString> CAboutDlg::VersionSuffix(const QString& fileVersion, const QString& buildDate)
{
    const QStringList parts = fileVersion.split(QLatin1Char('.'));
    if (fileVersion.isEmpty() || parts.size() > 4)
        return std::nullopt;
    long numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toLong(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > 0xFFFF)
            return std::nullopt;
    }
    return formatMessage(QStringLiteral(" V%ld.%02ld.%ld Build Date: %s"),
                         {numbers[0], numbers[1] * 10 + numbers[2], numbers[3], buildDate});
}

// Whole units of 1024 bytes: 8589934592 bytes are passed on as 8388608.
QString CAboutDlg::MemoryText(quint64 totalBytes)
{
    return FormatString(kIdMemory, {static_cast<long long>(totalBytes / 1024)});
}

QString CAboutDlg::DiskText(std::optional<quint64> freeBytes)
{
    if (!freeBytes)
        return LoadString(kIdNotAvailable);
    return FormatString(kIdDisk, {static_cast<long long>(*freeBytes / 1024), kDriveMark});
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

// Works in one direction only: the labels cannot be edited, so with true there is nothing to
// fetch.
void CAboutDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_version->setText(m_VersionText);
        m_second->setText(m_SecondText);
    }
}

void CAboutDlg::OnInitDialog()
{
    DoDataExchange(false);

    const QString mail = LoadString(kIdMailAddress);
    const QString web = LoadString(kIdWebAddress);
    setLink(m_mail, QStringLiteral("mailto:") + mail, mail);
    // An address without a scheme gets one for the link target, while the visible text stays as
    // loaded.
    setLink(m_web, web.contains(QStringLiteral("://")) ? web : QStringLiteral("http://") + web, web);

    m_memory->setText(MemoryText(totalMemory()));
    m_disk->setText(DiskText(freeDiskSpace()));

    if (const auto suffix = VersionSuffix(QCoreApplication::applicationVersion(),
                                          QString::fromLatin1(__DATE__))) {
        // Built from the loaded title rather than added to m_VersionText, so that opening the box
        // again does not repeat the suffix. The labels need a second exchange to show it.
        m_VersionText = LoadString(kIdTitle) + *suffix;
        DoDataExchange(false);
    }
}

// Also reached through accept. Escape ends in reject and leaves the countdown alone.
void CAboutDlg::OnOK()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
    // Calling the own accept here would lead straight back to OnOK.
    QDialog::accept();
}
