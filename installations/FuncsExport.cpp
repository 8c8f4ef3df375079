/*
 * Exports functions in small batches from a timer, so the dialog stays responsive and can be
 * closed halfway. DoModal runs OnInitDialog, which opens the query and the file, writes the
 * heading and the first function, and arms the timer; ExportNextRows then fetches and writes until
 * the query runs out, a write fails or the dialog closes. m_Running tells whether the timer and
 * the file are in use, and m_WriteError makes later writes do nothing after the first failure.
 */
#include "installations/FuncsExport.h"

#include "datastore/FunctiesQuery.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "platform/Win1252.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {
constexpr unsigned kExportDate = 63525;
constexpr unsigned kExporting = 63674;
constexpr unsigned kExported = 63675;
constexpr unsigned kCannotCreate = 63676;
constexpr unsigned kWriteFailed = 63677;
constexpr unsigned kDone = 63678;
constexpr unsigned kNoFunctions = 63679;

QString subsystemLine(int subsysNr, const QString& name)
{
    return QString::number(subsysNr) + QLatin1Char(' ') + name;
}

// Left-aligned in width positions; a longer text is kept whole.
QString padded(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), false);
}
} // namespace

FuncsExport::FuncsExport(QWidget* parent, std::shared_ptr<datastore::DataSource> source)
    : QDialog(parent), m_source(std::move(source)),
      m_Timers([this](unsigned) { ExportNextRows(); })
{
    m_Timers.setParent(this);
    auto* box = new QGroupBox(this);
    m_Count1524 = new QLabel(box);
    m_Count1524->setObjectName(QStringLiteral("1524"));
    m_Count1524->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_Count1524->setMinimumWidth(300);
    m_State1525 = new QLabel(box);
    m_State1525->setObjectName(QStringLiteral("1525"));
    m_State1525->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(m_Count1524);
    inner->addWidget(m_State1525);
    m_Close = new QPushButton(QStringLiteral("Sluiten"), this);
    m_Close->setObjectName(QStringLiteral("2"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_Close);
    connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
}

FuncsExport::~FuncsExport()
{
    // PostNcDestroy stops a running export but leaves the query open, so the query is closed
    // separately here.
    PostNcDestroy();
    CloseQuery();
}

int FuncsExport::DoModal()
{
    OnInitDialog();
    return exec();
}

bool FuncsExport::OnInitDialog()
{
    m_Count = 0;
    setWindowTitle(m_InstalNaam);
    m_Query = std::make_unique<datastore::FunctiesQuery>(m_source);
    int msgId = 0;
    // The query goes first, so a set that doesn't open leaves an existing file at m_Path
    // untouched. A successful open already leaves the first function in m_Record, which is written
    // below without a NextExportRecord call.
    if (!m_Query->OpenExportSet(m_InstalNr, m_Record, m_SubsysNr, m_SubsysNaam, m_SubGroepNaam,
                                msgId)) {
        CloseQuery();
        m_StateText = LoadString(kNoFunctions);
        ShowTexts();
        return false;
    }
    m_File.setFileName(m_Path);
    if (!m_File.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        CloseQuery();
        m_CountText = FormatString(kCannotCreate, {m_FileName});
        ShowTexts();
        return false;
    }
    const QString now = Clock::now().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    // The chain stops at the first failing line; WriteLine then has set m_WriteError, which the
    // check below picks up for the heading and the first function alike.
    const bool written = WriteLine(m_InstalNaam) &&
                         WriteLine(LoadString(kExportDate) + QLatin1Char(' ') + now) &&
                         WriteLine(QString()) &&
                         WriteLine(subsystemLine(m_SubsysNr, m_SubsysNaam)) &&
                         WriteLine(m_SubGroepNaam);
    if (written)
        WriteFunctionLines();
    if (m_WriteError) {
        WriteFailed();
        return false;
    }
    m_Count = 1;
    m_StateText = FormatString(kExporting, {m_FileName});
    m_CountText = QString::number(m_Count) + QLatin1Char(' ') + m_Line;
    m_Running = true;
    m_Timers.SetTimer(kTimerId, 1);
    ShowTexts();
    return true;
}

void FuncsExport::ExportNextRows()
{
    // The timer is stopped during the batch and armed again at the end, so a slow batch isn't
    // followed by ticks that piled up.
    m_Timers.KillTimer(kTimerId);
    if (!m_Running)
        return;
    for (int i = 0; i < kRowsPerTick; ++i) {
        int functieNr = 0;
        int subsysNr = 0;
        int msgId = 0;
        if (!m_Query->NextExportRecord(m_Record, functieNr, subsysNr, m_SubsysNaam,
                                       m_SubGroepNaam, msgId)) {
            CloseQuery();
            // Closed before the error is read, so a failure during the close also ends in
            // WriteFailed.
            m_File.close();
            m_Running = false;
            if (m_File.error() != QFileDevice::NoError) {
                WriteFailed();
                break;
            }
            m_StateText = LoadString(kDone);
            m_CountText = FormatString(kExported, {qlonglong(m_Count), m_FileName});
            break;
        }
        ++m_Count;
        // Function number 0 starts a new block. Going from subsystem 1 to 2 writes two blank
        // lines, the line "2 name" and the subgroup name; within subsystem 1 the subsystem line is
        // left out.
        if (functieNr == 0) {
            bool ok = WriteLine(QString()) && WriteLine(QString());
            if (ok && subsysNr != m_SubsysNr)
                ok = WriteLine(subsystemLine(subsysNr, m_SubsysNaam));
            if (ok)
                WriteLine(m_SubGroepNaam);
        }
        // Updated after the comparison above, which needs the number of the previous row.
        m_SubsysNr = subsysNr;
        if (!m_WriteError)
            WriteFunctionLines();
        if (m_WriteError) {
            WriteFailed();
            break;
        }
        m_CountText = QString::number(m_Count) + QLatin1Char(' ') + m_Line;
    }
    if (m_Running)
        m_Timers.SetTimer(kTimerId, 1);
    ShowTexts();
}

void FuncsExport::WriteFunctionLines()
{
    // The 32 blanks span FUNCTIE, a space, OMSCH and a space (10 + 1 + 20 + 1), which puts KOP_L
    // above INV_3 and KOP_R above INV_4. A longer FUNCTIE or OMSCH shifts the rest of its own line
    // to the right.
    const QString head = QString(32, QLatin1Char(' ')) + padded(m_Record.KOP_L, 10) +
                         QLatin1Char(' ') + padded(m_Record.KOP_R, 10);
    m_Line = padded(m_Record.FUNCTIE, 10) + QLatin1Char(' ') + padded(m_Record.OMSCH, 20) +
             QLatin1Char(' ') + padded(m_Record.INV_3, 10) + QLatin1Char(' ') +
             padded(m_Record.INV_4, 10) + QLatin1Char(' ') + padded(m_Record.ING_3, 10) +
             QLatin1Char(' ') + padded(m_Record.ING_4, 10);
    if (WriteLine(head))
        WriteLine(m_Line);
}

bool FuncsExport::WriteLine(const QString& line)
{
    if (m_WriteError)
        return false;
    const QByteArray bytes = toWin1252(line) + QByteArrayLiteral("\r\n");
    // Unbuffered check: a full disk shows at once, not only when the file is closed.
    if (m_File.write(bytes) != bytes.size() || !m_File.flush()) {
        m_WriteError = true;
        return false;
    }
    return true;
}

void FuncsExport::WriteFailed()
{
    CloseQuery();
    m_File.close();
    m_Running = false;
    m_Timers.KillTimer(kTimerId);
    m_StateText.clear();
    m_CountText = FormatString(kWriteFailed, {m_FileName});
    ShowTexts();
}

void FuncsExport::ShowTexts()
{
    m_Count1524->setText(m_CountText);
    m_State1525->setText(m_StateText);
}

void FuncsExport::CloseQuery()
{
    if (m_Query) {
        m_Query->CloseIfOpen();
        m_Query.reset();
    }
}

void FuncsExport::done(int result)
{
    // Closing the dialog during an export stops the timer and keeps the rows written so far in the
    // file.
    PostNcDestroy();
    QDialog::done(result);
}

void FuncsExport::PostNcDestroy()
{
    if (m_Running) {
        m_Timers.KillTimer(kTimerId);
        m_File.close();
        m_Running = false;
    }
}
