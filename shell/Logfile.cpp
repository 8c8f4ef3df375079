/*
 * Appends time-stamped lines to a log file, moves the file aside when it grows too large, and
 * shows it in a dialog where it can be renamed or deleted. WriteLog is the one way in for new
 * lines; the viewer also uses it to record its own renames and deletions. Size limit and full
 * action are read from setup on each write, unless SetLogFile has fixed them. With fixed settings
 * the viewer also closes by itself after 30 seconds without activity.
 */
#include "shell/Logfile.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/OwnerOnlyFile.h"
#include "platform/StringTable.h"
#include "platform/Win1252.h"
#include "shell/HerbenoemLogfile.h"
#include "shell/setup.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdCannotOpen = 63057;
constexpr unsigned kIdRenamedAutomatically = 63058;
constexpr unsigned kIdUser = 63060;
constexpr unsigned kIdNameTooShort = 63081;
constexpr unsigned kIdNameExists = 63082;
constexpr unsigned kIdRenamed = 63083;
constexpr unsigned kIdReallyDelete = 63084;
constexpr unsigned kIdDeleted = 63085;
constexpr unsigned kIdCannotRename = 63095;
constexpr unsigned kIdCannotDelete = 63098;

// Attempt 0 is the plain date and attempts 1 to 31 add a character from "A" to "_". The backslash
// at attempt 28 drops out, which leaves 31 names a day.
constexpr int kRotationAttempts = 32;
constexpr const char* kReplacedName = "vorige.log";
constexpr unsigned kCloseTimer = 1;
constexpr int kCloseTick = 1000;
constexpr int kCloseSeconds = 30;
constexpr qint64 kReadBlock = 1000;
constexpr const char* kLineTime = "dd-MM-yyyy HH:mm:ss";
constexpr const char* kFirstLineTime = "dd-MM-yy HH:mm:ss";

} // namespace

Logfile::Logfile(QWidget* parent)
    : QDialog(parent), m_timers([this](unsigned id) { OnTimer(id); })
{
    const QString current = QDir::currentPath();
    // The slash belongs to the value, because file names are appended to m_Directory directly.
    if (!current.isEmpty())
        m_Directory = current + QLatin1Char('/');

    setWindowTitle(QStringLiteral("Logbestand"));
    // Without tracking, move events arrive only while a button is held, and merely moving the
    // mouse would not restart the close countdown.
    setMouseTracking(true);
    resize(680, 430);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1098"));
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* remove = new QPushButton(QStringLiteral("Verwijderen"), this);
    remove->setObjectName(QStringLiteral("1105"));
    auto* rename = new QPushButton(QStringLiteral("Herbenoemen"), this);
    rename->setObjectName(QStringLiteral("1104"));
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("1"));
    cancel->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(rename);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(m_edit);
    top->addLayout(buttons);

    connect(remove, &QPushButton::clicked, this, &Logfile::OnDeleteLog);
    connect(rename, &QPushButton::clicked, this, &Logfile::OnRenameLog);
    connect(cancel, &QPushButton::clicked, this, &Logfile::OnOK);
    connect(m_edit->verticalScrollBar(), &QScrollBar::valueChanged, this, &Logfile::OnEditScroll);
    connect(m_edit->horizontalScrollBar(), &QScrollBar::valueChanged, this, &Logfile::OnEditScroll);
}

Logfile::~Logfile() = default;

// Only the pointers are stored: pSetup has to stay valid for as long as lines are written, since
// WriteLog reads it each time.
void Logfile::SetMainFrameState(setup* pSetup, int* pIdleCountdown)
{
    m_pSetup = pSetup;
    m_pIdleCountdown = pIdleCountdown;
}

// Both pointers are read at once and must not be null; later changes to the values behind them
// have no effect. Setting m_FixedSettings also turns on the viewer's automatic closing.
int Logfile::SetLogFile(const QString& fileName, const int* pFullAction, const long* pMaxKB)
{
    m_Directory.clear();
    m_FileName = fileName;
    m_FullAction = *pFullAction;
    m_MaxKB = int(*pMaxKB);
    m_FixedSettings = 1;
    return 1;
}

// ---- the writer ---------------------------------------------------------------------------

QString Logfile::RotationName(const QDate& day, int attempt)
{
    // Attempt 0 gives dd-MM-yy.log and attempt 1 gives dd-MMyyA.log. The second hyphen makes room
    // for the suffix, so the part before ".log" stays at eight characters.
    if (attempt == 0)
        return day.toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(".log");
    const QChar suffix(64 + attempt);
    // The backslash is kept out: the names must stay valid on the Windows side of a share.
    if (suffix == QLatin1Char('\\'))
        return QString();
    return day.toString(QStringLiteral("dd-MMyy")) + suffix + QStringLiteral(".log");
}

bool Logfile::Exists(const QString& name) const
{
    return QFile::exists(m_Directory + name);
}

QString Logfile::FirstFreeRotationName(const QDate& day) const
{
    // An empty result means that all names of the day are taken; the empty name for the backslash
    // is skipped.
    for (int attempt = 0; attempt < kRotationAttempts; ++attempt) {
        const QString name = RotationName(day, attempt);
        if (!name.isEmpty() && !Exists(name))
            return name;
    }
    return QString();
}

// Moves the full log aside; true with the name it now bears.
bool Logfile::Rotate(QString& newName)
{
    // Action 1 keeps a single predecessor, replaced each time. It has to be removed first because
    // QFile::rename does not overwrite an existing file. Any other action keeps the older logs
    // under dated names.
    if (m_FullAction == 1) {
        newName = QString::fromLatin1(kReplacedName);
        if (Exists(newName))
            QFile::remove(m_Directory + newName);
    } else {
        newName = FirstFreeRotationName(Clock::now().date());
        if (newName.isEmpty())
            return false;
    }
    return QFile::rename(FullPath(), m_Directory + newName);
}

bool Logfile::Failed()
{
    // Once for a run of failures: views that log from a timer must not stack message boxes.
    if (!m_failureShown) {
        m_failureShown = true;
        MessageBox(FormatString(kIdCannotOpen, {FullPath()}), MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

bool Logfile::WriteLog(int num1, int num2, const QString& text1, const QString& text2,
                       QString* out, const QString& user, unsigned msgId)
{
    // Read again on every call, so a change in the setup applies from the next line on.
    if (m_FixedSettings != 1 && m_pSetup) {
        m_FullAction = m_pSetup->m_LogFullAction;
        m_MaxKB = m_pSetup->m_LogMaxKB;
    }

    // The message first, so that a caller can show it even when the log cannot be written.
    QList<FormatArg> args;
    // -1 stands for "no number" and is left out, which moves the later arguments forward: 5, -1,
    // "a", "b" gives 5, "a", "b". A real value of -1 can therefore not be logged.
    if (num1 != -1)
        args << num1;
    if (num2 != -1)
        args << num2;
    args << text1 << text2;
    const QString message = formatMessage(LoadString(msgId), args);
    if (out)
        *out = message;

    QFile file(FullPath());
    if (!OwnerOnlyFile::open(file, QIODevice::WriteOnly | QIODevice::Append))
        return Failed();

    // The size is tested before the new line is added, so a log may end up over the limit by that
    // line. With m_MaxKB 100, a file of 102400 bytes still takes the line and one of 102401 is
    // moved aside. The cast keeps the multiplication from overflowing int.
    if (file.size() > qint64(m_MaxKB) * 1024) {
        file.close();
        QString newName;
        // The file was closed above so that it can be renamed. If that fails, the old log is
        // opened again for appending and the line is kept; the next call tries the move again.
        if (Rotate(newName)) {
            if (!OwnerOnlyFile::open(file, QIODevice::WriteOnly | QIODevice::Truncate))
                return Failed();
            // The new log opens with the name of the file that was moved aside, so a reader can
            // follow the trail back.
            const QString first = Clock::now().toString(QString::fromLatin1(kFirstLineTime))
                                  + QLatin1Char(' ') + LoadString(kIdRenamedAutomatically)
                                  + QLatin1Char(' ') + newName + QStringLiteral("\r\n");
            if (file.write(toWin1252(first)) < 0)
                return Failed();
        } else if (!OwnerOnlyFile::open(file, QIODevice::WriteOnly | QIODevice::Append)) {
            return Failed();
        }
    }

    QString line = Clock::now().toString(QString::fromLatin1(kLineTime)) + QStringLiteral("  ")
                   + message;
    if (!user.isEmpty())
        line += QStringLiteral("  ") + LoadString(kIdUser) + QLatin1Char(' ') + user
                + QLatin1Char('.');
    // Texts passed in may hold line breaks. Removing them keeps one entry on one line, and has to
    // happen before the closing "\r\n" is added.
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('\r'));
    line += QStringLiteral("\r\n");
    const QByteArray bytes = toWin1252(line);
    // write may only fill QFile's buffer, so an error such as a full disk can first show up in
    // flush.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return Failed();
    file.close();
    // A line that got through lets the next failure show its message box again.
    m_failureShown = false;
    return true;
}

// ---- the viewer ---------------------------------------------------------------------------

void Logfile::ShowText(const QString& text)
{
    m_LogText = text;
    m_edit->setPlainText(m_LogText);
}

void Logfile::showEvent(QShowEvent* event)
{
    // Only a show by the program reloads the file; restoring a minimised window keeps the text and
    // the countdown.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void Logfile::hideEvent(QHideEvent* event)
{
    // However the viewer closes, its countdown ends with it.
    if (!event->spontaneous())
        m_timers.KillAll();
    QDialog::hideEvent(event);
}

void Logfile::OnInitDialog()
{
    ShowText(QString());
    QFile file(FullPath());
    QString text;
    if (file.open(QIODevice::ReadOnly)) {
        for (;;) {
            // Windows-1252 uses one byte for each character, so a block boundary cannot split one
            // and each block can be converted by itself.
            const QByteArray block = file.read(kReadBlock);
            if (block.isEmpty())
                break;
            const qsizetype zero = block.indexOf('\0');
            text += fromWin1252(zero < 0 ? block : block.left(zero));
        }
    } else {
        // The failure appears in the viewer itself in place of the log, without a message box.
        text = FormatString(kIdCannotOpen, {FullPath()});
    }
    ShowText(text);
    m_edit->moveCursor(QTextCursor::End);
    m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum());

    m_CloseCountdown = kCloseSeconds;
    // Without fixed settings no timer starts, and the viewer stays open until the user closes it.
    if (m_FixedSettings == 1)
        m_TimerId = m_timers.SetTimer(kCloseTimer, kCloseTick);
}

// Each tick stops the timer and starts it again for one more second while the countdown is at
// least 1. From 30, the thirtieth tick in a row without activity reaches 0 and closes the viewer.
void Logfile::OnTimer(unsigned id)
{
    m_timers.KillTimer(id);
    --m_CloseCountdown;
    if (m_CloseCountdown >= 1)
        m_TimerId = m_timers.SetTimer(kCloseTimer, kCloseTick);
    else
        OnOK();
}

void Logfile::OnOK()
{
    QDialog::accept();
}

void Logfile::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove();
    QDialog::mouseMoveEvent(event);
}

void Logfile::moveEvent(QMoveEvent* event)
{
    OnMove();
    QDialog::moveEvent(event);
}

void Logfile::OnMouseMove()
{
    m_CloseCountdown = kCloseSeconds;
}

void Logfile::OnMove()
{
    m_CloseCountdown = kCloseSeconds;
}

void Logfile::OnEditScroll()
{
    // The scroll to the end in OnInitDialog lands here as well, before that method sets the
    // countdown itself.
    m_CloseCountdown = kCloseSeconds;
}

void Logfile::OnRenameLog()
{
    QString name;
    for (;;) {
        QString suggestion = FirstFreeRotationName(Clock::now().date());
        // With all names of the day taken, the last pattern is still offered as a starting point;
        // if the user keeps it, the Exists test below refuses it.
        if (suggestion.isEmpty())
            suggestion = RotationName(Clock::now().date(), kRotationAttempts - 1);
        suggestion.chop(4); // ".log"
        HerbenoemLogfile dialog(m_pSetup, m_pIdleCountdown, this);
        dialog.m_NewName = suggestion;
        if (dialog.exec() != QDialog::Accepted) {
            m_CloseCountdown = kCloseSeconds;
            return;
        }
        name = dialog.m_NewName;
        // At least four characters are needed, which also turns down the empty name that the
        // dialog lets through.
        if (name.size() > 3)
            break;
        MessageBox(LoadString(kIdNameTooShort), MB_OK | MB_ICONEXCLAMATION, QString(), this);
    }
    m_CloseCountdown = kCloseSeconds;

    name += QStringLiteral(".log");
    if (Exists(name)) {
        MessageBox(LoadString(kIdNameExists), MB_OK | MB_ICONEXCLAMATION, QString(), this);
        return;
    }
    if (!QFile::rename(FullPath(), m_Directory + name)) {
        MessageBox(FormatString(kIdCannotRename, {name}), MB_OK | MB_ICONEXCLAMATION, QString(), this);
        return;
    }
    // The old name is free after the rename, so WriteLog starts a new log whose first entry tells
    // where the former one went. The viewer then shows just that message, without its time stamp.
    ShowText(QString());
    QString message;
    WriteLog(-1, -1, name, QString(), &message, QString(), kIdRenamed);
    ShowText(message);
}

void Logfile::OnDeleteLog()
{
    m_CloseCountdown = kCloseSeconds;
    // "No" is the default button, so pressing Enter by accident keeps the log.
    if (MessageBox(LoadString(kIdReallyDelete), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                   QString(), this)
        != IDYES)
        return;
    if (!QFile::remove(FullPath())) {
        MessageBox(FormatString(kIdCannotDelete, {FullPath()}), MB_OK | MB_ICONEXCLAMATION,
                   QString(), this);
        return;
    }
    // The deletion becomes the first entry of a new log, since WriteLog creates the file again.
    ShowText(QString());
    QString message;
    WriteLog(-1, -1, QString(), QString(), &message, QString(), kIdDeleted);
    ShowText(message);
}
